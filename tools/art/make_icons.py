#!/usr/bin/env python3
"""Draws the node, cell, icon and interface pictures into assets/art/."""

import argparse
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import svg  # noqa: E402
from svg import PALETTE as P  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
F = svg.fmt


def doc(w, h, body, defs=()):
    return svg.document(w, h, "0 0 %s %s" % (F(w), F(h)), body, defs)


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return (cx + r * math.cos(a), cy + r * math.sin(a))


def dendrite(cx, cy, r0, r1, deg, w0, w1, colour, bend=0.0, opacity=1.0):
    """A curved branch from radius r0 to r1 at angle deg that thins from w0 to w1; its root
    half and tip half are drawn as two round-capped strokes."""
    a0 = math.radians(deg)
    a1 = math.radians(deg + bend)
    am = math.radians(deg + bend * 0.4)
    rm = (r0 + r1) / 2
    p0 = (cx + r0 * math.cos(a0), cy + r0 * math.sin(a0))
    pm = (cx + rm * math.cos(am), cy + rm * math.sin(am))
    p1 = (cx + r1 * math.cos(a1), cy + r1 * math.sin(a1))
    q0 = (cx + (r0 + rm) / 2 * math.cos(a0), cy + (r0 + rm) / 2 * math.sin(a0))
    q1 = (cx + (rm + r1) / 2 * math.cos(am + (a1 - am) * 0.3),
          cy + (rm + r1) / 2 * math.sin(am + (a1 - am) * 0.3))
    half = [("M%s %s Q%s %s %s %s" % (F(p0[0]), F(p0[1]), F(q0[0]), F(q0[1]), F(pm[0]),
                                      F(pm[1])), w0),
            ("M%s %s Q%s %s %s %s" % (F(pm[0]), F(pm[1]), F(q1[0]), F(q1[1]), F(p1[0]),
                                      F(p1[1])), w1)]
    out = [svg.path(d, stroke=colour, stroke_width=w, stroke_opacity=opacity,
                    stroke_linecap="round") for d, w in half]
    return out, p1


# --- nodes -------------------------------------------------------------------------------------

NODE_STYLES = [
    # core gradient, rim, halo, accent
    (("#ffffff", "#9ff4ff", "#33bde0", "#0f5f86"), P["aqua"], P["cyan"], P["cyan"]),
    (("#ffffff", "#c8ffe6", "#4fe6b0", "#0f7a6a"), "#b6ffe0", P["mint"], P["cyan"]),
    (("#ffffff", "#fff1c2", "#ffc658", "#b86a12"), "#fff0b8", P["gold"], P["magenta"]),
]


def node_svg(level):
    core, rim, halo, accent = NODE_STYLES[level]
    c = 64.0
    tag = "n%d" % level
    body_r = (36.0, 35.0, 35.0)[level]
    defs = [
        svg.radial(tag + "-halo", c, c, 64, (0, halo, 0.5), (0.45, halo, 0.22), (1, halo, 0)),
        svg.radial(tag + "-core", c - 8, c - 9, body_r * 1.35, (0, core[0], 1),
                   (0.35, core[1], 1), (0.75, core[2], 1), (1, core[3], 1)),
        svg.radial(tag + "-shine", c - 12, c - 14, 16, (0, P["white"], 0.85),
                   (1, P["white"], 0)),
    ]
    body = [svg.circle(c, c, 64, "url(#%s-halo)" % tag)]
    if level >= 1:
        count = 6 if level == 1 else 8
        for i in range(count):
            deg = -90 + i * 360 / count
            bend = 9 if i % 2 else -9
            strokes, tip = dendrite(c, c, body_r - 3, 57, deg, 6.5, 3.4, rim, bend, 0.9)
            body += strokes
            body.append(svg.circle(tip[0], tip[1], 3.4, P["white"], fill_opacity=0.95))
        body.append(svg.circle(c, c, 46, stroke=rim, stroke_width=1.5, stroke_opacity=0.35))
    if level >= 2:
        for i in range(8):
            dot = polar(c, c, 41, -90 + 22.5 + i * 45)
            body.append(svg.circle(dot[0], dot[1], 3.2, accent))
        body.append(svg.circle(c, c, 41, stroke=P["white"], stroke_width=2,
                               stroke_opacity=0.55, stroke_dasharray="5 6"))
    body += [
        svg.circle(c, c, body_r, "url(#%s-core)" % tag),
        svg.circle(c, c, body_r, stroke=rim, stroke_width=3),
        svg.circle(c, c, body_r * 0.42, P["white"], fill_opacity=0.18 + 0.1 * level),
        svg.circle(c - 12, c - 14, 16, "url(#%s-shine)" % tag),
    ]
    return doc(128, 128, body, defs)


def cell_svg():
    defs = [svg.radial("cell-glow", 32, 32, 32, (0, P["white"], 1), (0.22, P["white"], 0.95),
                       (0.4, P["aqua"], 0.6), (0.7, P["cyan"], 0.18), (1, P["cyan"], 0))]
    return doc(64, 64, [svg.circle(32, 32, 32, "url(#cell-glow)")], defs)


# --- icons -------------------------------------------------------------------------------------

def icon_nuron():
    c = 64.0
    defs = [
        svg.radial("nu-halo", c, c, 64, (0, P["gold"], 0.45), (0.5, P["amber"], 0.15),
                   (1, P["amber"], 0)),
        svg.radial("nu-spark", c, c, 60, (0, P["white"], 1), (0.3, P["aqua"], 0.9),
                   (1, P["cyan"], 0)),
        svg.radial("nu-core", c - 6, c - 7, 26, (0, P["white"], 1), (0.4, "#fff1c2", 1),
                   (0.8, P["gold"], 1), (1, P["amber"], 1)),
    ]
    body = [svg.circle(c, c, 64, "url(#nu-halo)")]
    # a four-point spark behind the cell body
    spark = []
    for i in range(8):
        r = 60 if i % 2 == 0 else 9
        spark.append(polar(c, c, r, -90 + i * 45))
    body.append(svg.path(svg.path_d(spark), "url(#nu-spark)"))
    spokes = [(-60, 50, 10), (0, 49, -12), (60, 50, 12), (120, 49, -10), (180, 50, 12),
              (240, 49, -12)]
    for deg, reach, bend in spokes:
        strokes, tip = dendrite(c, c, 16, reach, deg, 7, 3.5, P["gold"], bend)
        body += strokes
        fork_deg = deg + bend * 0.45
        fork = polar(c, c, reach * 0.66, fork_deg)
        side = math.radians(fork_deg + (38 if bend > 0 else -38))
        end = (fork[0] + 12 * math.cos(side), fork[1] + 12 * math.sin(side))
        body.append(svg.path("M%s %sL%s %s" % (F(fork[0]), F(fork[1]), F(end[0]), F(end[1])),
                             stroke=P["gold"], stroke_width=3, stroke_linecap="round"))
        body.append(svg.circle(end[0], end[1], 2.6, "#fff1c2"))
        body.append(svg.circle(tip[0], tip[1], 3.6, P["white"]))
    body += [svg.circle(c, c, 21, "url(#nu-core)"),
             svg.circle(c, c, 21, stroke="#fff6d8", stroke_width=2.5),
             svg.circle(c - 6, c - 7, 6, P["white"], fill_opacity=0.8)]
    return doc(128, 128, body, defs)


def icon_dna():
    top, bottom = 10.0, 118.0
    amp, cx = 26.0, 64.0
    turns = 1.5
    steps = 90

    def strand(phase):
        pts = []
        for k in range(steps + 1):
            y = top + (bottom - top) * k / steps
            a = 2 * math.pi * turns * k / steps + phase
            pts.append((cx + amp * math.sin(a), y, math.cos(a)))
        return pts

    a, b = strand(0.0), strand(math.pi)
    defs = [svg.linear("dna-a", 0, top, 0, bottom, (0, P["magenta"], 1), (1, "#ff9fd0", 1)),
            svg.linear("dna-b", 0, top, 0, bottom, (0, P["cyan"], 1), (1, P["aqua"], 1))]

    def runs(pts, front):
        out, cur = [], []
        for x, y, depth in pts:
            if (depth >= 0) == front:
                cur.append((x, y))
            elif cur:
                out.append(cur)
                cur = []
        if cur:
            out.append(cur)
        return [r for r in out if len(r) > 1]

    body = []
    # back halves first, dim, then rungs, then the front halves
    for pts, grad in ((a, "dna-a"), (b, "dna-b")):
        for r in runs(pts, False):
            body.append(svg.path(svg.polyline_d(r), stroke="url(#%s)" % grad, stroke_width=9,
                                 stroke_opacity=0.4, stroke_linecap="round",
                                 stroke_linejoin="round"))
    for k in range(3, steps, 6):
        (xa, ya, _), (xb, yb, _) = a[k], b[k]
        if abs(xa - xb) < 8:
            continue
        body.append(svg.path("M%s %sL%s %s" % (F(xa), F(ya), F(xb), F(yb)), stroke=P["violet"],
                             stroke_width=4.5, stroke_opacity=0.85, stroke_linecap="round"))
    for pts, grad in ((a, "dna-a"), (b, "dna-b")):
        for r in runs(pts, True):
            body.append(svg.path(svg.polyline_d(r), stroke="url(#%s)" % grad, stroke_width=10,
                                 stroke_linecap="round", stroke_linejoin="round"))
            body.append(svg.path(svg.polyline_d(r), stroke=P["white"], stroke_width=3,
                                 stroke_opacity=0.45, stroke_linecap="round",
                                 stroke_linejoin="round"))
    return doc(128, 128, body, defs)


def icon_lock():
    defs = [svg.linear("lk-body", 0, 56, 0, 116, (0, P["steel_light"], 1), (0.5, P["steel"], 1),
                       (1, P["steel_dark"], 1)),
            svg.linear("lk-shackle", 36, 0, 92, 0, (0, P["steel"], 1),
                       (0.45, P["steel_light"], 1), (1, P["steel_dark"], 1))]
    shackle = "M40 60 V42 A24 24 0 0 1 88 42 V60"
    body = [
        svg.path(shackle, stroke=P["steel_dark"], stroke_width=15, stroke_linecap="round"),
        svg.path(shackle, stroke="url(#lk-shackle)", stroke_width=11, stroke_linecap="round"),
        svg.rect(24, 54, 80, 62, 14, "url(#lk-body)"),
        svg.rect(24, 54, 80, 62, 14, stroke=P["steel_light"], stroke_width=2.5,
                 stroke_opacity=0.8),
        svg.rect(30, 60, 68, 10, 5, P["white"], fill_opacity=0.22),
        svg.circle(64, 80, 9, P["background"]),
        svg.path("M59 84 L69 84 L71 102 L57 102 Z", P["background"]),
        svg.path("M36 108 H92", stroke=P["cyan"], stroke_width=2.5, stroke_opacity=0.8,
                 stroke_linecap="round"),
    ]
    return doc(128, 128, body, defs)


def icon_cross():
    """The refusal mark of the line price label: a red cross on a dark disc."""
    arms = "M40 40 L88 88 M88 40 L40 88"
    body = [
        svg.circle(64, 64, 56, P["background"], fill_opacity=0.85),
        svg.circle(64, 64, 56, stroke="#ff5a5a", stroke_width=5),
        svg.path(arms, stroke="#7a1020", stroke_width=20, stroke_linecap="round"),
        svg.path(arms, stroke="#ff5a5a", stroke_width=13, stroke_linecap="round"),
    ]
    return doc(128, 128, body)


def cell_burst_svg():
    """The ring a cell spreads into when it arrives."""
    defs = [svg.radial("burst-ring", 32, 32, 32, (0, P["aqua"], 0), (0.6, P["aqua"], 0),
                       (0.8, P["aqua"], 0.7), (0.9, P["cyan"], 0.35), (1, P["cyan"], 0))]
    return doc(64, 64, [svg.circle(32, 32, 32, "url(#burst-ring)")], defs)


def square_mask():
    """A plain square: the cut-out shape of masks."""
    return doc(64, 64, [svg.rect(0, 0, 64, 64, 0, P["white"])])


# --- panels and bars ---------------------------------------------------------------------------

def corner_brackets(x, y, w, h, inset, size, colour, width, opacity):
    i, s = inset, size
    d = ("M%s %s V%s H%s " % (F(x + i), F(y + i + s), F(y + i), F(x + i + s)) +
         "M%s %s H%s V%s " % (F(x + w - i - s), F(y + i), F(x + w - i), F(y + i + s)) +
         "M%s %s V%s H%s " % (F(x + w - i), F(y + h - i - s), F(y + h - i), F(x + w - i - s)) +
         "M%s %s H%s V%s" % (F(x + i + s), F(y + h - i), F(x + i), F(y + h - i - s)))
    return svg.path(d, stroke=colour, stroke_width=width, stroke_opacity=opacity,
                    stroke_linecap="round", stroke_linejoin="round")


def organ_locked():
    w, h = 512.0, 256.0
    defs = [svg.linear("ol-fill", 0, 0, 0, h, (0, "#1a1840", 0.96), (1, "#0b1226", 0.96)),
            svg.linear("ol-edge", 0, 0, w, 0, (0, P["violet"], 1), (0.5, P["magenta"], 1),
                       (1, P["violet"], 1)),
            svg.radial("ol-glow", w / 2, h * 0.15, w * 0.6, (0, P["violet"], 0.25),
                       (1, P["violet"], 0))]
    body = [
        svg.rect(2, 2, w - 4, h - 4, 40, "url(#ol-edge)", fill_opacity=0.25),
        svg.rect(8, 8, w - 16, h - 16, 34, "url(#ol-fill)"),
        svg.rect(8, 8, w - 16, h - 16, 34, "url(#ol-glow)"),
        svg.rect(8, 8, w - 16, h - 16, 34, stroke="url(#ol-edge)", stroke_width=4),
        svg.rect(18, 18, w - 36, h - 36, 26, stroke=P["white"], stroke_width=1.2,
                 stroke_opacity=0.18),
        svg.path("M60 %s H%s" % (F(h * 0.5), F(w - 60)), stroke=P["magenta"], stroke_width=1.5,
                 stroke_opacity=0.35),
        corner_brackets(8, 8, w - 16, h - 16, 20, 26, P["aqua"], 3, 0.6),
    ]
    return doc(w, h, body, defs)


def ui_panel(corner=30):
    """A panel stretched to its rectangle, corners and all: `corner` is their radius on the
    256 square."""
    w = h = 256.0
    defs = [svg.linear("pn-fill", 0, 0, 0, h, (0, "#14243c", 1), (1, P["panel"], 1)),
            svg.linear("pn-edge", 0, 0, 0, h, (0, P["aqua"], 1), (1, P["panel_edge"], 1))]
    body = [
        svg.rect(3, 3, w - 6, h - 6, corner, "url(#pn-fill)"),
        svg.rect(3, 3, w - 6, h - 6, corner, stroke="url(#pn-edge)", stroke_width=3,
                 stroke_opacity=0.85),
        svg.rect(10, 10, w - 20, h - 20, corner - 6, stroke=P["white"], stroke_width=1,
                 stroke_opacity=0.12),
        svg.path("M40 12 H%s" % F(w - 40), stroke=P["white"], stroke_width=2,
                 stroke_opacity=0.3, stroke_linecap="round"),
    ]
    return doc(w, h, body, defs)


def ui_button():
    w, h = 256.0, 96.0
    defs = [svg.linear("bt-fill", 0, 0, 0, h, (0, "#4fe3f6", 1), (0.55, "#24a6cc", 1),
                       (1, "#16779e", 1)),
            svg.linear("bt-gloss", 0, 4, 0, h * 0.5, (0, P["white"], 0.45), (1, P["white"], 0.05))]
    body = [
        svg.rect(2, 6, w - 4, h - 8, 30, "#0c4a66"),
        svg.rect(2, 2, w - 4, h - 8, 30, "url(#bt-fill)"),
        svg.rect(10, 6, w - 20, h * 0.42, 22, "url(#bt-gloss)"),
        svg.rect(2, 2, w - 4, h - 8, 30, stroke="#b5f8ff", stroke_width=2.5,
                 stroke_opacity=0.9),
    ]
    return doc(w, h, body, defs)


def ui_bar_bg():
    w, h = 512.0, 40.0
    defs = [svg.linear("bb-fill", 0, 0, 0, h, (0, "#050b16", 1), (1, "#0f1d33", 1))]
    body = [svg.rect(1.5, 1.5, w - 3, h - 3, 18.5, "url(#bb-fill)"),
            svg.rect(1.5, 1.5, w - 3, h - 3, 18.5, stroke="#2b527a", stroke_width=2.5),
            svg.path("M20 %s H%s" % (F(h - 6), F(w - 20)), stroke=P["cyan"], stroke_width=1,
                     stroke_opacity=0.15, stroke_linecap="round")]
    return doc(w, h, body, defs)


def ui_bar_fill():
    w, h = 512.0, 40.0
    defs = [svg.linear("bf-fill", 0, 0, w, 0, (0, "#37d3ff", 1), (1, P["mint"], 1)),
            svg.linear("bf-gloss", 0, 4, 0, h * 0.55, (0, P["white"], 0.55), (1, P["white"], 0))]
    body = [svg.rect(4, 4, w - 8, h - 8, 16, "url(#bf-fill)"),
            svg.rect(10, 6, w - 20, h * 0.38, 10, "url(#bf-gloss)"),
            svg.rect(4, 4, w - 8, h - 8, 16, stroke=P["aqua"], stroke_width=1.5,
                     stroke_opacity=0.7)]
    return doc(w, h, body, defs)


def ui_button_off():
    """The upgrade button's look when the balance does not cover the price."""
    w, h = 256.0, 96.0
    defs = [svg.linear("bo-fill", 0, 0, 0, h, (0, "#5b6b82", 1), (1, "#343f52", 1))]
    body = [
        svg.rect(2, 6, w - 4, h - 8, 30, "#1c2433"),
        svg.rect(2, 2, w - 4, h - 8, 30, "url(#bo-fill)"),
        svg.rect(2, 2, w - 4, h - 8, 30, stroke=P["steel"], stroke_width=2.5,
                 stroke_opacity=0.7),
    ]
    return doc(w, h, body, defs)


def icon_speed():
    """Cell speed: a stopwatch with a quick hand."""
    body = [
        svg.rect(54, 6, 20, 12, 4, P["steel_light"]),
        svg.circle(64, 72, 48, P["background"]),
        svg.circle(64, 72, 48, stroke=P["cyan"], stroke_width=8),
        svg.path("M64 72 L64 38", stroke=P["aqua"], stroke_width=7, stroke_linecap="round"),
        svg.path("M64 72 L88 84", stroke=P["mint"], stroke_width=7, stroke_linecap="round"),
        svg.circle(64, 72, 6, P["white"]),
    ]
    return doc(128, 128, body)


def icon_earning():
    """Earning per cell: a cell with a plus sign."""
    defs = [svg.radial("ea-core", 56, 56, 60, (0, P["gold"], 1), (1, P["amber"], 1))]
    body = [
        svg.circle(64, 64, 54, "url(#ea-core)"),
        svg.circle(64, 64, 54, stroke="#fff2c4", stroke_width=4),
        svg.path("M64 36 V92 M36 64 H92", stroke="#7a4a08", stroke_width=14,
                 stroke_linecap="round"),
    ]
    return doc(128, 128, body, defs)


def icon_settings():
    """The settings button: a gear."""
    teeth = []
    for k in range(8):
        a = k * 45.0
        x0, y0 = polar(64, 64, 38, a)
        x1, y1 = polar(64, 64, 56, a)
        teeth.append("M%s %s L%s %s" % (F(x0), F(y0), F(x1), F(y1)))
    body = [
        svg.path(" ".join(teeth), stroke=P["steel_light"], stroke_width=18, stroke_linecap="round"),
        svg.circle(64, 64, 40, P["steel_light"]),
        svg.circle(64, 64, 16, P["background"]),
    ]
    return doc(128, 128, body)


def icon_hand():
    """The tutorial's pointing hand: a finger pointing up-left at the button."""
    body = [
        svg.path("M40 20 C40 10 56 10 56 20 L56 62 L92 66 C104 68 106 78 104 90 L98 118 "
                 "L50 118 L26 84 C20 74 30 66 38 72 L40 74 Z",
                 P["white"], stroke=P["background"], stroke_width=5, stroke_linejoin="round"),
    ]
    return doc(128, 128, body)


PICTURES = {
    "node_level0.svg": lambda: node_svg(0),
    "node_level1.svg": lambda: node_svg(1),
    "node_level2.svg": lambda: node_svg(2),
    "cell.svg": cell_svg,
    "icon_nuron.svg": icon_nuron,
    "icon_dna.svg": icon_dna,
    "icon_lock.svg": icon_lock,
    "icon_cross.svg": icon_cross,
    "cell_burst.svg": cell_burst_svg,
    "square_mask.svg": square_mask,
    "organ_locked.svg": organ_locked,
    "ui_panel.svg": ui_panel,
    # The growth panel's window, stretched over most of the screen: smaller corners keep its
    # scrolled rows clear of them.
    "ui_window.svg": lambda: ui_panel(corner=12),
    "ui_button.svg": ui_button,
    "ui_bar_bg.svg": ui_bar_bg,
    "ui_bar_fill.svg": ui_bar_fill,
    "ui_button_off.svg": ui_button_off,
    "icon_speed.svg": icon_speed,
    "icon_earning.svg": icon_earning,
    "icon_settings.svg": icon_settings,
    "icon_hand.svg": icon_hand,
}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(REPO, "assets", "art"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, draw in PICTURES.items():
        svg.write(os.path.join(args.out, name), draw())
    print("wrote %d pictures to %s" % (len(PICTURES), os.path.relpath(args.out, REPO)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
