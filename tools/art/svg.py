"""Small SVG writer shared by the art scripts, and the palette of the game's art.

Only what SDL2_image's SVG rasteriser (nanosvg) draws is used: paths, circles, rects,
linear and radial gradients, opacity. No filters, text, CSS, clip paths, masks or links.
"""

import re

WORLD_SCALE = 100.0           # SVG units per world unit
BODY_BOUNDS = (-4.0, -7.6, 4.0, 7.6)

PALETTE = {
    "background": "#0b1426",   # the game's clear colour, dark navy
    "navy_deep": "#070e1c",    # seams between parts
    "body_fill": "#143456",
    "body_rim": "#46d2ff",
    "locked_top": "#223349",
    "locked_bottom": "#172335",
    "locked_hatch": "#34475f",
    "locked_rim": "#4a6282",
    "region_top": "#151a33",
    "region_bottom": "#0d1124",
    "ready_core": "#36c6dc",
    "ready_mid": "#2396b4",
    "ready_edge": "#14607e",
    "ready_rim": "#9ff8ff",
    "ready_glow": "#5ee8ff",
    "cyan": "#5ce1ff",
    "aqua": "#8ff6ff",
    "mint": "#6bffb8",
    "gold": "#ffd36e",
    "amber": "#ffab40",
    "magenta": "#ff6fb5",
    "violet": "#a77bff",
    "steel_light": "#c9d6e8",
    "steel": "#8797b0",
    "steel_dark": "#4d5b73",
    "panel": "#101c30",
    "panel_edge": "#3fa9d6",
    "white": "#ffffff",
}


def to_canvas(p):
    """World point to the body canvas (SVG y grows downwards)."""
    return ((p[0] - BODY_BOUNDS[0]) * WORLD_SCALE, (BODY_BOUNDS[3] - p[1]) * WORLD_SCALE)


def fmt(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def path_d(points, transform=None):
    pts = [transform(p) for p in points] if transform else points
    head = "M%s %s" % (fmt(pts[0][0]), fmt(pts[0][1]))
    return head + "".join("L%s %s" % (fmt(x), fmt(y)) for x, y in pts[1:]) + "Z"


def polyline_d(points):
    head = "M%s %s" % (fmt(points[0][0]), fmt(points[0][1]))
    return head + "".join("L%s %s" % (fmt(x), fmt(y)) for x, y in points[1:])


def stops(*items):
    """items: (offset 0..1, colour, opacity)."""
    return "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' %
                   (fmt(o), c, fmt(a)) for o, c, a in items)


def linear(gid, x1, y1, x2, y2, *items):
    return ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" '
            'y2="%s">%s</linearGradient>' % (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2),
                                             stops(*items)))


def radial(gid, cx, cy, r, *items):
    return ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">'
            '%s</radialGradient>' % (gid, fmt(cx), fmt(cy), fmt(r), stops(*items)))


def circle(cx, cy, r, fill="none", **attrs):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (
        fmt(cx), fmt(cy), fmt(r), fill, _attrs(attrs))


def rect(x, y, w, h, rx=0, fill="none", **attrs):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s" fill="%s"%s/>' % (
        fmt(x), fmt(y), fmt(w), fmt(h), fmt(rx), fmt(rx), fill, _attrs(attrs))


def path(d, fill="none", **attrs):
    return '<path d="%s" fill="%s"%s/>' % (d, fill, _attrs(attrs))


def _attrs(attrs):
    return "".join(' %s="%s"' % (k.replace("_", "-"), fmt(v) if isinstance(v, float) else v)
                   for k, v in attrs.items())


def document(width, height, view_box, body, defs=()):
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s">' %
           (fmt(width), fmt(height), view_box)]
    if defs:
        out.append("<defs>" + "".join(defs) + "</defs>")
    out.extend(body)
    out.append("</svg>")
    return "\n".join(out) + "\n"


def write(path_name, text):
    with open(path_name, "w", encoding="utf-8") as f:
        f.write(text)


# --- composites for previews -----------------------------------------------------------------

def _read(path_name):
    with open(path_name, encoding="utf-8") as f:
        return f.read()


def inner_of(path_name):
    text = _read(path_name)
    return text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]


def nested(path_name, x, y, w, h):
    """The file's picture placed at (x, y) with size (w, h), as a nested <svg>."""
    text = _read(path_name)
    start = text.index("<svg")
    head_end = text.index(">", start)
    head = text[start:head_end]
    view_box = re.search(r'viewBox="([^"]+)"', head).group(1)
    return ('<svg x="%s" y="%s" width="%s" height="%s" viewBox="%s" '
            'preserveAspectRatio="none">' % (fmt(x), fmt(y), fmt(w), fmt(h), view_box) +
            text[head_end + 1:text.rindex("</svg>")] + "</svg>")
