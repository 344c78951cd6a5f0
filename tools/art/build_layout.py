#!/usr/bin/env python3
"""Builds assets/data/body_layout.json from the design in body_design.py.

The silhouette is drawn once; regions are cut from it with straight lines, parts are cut from
regions (Voronoi cells for head and torso, cuts across the axis for limbs), so neighbouring
parts share their borders exactly. Node positions, label anchors, neighbour lists and picture
rectangles are derived from the outlines. The result is validated before it is written.
"""

import argparse
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import body_design as D  # noqa: E402
import geometry as G  # noqa: E402
import layout_io  # noqa: E402
from layout_check import check_layout  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DEFAULT_OUT = os.path.join(REPO, "assets", "data", "body_layout.json")

# Space around the outline that the part pictures take for their rim glow.
PICTURE_PAD = 0.08
NODE_MIN_SPACING = 0.5       # wanted; the hard floor is checked in layout_check
NODE_GOOD_MARGIN = 0.17      # node centre to outline, wanted
NODE_MIN_MARGIN = 0.13       # and the least accepted
NEIGHBOUR_MIN_BORDER = 0.08  # shorter common borders (corner touches) are no neighbours


# --- silhouette ------------------------------------------------------------------------------

def head_curve():
    """Left half of the head from its top down to the jaw where the neck begins."""
    cx, cy = D.HEAD_CENTER
    pts = []
    steps = 120
    for k in range(steps + 1):
        phi = math.pi * k / steps
        lower = max(0.0, -math.cos(phi))
        x = cx - D.HEAD_RX * math.sin(phi) * (1.0 - D.JAW_NARROWING * lower ** 1.5)
        y = cy + D.HEAD_RY * math.cos(phi)
        if k > 0 and phi > math.pi / 2 and x > -D.NECK_HALF_WIDTH:
            # neck meets the jaw between the previous sample and this one
            px, py = pts[-1]
            w = (-D.NECK_HALF_WIDTH - px) / (x - px)
            pts.append((-D.NECK_HALF_WIDTH, py + w * (y - py)))
            break
        pts.append((x, y))
    # thin the samples out to about the spline step
    out = [pts[0]]
    for p in pts[1:-1]:
        if math.dist(p, out[-1]) >= 0.08:
            out.append(p)
    out.append(pts[-1])
    return out


def left_arm_edge():
    """Outer edge from the shoulder top S around the hand to the armpit A."""
    outer = [D.arm_point(t, s) for t, s in D.ARM_OUTER]
    thumb = [D.arm_point(t, s) for t, s in D.ARM_THUMB]
    inner = [D.arm_point(t, s) for t, s in D.ARM_INNER]
    pts = G.catmull_rom([D.SHOULDER_TOP] + outer)[:-1]
    pts += G.catmull_rom(thumb, step=0.05)[:-1]
    pts += G.catmull_rom(inner + [D.ARMPIT])[:-1]
    return pts


def left_trunk_half(with_arm):
    """Top of the head down the left side to the crotch; the arm spliced in if asked."""
    head = head_curve()
    pts = head[:-1]
    pts += G.catmull_rom([head[-1]] + D.NECK_AND_TRAPEZIUS)[:-1]
    if with_arm:
        pts += left_arm_edge()
    else:
        pts.append(D.SHOULDER_TOP)
    pts += G.catmull_rom(D.TRUNK_SIDE)[:-1]
    pts += G.catmull_rom([D.TRUNK_SIDE[-1], D.SOLE_INNER], step=0.15)[:-1]
    pts += G.catmull_rom(D.INNER_LEG)[:-1]
    pts.append(D.CROTCH)
    return pts


def mirror(poly):
    return G.ccw([(-x, y) for x, y in poly])


def full_shape(left_half):
    """Joins a left half that runs from (0, top) to (0, crotch) with its mirror image."""
    right = [(-x, y) for x, y in reversed(left_half[1:-1])]
    return G.clean(G.ccw(left_half + right))


def left_arm_polygon():
    return G.clean(G.ccw(left_arm_edge() + [D.ARMPIT]))


# --- regions ---------------------------------------------------------------------------------

def clip_all(poly, planes):
    for a, b, c in planes:
        poly = G.clip_halfplane(poly, a, b, c)
        if len(poly) < 3:
            return []
    return poly


def facing(plane, point):
    """The half-plane (a, b, c) turned so that it holds the point."""
    a, b, c = plane
    return plane if a * point[0] + b * point[1] <= c else (-a, -b, -c)


def build_regions():
    trunk = full_shape(left_trunk_half(with_arm=False))
    (hx, hy), (cx, cy) = D.HIP_LINE
    chest = (0.0, 2.0)
    above_left_hip = facing(G.halfplane_left_of((cx, cy), (hx, hy)), chest)
    above_right_hip = facing(G.halfplane_left_of((cx, cy), (-hx, hy)), chest)
    below_left_hip = tuple(-v for v in above_left_hip)
    below_right_hip = tuple(-v for v in above_right_hip)
    head = clip_all(trunk, [(0.0, -1.0, -D.NECK_CUT_Y)])
    torso = clip_all(trunk, [(0.0, 1.0, D.NECK_CUT_Y), above_left_hip, above_right_hip])
    left_leg = clip_all(trunk, [(1.0, 0.0, 0.0), below_left_hip])
    right_leg = clip_all(trunk, [(-1.0, 0.0, 0.0), below_right_hip])
    left_hand = left_arm_polygon()
    right_hand = mirror(left_hand)
    return {1: head, 2: torso, 3: left_hand, 4: right_hand, 5: left_leg, 6: right_leg}


# --- parts -----------------------------------------------------------------------------------

def voronoi_cells(region, seeds):
    cells = []
    for i, si in enumerate(seeds):
        planes = []
        for j, sj in enumerate(seeds):
            if i == j:
                continue
            # |p - si|^2 <= |p - sj|^2
            a = 2 * (sj[0] - si[0])
            b = 2 * (sj[1] - si[1])
            c = sj[0] ** 2 + sj[1] ** 2 - si[0] ** 2 - si[1] ** 2
            planes.append((a, b, c))
        cells.append(G.clean(G.ccw(clip_all(region, planes))))
    return cells


def limb_cells(region, joint, axes, cuts):
    u, n = axes
    lines = []
    for t, tilt in cuts:
        p = (joint[0] + t * u[0], joint[1] + t * u[1])
        a = math.radians(tilt)
        d = (n[0] * math.cos(a) - n[1] * math.sin(a), n[0] * math.sin(a) + n[1] * math.cos(a))
        lines.append(facing(G.halfplane_left_of(p, (p[0] + d[0], p[1] + d[1])), joint))
    cells = []
    for i in range(len(cuts) + 1):
        planes = []
        if i > 0:
            planes.append(tuple(-v for v in lines[i - 1]))
        if i < len(cuts):
            planes.append(lines[i])
        cells.append(G.clean(G.ccw(clip_all(region, planes))))
    return cells


def mirror_cells(cells):
    return [mirror(c) for c in cells]


def inner_candidates(poly, margin, step=0.025):
    x0, y0, x1, y1 = G.bbox(poly)
    pts = []
    y = y0 + step / 2
    while y < y1:
        x = x0 + step / 2
        while x < x1:
            if G.point_in_polygon((x, y), poly):
                d = G.boundary_distance((x, y), poly)
                if d >= margin:
                    pts.append(((x, y), d))
            x += step
        y += step
    return pts


def pole(poly, step=0.02):
    """Label anchor: the inner point farthest from the outline (ties towards the centroid)."""
    cands = inner_candidates(poly, 0.0, step=step)
    c = G.centroid(poly)
    best = max(cands, key=lambda pd: (round(pd[1], 2), -math.dist(pd[0], c)))
    return best[0]


def spread_points(cands, k, start):
    """k points spread over the part like k equal discs packed into it.

    Farthest-point start, Lloyd steps, then each point in turn moves to the candidate that
    is farthest from the other points and from the outline (the outline distance counts 2.5
    times: a gap to the outline is the node's alone, a gap between two nodes is shared).
    """
    pts = [p for p, _ in cands]
    room = {p: d for p, d in cands}
    chosen = [min(pts, key=lambda p: math.dist(p, start))]
    while len(chosen) < k:
        chosen.append(max(pts, key=lambda p: min(math.dist(p, q) for q in chosen)))
    for _ in range(20):
        sums = [[0.0, 0.0, 0] for _ in chosen]
        for p in pts:
            j = min(range(len(chosen)), key=lambda i: math.dist(p, chosen[i]))
            s = sums[j]
            s[0] += p[0]
            s[1] += p[1]
            s[2] += 1
        chosen = [(s[0] / s[2], s[1] / s[2]) if s[2] else c for s, c in zip(sums, chosen)]
    chosen = [min(pts, key=lambda p: math.dist(p, c)) for c in chosen]

    def score(p, others):
        return min([2.5 * room[p]] + [math.dist(p, q) for q in others])

    for _ in range(25):
        moved = False
        for i in range(len(chosen)):
            others = chosen[:i] + chosen[i + 1:]
            best = max(pts, key=lambda p: score(p, others))
            if score(best, others) > score(chosen[i], others) + 1e-6:
                chosen[i] = best
                moved = True
        if not moved:
            break
    return chosen


def min_spacing(points):
    return min(math.dist(a, b) for i, a in enumerate(points) for b in points[i + 1:])


def place_nodes(poly, center):
    """As many nodes as the part's size asks for (3..6), evenly spread and clear of the outline."""
    target = max(3, min(6, int(round(G.area(poly) / 0.34))))
    cands = inner_candidates(poly, NODE_MIN_MARGIN, step=0.03)
    best = None
    for k in range(target, 2, -1):
        if len(cands) < k:
            continue
        pts = spread_points(cands, k, center)
        gap = min_spacing(pts)
        margin = min(G.boundary_distance(p, poly) for p in pts)
        if gap >= NODE_MIN_SPACING and margin >= NODE_GOOD_MARGIN:
            return sorted(pts, key=lambda p: (-round(p[1], 1), p[0]))
        if best is None or gap > best[0]:
            best = (gap, pts)
    if best is None:
        raise SystemExit("no room for nodes in the part at %s" % (center,))
    return sorted(best[1], key=lambda p: (-round(p[1], 1), p[0]))  # the check reports it


# --- assembly --------------------------------------------------------------------------------

def build_parts(regions):
    parts = {}
    parts[1] = [(name, lvl, dna, cell) for (name, _, lvl, dna), cell in
                zip(D.HEAD_PARTS, voronoi_cells(regions[1], [p[1] for p in D.HEAD_PARTS]))]
    parts[2] = [(name, lvl, dna, cell) for (name, _, lvl, dna), cell in
                zip(D.TORSO_PARTS, voronoi_cells(regions[2], [p[1] for p in D.TORSO_PARTS]))]
    hand = limb_cells(regions[3], D.ARM_JOINT, D.arm_axes(), D.HAND_CUTS)
    leg = limb_cells(regions[5], D.LEG_JOINT, D.leg_axes(), D.LEG_CUTS)
    parts[3] = [(n, lvl, dna, c) for (n, lvl, dna), c in zip(D.HAND_PARTS, hand)]
    parts[4] = [(n, lvl, dna, c) for (n, lvl, dna), c in zip(D.HAND_PARTS, mirror_cells(hand))]
    parts[5] = [(n, lvl, dna, c) for (n, lvl, dna), c in zip(D.LEG_PARTS, leg)]
    parts[6] = [(n, lvl, dna, c) for (n, lvl, dna), c in zip(D.LEG_PARTS, mirror_cells(leg))]
    return parts


def picture_rect(outline):
    x0, y0, x1, y1 = G.bbox(outline)
    return [round(x0 - PICTURE_PAD, 3), round(y0 - PICTURE_PAD, 3),
            round(x1 - x0 + 2 * PICTURE_PAD, 3), round(y1 - y0 + 2 * PICTURE_PAD, 3)]


def rnd(p):
    return [round(p[0], 3) + 0.0, round(p[1], 3) + 0.0]


def build_layout():
    regions = build_regions()
    parts = build_parts(regions)
    flat = []
    for organ, _ in D.REGIONS:
        for uid, (name, lvl, dna, cell) in enumerate(parts[organ]):
            if len(cell) < 3:
                raise SystemExit("part %s of region %d is empty" % (name, organ))
            flat.append((organ, uid, cell))
    neighbours = {(o, u): [] for o, u, _ in flat}
    boxes = {(o, u): G.bbox(c) for o, u, c in flat}
    for i, (oa, ua, ca) in enumerate(flat):
        for ob, ub, cb in flat[i + 1:]:
            ba, bb = boxes[(oa, ua)], boxes[(ob, ub)]
            if ba[0] > bb[2] + 1e-6 or bb[0] > ba[2] + 1e-6 or ba[1] > bb[3] + 1e-6 \
                    or bb[1] > ba[3] + 1e-6:
                continue
            if G.shared_border_length(ca, cb) >= NEIGHBOUR_MIN_BORDER:
                neighbours[(oa, ua)].append((ob, ub))
                neighbours[(ob, ub)].append((oa, ua))

    # right limbs are mirror images of the left ones, and so are their nodes and anchors
    mirrored_from = {4: 3, 6: 5}
    placed = {}
    centers = {}

    def region_center(organ):
        if organ in mirrored_from:
            x, y = centers[mirrored_from[organ]]
            return rnd((-x, y))
        centers[organ] = pole(regions[organ], step=0.05)
        return rnd(centers[organ])

    out_regions = []
    for organ, rname in D.REGIONS:
        out_parts = []
        for uid, (name, lvl, dna, cell) in enumerate(parts[organ]):
            outline = [list(p) for p in G.clean([tuple(rnd(p)) for p in cell], tol=1e-4)]
            if organ in mirrored_from:
                center, nodes = placed[(mirrored_from[organ], uid)]
                center = (-center[0], center[1])
                nodes = sorted(((-x, y) for x, y in nodes), key=lambda p: (-round(p[1], 1), p[0]))
            else:
                center = pole(cell)
                nodes = place_nodes(cell, center)
            placed[(organ, uid)] = (center, nodes)
            rect = picture_rect(outline)
            out_parts.append({
                "uniqueId": uid,
                "name": name,
                "levelToUnlock": lvl,
                "carriesDna": dna,
                "outline": outline,
                "center": rnd(center),
                "nodes": [rnd(p) for p in nodes],
                "neighbours": [{"organType": o, "uniqueId": u}
                               for o, u in sorted(neighbours[(organ, uid)])],
                "pictureRect": rect,
            })
        region_outline = [list(p) for p in G.clean([tuple(rnd(p)) for p in regions[organ]],
                                                   tol=1e-4)]
        out_regions.append({"organType": organ, "name": rname,
                            "outline": region_outline,
                            "center": region_center(organ),
                            "pictureRect": picture_rect(region_outline),
                            "parts": out_parts})
    silhouette = full_shape(left_trunk_half(with_arm=True))
    layout = {
        "units": "world units, y up, origin at the body's centre",
        "bounds": [-4.0, -7.6, 8.0, 15.2],
        "picturePadding": PICTURE_PAD,
        "silhouette": [rnd(p) for p in silhouette],
        "regions": out_regions,
    }
    return layout, regions


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--draft", action="store_true", help="write without validating")
    args = ap.parse_args()
    layout, regions = build_layout()
    problems = [] if args.draft else check_layout(layout)
    silhouette_area = G.area(layout["silhouette"])
    region_area = sum(G.area(r) for r in regions.values())
    if abs(silhouette_area - region_area) > 1e-3 * silhouette_area:
        problems.append("regions cover %.4f of a silhouette of %.4f" %
                        (region_area, silhouette_area))
    if problems:
        for p in problems:
            print("layout: " + p, file=sys.stderr)
        return 1
    layout_io.write_layout(layout, args.out)
    count = sum(len(r["parts"]) for r in layout["regions"])
    print("wrote %s: %d parts" % (os.path.relpath(args.out, REPO), count))
    return 0


if __name__ == "__main__":
    sys.exit(main())
