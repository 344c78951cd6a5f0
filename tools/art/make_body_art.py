#!/usr/bin/env python3
"""Draws the body's pictures from assets/data/body_layout.json.

  assets/art/body_outline.svg             the silhouette; covers world x -4..4, y -7.6..7.6
  assets/art/parts/<region>_<id>_locked.svg  a part while locked
  assets/art/parts/<region>_<id>_ready.svg   a part while ready to unlock
  assets/art/regions/<region>_locked.svg     a whole region while it is locked
Each part or region picture covers exactly its pictureRect from the layout.
"""

import argparse
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import geometry as G  # noqa: E402
import layout_io  # noqa: E402
import svg  # noqa: E402
from svg import PALETTE as P  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
S = svg.WORLD_SCALE

HATCH_SPACING = 0.13   # world units between hatch lines on a locked part
SEAM_WIDTH = 4.0       # dark line on every part border (SVG units)


class Frame:
    """World to picture coordinates for one part picture."""

    def __init__(self, rect):
        self.x, self.y, self.w, self.h = rect

    def __call__(self, p):
        return ((p[0] - self.x) * S, (self.y + self.h - p[1]) * S)

    @property
    def size(self):
        return self.w * S, self.h * S


def outline_of(part):
    return [tuple(q) for q in part["outline"]]


def loops_d(loops, frame):
    return "".join(svg.path_d(loop, frame) for loop in loops)


def hatch_path(loops, frame, spacing, angle_deg=45.0):
    """Parallel lines across the region the loops bound (world units), clipped to it, as one
    path in picture units."""
    poly = [p for loop in loops for p in loop]
    a = math.radians(angle_deg)
    d = (math.cos(a), math.sin(a))
    n = (-d[1], d[0])
    proj = [p[0] * n[0] + p[1] * n[1] for p in poly]
    along = [p[0] * d[0] + p[1] * d[1] for p in poly]
    lo, hi = min(proj), max(proj)
    t0, t1 = min(along) - 1, max(along) + 1
    parts = []
    k = math.floor(lo / spacing)
    while k * spacing <= hi:
        c = k * spacing
        a0 = (n[0] * c + d[0] * t0, n[1] * c + d[1] * t0)
        a1 = (n[0] * c + d[0] * t1, n[1] * c + d[1] * t1)
        for s0, s1 in G.clip_segment_to_loops(a0, a1, loops):
            if math.dist(s0, s1) > 0.02:
                x0, y0 = frame(s0)
                x1, y1 = frame(s1)
                parts.append("M%s %sL%s %s" % (svg.fmt(x0), svg.fmt(y0), svg.fmt(x1),
                                               svg.fmt(y1)))
        k += 1
    return "".join(parts)


RIM_IN = 0.035     # world units inside the outline: the thin light line of a ready part
HATCH_IN = 0.05    # the edge of the hatched area and the rim line of a locked part
RING_IN = 0.13     # the faint inner ring of a ready part


def locked_svg(part, tag, inner_loops):
    poly = outline_of(part)
    frame = Frame(part["pictureRect"])
    w, h = frame.size
    d = svg.path_d(poly, frame)
    inner = inner_loops[HATCH_IN]
    defs = [svg.linear(tag + "-fill", 0, 0, 0, h, (0, P["locked_top"], 1),
                       (1, P["locked_bottom"], 1)),
            svg.radial(tag + "-sheen", w * 0.35, h * 0.25, max(w, h) * 0.8,
                       (0, P["white"], 0.07), (1, P["white"], 0))]
    body = [
        svg.path(d, "url(#%s-fill)" % tag),
        svg.path(d, "url(#%s-sheen)" % tag),
        svg.path(hatch_path(inner, frame, HATCH_SPACING), stroke=P["locked_hatch"],
                 stroke_width=2.2, stroke_opacity=0.6, stroke_linecap="round"),
        svg.path(loops_d(inner, frame), stroke=P["locked_rim"], stroke_width=1.8,
                 stroke_opacity=0.75, stroke_linejoin="round"),
        svg.path(d, stroke=P["navy_deep"], stroke_width=SEAM_WIDTH, stroke_linejoin="round"),
    ]
    return svg.document(w, h, "0 0 %s %s" % (svg.fmt(w), svg.fmt(h)), body, defs)


def ready_svg(part, tag, inner_loops):
    poly = outline_of(part)
    frame = Frame(part["pictureRect"])
    w, h = frame.size
    d = svg.path_d(poly, frame)
    cx, cy = frame(part["center"])
    reach = max(math.dist((cx, cy), frame(p)) for p in poly)
    defs = [svg.radial(tag + "-fill", cx, cy, reach, (0, P["ready_core"], 1),
                       (0.55, P["ready_mid"], 1), (1, P["ready_edge"], 1))]
    body = [
        svg.path(d, stroke=P["ready_glow"], stroke_width=15, stroke_opacity=0.08,
                 stroke_linejoin="round"),
        svg.path(d, stroke=P["ready_glow"], stroke_width=9, stroke_opacity=0.16,
                 stroke_linejoin="round"),
        svg.path(d, "url(#%s-fill)" % tag),
        svg.path(loops_d(inner_loops[RING_IN], frame), stroke=P["aqua"], stroke_width=1.6,
                 stroke_opacity=0.3, stroke_linejoin="round"),
        svg.path(loops_d(inner_loops[RIM_IN], frame), stroke=P["white"], stroke_width=1.2,
                 stroke_opacity=0.4, stroke_linejoin="round"),
        svg.path(d, stroke=P["ready_rim"], stroke_width=3.2, stroke_linejoin="round"),
    ]
    return svg.document(w, h, "0 0 %s %s" % (svg.fmt(w), svg.fmt(h)), body, defs)


def region_locked_svg(region, tag):
    """The cover of a whole region while it is locked: darker than a locked part, cross-hatched,
    with a violet rim that matches the pay-with-DNA badge."""
    poly = [tuple(q) for q in region["outline"]]
    frame = Frame(region["pictureRect"])
    w, h = frame.size
    d = svg.path_d(poly, frame)
    seams = "".join(svg.path_d(outline_of(p), frame) for p in region["parts"])
    defs = [svg.linear(tag + "-fill", 0, 0, 0, h, (0, P["region_top"], 0.96),
                       (1, P["region_bottom"], 0.96))]
    body = [
        svg.path(d, stroke=P["violet"], stroke_width=14, stroke_opacity=0.07,
                 stroke_linejoin="round"),
        svg.path(d, stroke=P["violet"], stroke_width=8, stroke_opacity=0.14,
                 stroke_linejoin="round"),
        svg.path(d, "url(#%s-fill)" % tag),
        svg.path(seams, stroke=P["violet"], stroke_width=1.5, stroke_opacity=0.14,
                 stroke_linejoin="round"),
        svg.path(hatch_path([poly], frame, 0.18, 45.0) + hatch_path([poly], frame, 0.18, -45.0),
                 stroke=P["violet"], stroke_width=1.6, stroke_opacity=0.16),
        svg.path(d, stroke=P["violet"], stroke_width=3, stroke_opacity=0.85,
                 stroke_linejoin="round"),
    ]
    return svg.document(w, h, "0 0 %s %s" % (svg.fmt(w), svg.fmt(h)), body, defs)


def scanlines(poly, spacing):
    """Horizontal lines across the silhouette, as one path on the body canvas."""
    y0, y1 = G.bbox(poly)[1], G.bbox(poly)[3]
    out = []
    y = y0 + spacing / 2
    while y < y1:
        for a, b in G.clip_segment_to_polygon((-5.0, y), (5.0, y), poly):
            (xa, ya), (xb, yb) = svg.to_canvas(a), svg.to_canvas(b)
            out.append("M%s %sL%s %s" % (svg.fmt(xa), svg.fmt(ya), svg.fmt(xb), svg.fmt(yb)))
        y += spacing
    return "".join(out)


def outline_svg(layout):
    sil = [tuple(q) for q in layout["silhouette"]]
    d = svg.path_d(sil, svg.to_canvas)
    cx, cy = svg.to_canvas((0.0, 1.0))
    defs = [svg.radial("body-fill", cx, cy, 900, (0, P["body_fill"], 0.62),
                       (0.6, P["body_fill"], 0.42), (1, P["body_fill"], 0.25))]
    seams = "".join(svg.path_d(outline_of(p), svg.to_canvas)
                    for r in layout["regions"] for p in r["parts"])
    body = [
        svg.path(d, stroke=P["body_rim"], stroke_width=12, stroke_opacity=0.06,
                 stroke_linejoin="round"),
        svg.path(d, stroke=P["body_rim"], stroke_width=7, stroke_opacity=0.12,
                 stroke_linejoin="round"),
        svg.path(d, "url(#body-fill)"),
        svg.path(scanlines(sil, 0.16), stroke=P["cyan"], stroke_width=1, stroke_opacity=0.06),
        svg.path(seams, stroke=P["cyan"], stroke_width=1.4, stroke_opacity=0.16,
                 stroke_linejoin="round"),
        svg.path(d, stroke=P["body_rim"], stroke_width=3.5, stroke_opacity=0.3,
                 stroke_linejoin="round"),
        svg.path(d, stroke=P["aqua"], stroke_width=1.6, stroke_opacity=0.95,
                 stroke_linejoin="round"),
    ]
    return svg.document(800, 1520, "0 0 800 1520", body, defs)


def check_rects(layout):
    """The pictures are drawn into pictureRect: it must still match the outline."""
    pad = layout["picturePadding"]
    for r in layout["regions"]:
        for what, item in [(r["name"], r)] + [("%s %d" % (r["name"], p["uniqueId"]), p)
                                              for p in r["parts"]]:
            x0, y0, x1, y1 = G.bbox(outline_of(item))
            want = [x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad]
            if any(abs(a - b) > 0.002 for a, b in zip(want, item["pictureRect"])):
                raise SystemExit("%s: pictureRect does not match its outline; run "
                                 "build_layout.py" % what)


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--layout", default=os.path.join(REPO, "assets", "data", "body_layout.json"))
    ap.add_argument("--out", default=os.path.join(REPO, "assets", "art"))
    args = ap.parse_args()
    layout = layout_io.read_layout(args.layout)
    check_rects(layout)
    os.makedirs(os.path.join(args.out, "parts"), exist_ok=True)
    svg.write(os.path.join(args.out, "body_outline.svg"), outline_svg(layout))
    os.makedirs(os.path.join(args.out, "regions"), exist_ok=True)
    count = 1
    for r in layout["regions"]:
        name = r["name"].lower()
        svg.write(os.path.join(args.out, "regions", name + "_locked.svg"),
                  region_locked_svg(r, name + "-g"))
        count += 1
        for p in r["parts"]:
            base = "%s_%d" % (r["name"].lower(), p["uniqueId"])
            loops = G.inner_contours(outline_of(p), (RIM_IN, HATCH_IN, RING_IN))
            svg.write(os.path.join(args.out, "parts", base + "_locked.svg"),
                      locked_svg(p, base + "-l", loops))
            svg.write(os.path.join(args.out, "parts", base + "_ready.svg"),
                      ready_svg(p, base + "-r", loops))
            count += 2
    print("wrote %d body pictures to %s" % (count, os.path.relpath(args.out, REPO)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
