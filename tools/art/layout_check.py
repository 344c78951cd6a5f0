#!/usr/bin/env python3
"""Checks the rules that the game relies on in body_layout.json; prints every broken rule.

Usage: python3 tools/art/layout_check.py [assets/data/body_layout.json]
"""

import math
import os
import sys
from collections import deque

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import geometry as G  # noqa: E402
import layout_io  # noqa: E402

REGION_NAMES = {1: "Head", 2: "Torso", 3: "LeftHand", 4: "RightHand", 5: "LeftLeg",
                6: "RightLeg"}
MIN_PARTS = {1: 8, 2: 8, 3: 5, 4: 5, 5: 5, 6: 5}
LEVEL_RANGE = {1: (1, 6), 2: (5, 14), 3: (10, 22), 4: (10, 22), 5: (14, 30), 6: (14, 30)}
BOUNDS = (-4.0, -7.6, 4.0, 7.6)
NODE_SPACING = 0.45
NODE_MARGIN = 0.1        # node centre to outline
MIN_BORDER = 0.05        # a listed neighbour must share at least this much border
SAMPLE_STEP = 0.0737     # odd step so samples rarely land on a seam


def check_layout(layout):
    problems = []

    def bad(msg):
        problems.append(msg)

    regions = layout.get("regions", [])
    if [r.get("organType") for r in regions] != [1, 2, 3, 4, 5, 6]:
        bad("regions must be listed as organType 1..6 in order")
        return problems
    parts = {}
    for r in regions:
        organ = r["organType"]
        if r.get("name") != REGION_NAMES[organ]:
            bad("region %d is named %r" % (organ, r.get("name")))
        plist = r["parts"]
        outline = [tuple(q) for q in r.get("outline", [])]
        if len(outline) < 3 or G.signed_area(outline) <= 0 or not G.is_simple(outline):
            bad("%s: region outline must be a simple counter-clockwise polygon" % r["name"])
        else:
            if not G.point_in_polygon(tuple(r["center"]), outline):
                bad("%s: region center lies outside its outline" % r["name"])
            parts_area = sum(G.area([tuple(q) for q in p["outline"]]) for p in plist)
            if abs(parts_area - G.area(outline)) > 0.003 * G.area(outline):
                bad("%s: parts cover %.3f of a region of %.3f" %
                    (r["name"], parts_area, G.area(outline)))
            x0, y0, x1, y1 = G.bbox(outline)
            rx, ry, rw, rh = r["pictureRect"]
            if rx > x0 or ry > y0 or rx + rw < x1 or ry + rh < y1:
                bad("%s: region pictureRect does not cover its outline" % r["name"])
        if len(plist) < MIN_PARTS[organ]:
            bad("%s has %d parts, needs %d" % (r["name"], len(plist), MIN_PARTS[organ]))
        names = [p["name"] for p in plist]
        if len(set(names)) != len(names) or not all(names):
            bad("%s: part names must be unique and non-empty" % r["name"])
        for i, p in enumerate(plist):
            if p["uniqueId"] != i:
                bad("%s: part at index %d has id %d" % (r["name"], i, p["uniqueId"]))
            parts[(organ, p["uniqueId"])] = p

    for (organ, uid), p in parts.items():
        where = "%s %d (%s)" % (REGION_NAMES[organ], uid, p["name"])
        poly = [tuple(q) for q in p["outline"]]
        if len(poly) < 3 or G.signed_area(poly) <= 0:
            bad(where + ": outline must be counter-clockwise with area")
            continue
        if not G.is_simple(poly):
            bad(where + ": outline crosses itself")
        x0, y0, x1, y1 = G.bbox(poly)
        if x0 < BOUNDS[0] or y0 < BOUNDS[1] or x1 > BOUNDS[2] or y1 > BOUNDS[3]:
            bad(where + ": outside the body bounds")
        if not G.point_in_polygon(tuple(p["center"]), poly):
            bad(where + ": center lies outside the outline")
        nodes = [tuple(q) for q in p["nodes"]]
        if not 3 <= len(nodes) <= 6:
            bad(where + ": %d nodes" % len(nodes))
        for q in nodes:
            if not G.point_in_polygon(q, poly) or G.boundary_distance(q, poly) < NODE_MARGIN:
                bad(where + ": node %s not well inside" % (q,))
        for i, a in enumerate(nodes):
            for b in nodes[i + 1:]:
                if math.dist(a, b) < NODE_SPACING:
                    bad(where + ": nodes %s and %s only %.3f apart" % (a, b, math.dist(a, b)))
        rx, ry, rw, rh = p["pictureRect"]
        if rx > x0 or ry > y0 or rx + rw < x1 or ry + rh < y1:
            bad(where + ": pictureRect does not cover the outline")
        lvl = p["levelToUnlock"]
        lo, hi = LEVEL_RANGE[organ]
        if not lo <= lvl <= hi:
            bad(where + ": level %d outside %d..%d" % (lvl, lo, hi))
        seen = set()
        for n in p["neighbours"]:
            key = (n["organType"], n["uniqueId"])
            if key == (organ, uid) or key in seen or key not in parts:
                bad(where + ": bad neighbour %s" % (key,))
                continue
            seen.add(key)
            other = parts[key]
            back = {(m["organType"], m["uniqueId"]) for m in other["neighbours"]}
            if (organ, uid) not in back:
                bad(where + ": neighbour %s does not list it back" % (key,))
            border = G.shared_border_length(poly, [tuple(q) for q in other["outline"]], tol=2e-3)
            if border < MIN_BORDER:
                bad(where + ": neighbour %s shares only %.3f of border" % (key, border))

    if problems:
        return problems

    head0 = parts[(1, 0)]
    listed = {(n["organType"], n["uniqueId"]) for n in head0["neighbours"]}
    for need in ((1, 1), (1, 2), (1, 3)):
        if need not in listed:
            bad("Head 0 must neighbour Head %d" % need[1])
    if head0["carriesDna"]:
        bad("Head 0 must not carry DNA")
    if head0["levelToUnlock"] != 1:
        bad("Head 0 is the starting part and needs level 1")
    if sum(1 for (o, _), p in parts.items() if o == 1 and p["carriesDna"]) < 2:
        bad("the head needs at least 2 parts that carry DNA")
    share = sum(1 for p in parts.values() if p["carriesDna"]) / len(parts)
    if not 0.18 <= share <= 0.32:
        bad("%.0f%% of parts carry DNA; about a quarter is wanted" % (share * 100))

    # one connected graph, and every part reachable without passing a higher requirement
    reach = {(1, 0)}
    todo = deque([(1, 0)])
    while todo:
        cur = todo.popleft()
        for n in parts[cur]["neighbours"]:
            key = (n["organType"], n["uniqueId"])
            if key not in reach:
                reach.add(key)
                todo.append(key)
    if len(reach) != len(parts):
        bad("parts not connected to Head 0: %s" % sorted(set(parts) - reach))
    for key, p in parts.items():
        if key == (1, 0):
            continue
        lows = [parts[(n["organType"], n["uniqueId"])]["levelToUnlock"] for n in p["neighbours"]]
        if min(lows) > p["levelToUnlock"]:
            bad("%s %d needs level %d but all its neighbours need more" %
                (REGION_NAMES[key[0]], key[1], p["levelToUnlock"]))
    cross = set()
    for (o, u), p in parts.items():
        for n in p["neighbours"]:
            if n["organType"] != o:
                cross.add(tuple(sorted((o, n["organType"]))))
    for pair in ((1, 2), (2, 3), (2, 4), (2, 5), (2, 6)):
        if pair not in cross:
            bad("no neighbour link between %s and %s" %
                (REGION_NAMES[pair[0]], REGION_NAMES[pair[1]]))

    problems.extend(check_tiling(layout, parts))
    return problems


def check_tiling(layout, parts):
    """Every sample point of the silhouette lies in exactly one part."""
    problems = []
    sil = [tuple(q) for q in layout["silhouette"]]
    polys = [(key, [tuple(q) for q in p["outline"]]) for key, p in parts.items()]
    boxes = [(key, poly, G.bbox(poly)) for key, poly in polys]
    total = sum(G.area(poly) for _, poly in polys)
    if abs(total - G.area(sil)) > 0.003 * G.area(sil):
        problems.append("parts cover %.3f of a silhouette of %.3f" % (total, G.area(sil)))
    x0, y0, x1, y1 = G.bbox(sil)
    gaps = overlaps = 0
    y = y0 + SAMPLE_STEP / 2
    while y < y1:
        x = x0 + SAMPLE_STEP / 3
        while x < x1:
            pt = (x, y)
            if G.point_in_polygon(pt, sil) and G.boundary_distance(pt, sil) > 0.01:
                hits = [key for key, poly, b in boxes
                        if b[0] <= x <= b[2] and b[1] <= y <= b[3]
                        and G.point_in_polygon(pt, poly)]
                if len(hits) == 0:
                    if min(G.boundary_distance(pt, poly) for _, poly, _ in boxes) > 0.01:
                        gaps += 1
                elif len(hits) > 1:
                    overlaps += 1
            x += SAMPLE_STEP
        y += SAMPLE_STEP
    if gaps:
        problems.append("%d sample points of the silhouette lie in no part" % gaps)
    if overlaps:
        problems.append("%d sample points lie in more than one part" % overlaps)
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "..", "assets", "data", "body_layout.json")
    problems = check_layout(layout_io.read_layout(path))
    for p in problems:
        print("layout: " + p)
    print("layout: %s" % ("ok" if not problems else "%d problems" % len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
