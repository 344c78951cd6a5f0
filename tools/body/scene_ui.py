"""The builders of the scene files' interface objects, shared by every module that adds
interface to the play scene: an object on the UI layer, its RectTransform, and the Image
and Text components in the looks the game's screens use. Canvas units throughout.
"""

UI_LAYER = 5

LEFT, CENTRE = 3, 4  # text alignments: middle left, middle centre

WHITE = [1, 1, 1, 1]


def obj(name, components, children=(), active=True, scale=None, layer=UI_LAYER):
    o = {"name": name, "layer": layer}
    if not active:
        o["active"] = False
    if scale:
        o["transform"] = {"scale": scale}
    o["components"] = components
    if children:
        o["children"] = list(children)
    return o


def rect(size, at=(0, 0), anchor=None, pivot=None):
    r = {"type": "RectTransform", "sizeDelta": list(size), "anchoredPosition": list(at)}
    if anchor:
        r["anchorMin"], r["anchorMax"] = list(anchor[0]), list(anchor[1])
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0]}


def image(sprite=None, color=WHITE, raycast=False, **extra):
    i = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
    i.update(extra)
    return i


def text(value, size, color=WHITE, align=CENTRE, wrap=False):
    return {"type": "Text", "text": value, "fontSize": size, "color": color,
            "alignment": align, "wrap": wrap, "raycastTarget": False}


def label(name, value, size, box, at, color=WHITE, align=CENTRE, wrap=False):
    return obj(name, [rect(box, at), text(value, size, color, align, wrap)])


def icon(name, sprite, side, at):
    return obj(name, [rect((side, side), at), image(sprite, preserveAspect=True)])
