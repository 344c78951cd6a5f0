#!/usr/bin/env python3
"""Preview pictures of the body for looking at, written to build/art/ (not game assets).

  layout.svg     parts coloured by region, ids, nodes, label anchors and neighbour links
  locked.svg     the outline with every part in its locked picture and the node dots
  ready.svg      the same with every part ready to unlock
  mixed.svg      a game in progress: some parts open (nodes shown), their neighbours ready,
                 the legs' regions still locked
Each is also rendered to PNG when rsvg-convert is present.
"""

import argparse
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import layout_io  # noqa: E402
import svg  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
REGION_COLOURS = {1: "#e0637a", 2: "#e8b04a", 3: "#5fc46a", 4: "#4aa8e8", 5: "#a070e0",
                  6: "#40c8c0"}


def debug_svg(layout):
    S = svg.WORLD_SCALE
    body = []
    body.append('<rect x="0" y="0" width="800" height="1520" fill="#0b1426"/>')
    body.append('<path d="%s" fill="#16243a" stroke="#ffffff" stroke-width="2"/>' %
                svg.path_d(layout["silhouette"], svg.to_canvas))
    parts = {}
    for r in layout["regions"]:
        for p in r["parts"]:
            parts[(r["organType"], p["uniqueId"])] = p
            body.append('<path d="%s" fill="%s" fill-opacity="0.55" stroke="#0b1426" '
                        'stroke-width="2.5"/>' % (svg.path_d(p["outline"], svg.to_canvas),
                                                  REGION_COLOURS[r["organType"]]))
    for (o, u), p in parts.items():
        a = svg.to_canvas(p["center"])
        for n in p["neighbours"]:
            key = (n["organType"], n["uniqueId"])
            if key > (o, u):
                b = svg.to_canvas(parts[key]["center"])
                body.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#ffffff" '
                            'stroke-opacity="0.35" stroke-width="1.5"/>' % (a + b))
    for (o, u), p in parts.items():
        for q in p["nodes"]:
            x, y = svg.to_canvas(q)
            body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="#ffffff" '
                        'stroke-width="1.5"/>' % (x, y, 0.175 * S))
            body.append('<circle cx="%.1f" cy="%.1f" r="3" fill="#ffffff"/>' % (x, y))
        x, y = svg.to_canvas(p["center"])
        body.append('<text x="%.1f" y="%.1f" font-size="15" fill="#ffffff" '
                    'text-anchor="middle" font-family="sans-serif">%d·L%d%s</text>' %
                    (x, y + 5, u, p["levelToUnlock"], "·D" if p["carriesDna"] else ""))
    return svg.document(800, 1520, "0 0 800 1520", body)


def composite_svg(layout, art_dir, state_of):
    """Outline plus every part picture in the state state_of(organ, id) gives, as in the game."""
    body = ['<rect x="0" y="0" width="800" height="1520" fill="%s"/>' % svg.PALETTE["background"]]
    body.append(svg.inner_of(os.path.join(art_dir, "body_outline.svg")))
    for r in layout["regions"]:
        if state_of(r["organType"], None, r) == "region_locked":
            rx, ry, rw, rh = r["pictureRect"]
            x, y = svg.to_canvas((rx, ry + rh))
            body.append(svg.nested(os.path.join(art_dir, "regions", r["name"].lower() +
                                                "_locked.svg"),
                                   x, y, rw * svg.WORLD_SCALE, rh * svg.WORLD_SCALE))
            continue
        for p in r["parts"]:
            state = state_of(r["organType"], p["uniqueId"], p)
            if state == "open":
                for q in p["nodes"]:
                    x, y = svg.to_canvas(q)
                    body.append(svg.nested(os.path.join(art_dir, "node_level0.svg"),
                                           x - 17.5, y - 17.5, 35, 35))
                continue
            name = "%s_%d_%s.svg" % (r["name"].lower(), p["uniqueId"], state)
            rx, ry, rw, rh = p["pictureRect"]
            x, y = svg.to_canvas((rx, ry + rh))
            body.append(svg.nested(os.path.join(art_dir, "parts", name), x, y,
                                   rw * svg.WORLD_SCALE, rh * svg.WORLD_SCALE))
    return svg.document(800, 1520, "0 0 800 1520", body)


def mixed_state(open_parts, locked_regions):
    def state_of(organ, uid, part):
        if uid is None:
            return "region_locked" if organ in locked_regions else "open"
        if (organ, uid) in open_parts:
            return "open"
        for n in part["neighbours"]:
            if (n["organType"], n["uniqueId"]) in open_parts:
                return "ready"
        return "locked"
    return state_of


def render(path):
    if shutil.which("rsvg-convert"):
        subprocess.run(["rsvg-convert", path, "-o", path[:-4] + ".png"], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--layout", default=os.path.join(REPO, "assets", "data", "body_layout.json"))
    ap.add_argument("--art", default=os.path.join(REPO, "assets", "art"))
    ap.add_argument("--out", default=os.path.join(REPO, "build", "art"))
    ap.add_argument("--only-layout", action="store_true")
    args = ap.parse_args()
    layout = layout_io.read_layout(args.layout)
    os.makedirs(args.out, exist_ok=True)
    pages = {"layout.svg": debug_svg(layout)}
    if not args.only_layout:
        pages["locked.svg"] = composite_svg(layout, args.art, lambda o, u, p: "locked")
        pages["ready.svg"] = composite_svg(layout, args.art, lambda o, u, p: "ready")
        opened = {(1, i) for i in range(10)} | {(2, 0), (2, 1), (2, 2), (2, 3), (3, 0)}
        pages["mixed.svg"] = composite_svg(layout, args.art, mixed_state(opened, {5, 6}))
    for name, text in pages.items():
        path = os.path.join(args.out, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        render(path)
        print("wrote " + os.path.relpath(path, REPO))
    return 0


if __name__ == "__main__":
    sys.exit(main())
