"""The testers' tools in the game scene: a canvas of their own (so hiding the game's
interface never hides them) with the hidden control at the top bar's middle (over the
DNA balance, which takes no taps), the frame-rate readout under the top bar, and the
cheat panel; and the version label, on the game's canvas at the right under the message
line, where the panels and popups cover it. Used by make_gameplay_scene.py."""
import functools

from scene_ui import obj

# The top bar's height in canvas units: the readouts sit just below it.
BELOW_TOP_BAR = -200
# Under the message line (its bottom edge is 270 below the top), clear of the growth
# button on the left; its right edge 80 in from the screen's, so that on a phone the growth
# panel (which ends about 60 in) covers all of it rather than leaving its last digits out.
BELOW_MESSAGE_LINE = -296

PANEL = "/DebugCanvas/CheatPanel"

# Button object names are the Cheat methods they run, two to a row.
BUTTONS = [
    ("AddCash", "Add Cash"), ("AddGems", "Add Gems"),
    ("IncreaseLevel", "Increase Level"), ("ClearOnLaunch", "Clear On Launch"),
    ("EnableUI", "Enable UI"), ("DisableUI", "Disable UI"),
    ("EnableFPS", "Enable FPS"), ("DisableFPS", "Disable FPS"),
    ("DontClearOnLaunch", "Dont Clear On Launch"),
]
BUTTON_SIZE = [400, 120]
ROW_STEP = 150


def debug_objects(ui_layer, canvas_reference):
    ui = functools.partial(obj, layer=ui_layer)

    def label(name, text, size, font, color=(1, 1, 1, 1), **rect):
        return ui(name, [dict({"type": "RectTransform", "sizeDelta": size}, **rect),
                         {"type": "Text", "text": text, "fontSize": font, "wrap": False,
                          "bestFit": True, "minFontSize": 18, "color": list(color),
                          "raycastTarget": False}])

    def button(name, caption, position):
        return ui(name, [{"type": "RectTransform", "anchoredPosition": position,
                          "sizeDelta": BUTTON_SIZE},
                         {"type": "Image", "sprite": "art/ui_button.svg"},
                         {"type": "Button"}],
                  [label("Label", caption, [BUTTON_SIZE[0] - 30, BUTTON_SIZE[1] - 30], 40)])

    rows = (len(BUTTONS) + 1) // 2
    top = (rows - 1) * ROW_STEP / 2 - 40
    buttons = [button(name, caption, [(-215 if i % 2 == 0 else 215), top - (i // 2) * ROW_STEP])
               for i, (name, caption) in enumerate(BUTTONS)]
    panel_size = [900, rows * ROW_STEP + 200]
    close = ui("OnClickCloseCheatPanel",
               [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                 "anchoredPosition": [-50, -50], "sizeDelta": [72, 72]},
                {"type": "Image", "sprite": "art/icon_cross.svg", "preserveAspect": True},
                {"type": "Button"}])
    panel = ui("CheatPanel", [
        {"type": "RectTransform", "sizeDelta": panel_size},
        {"type": "Image", "sprite": "art/ui_panel.svg", "color": [0.12, 0.14, 0.22, 0.96]},
    ], [label("Title", "Cheats", [600, 80], 56, anchorMin=[0.5, 1], anchorMax=[0.5, 1],
              anchoredPosition=[0, -60])] + buttons + [close], active=False)

    fps = label("FpsText", "", [300, 60], 36, (0.6, 1, 0.6, 1), anchorMin=[0, 1],
                anchorMax=[0, 1], anchoredPosition=[170, BELOW_TOP_BAR])
    fps["active"] = False
    fps["components"].append({"type": "HUDFPS", "textViw": "/DebugCanvas/FpsText"})
    # Invisible, but it catches the finger: held past the threshold it opens the panel.
    hidden = ui("CheatEnable", [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
         "anchoredPosition": [0, -75], "sizeDelta": [150, 130]},
        {"type": "Image", "color": [1, 1, 1, 0]},
        {"type": "Button", "transition": 0},
        {"type": "CheatEnable", "cheatPanel": PANEL}])

    return [
        {"name": "DebugCanvas", "layer": ui_layer,
         "components": [{"type": "Canvas", "referenceResolution": canvas_reference,
                         "matchWidthOrHeight": 0.5, "sortingOrder": 100},
                        {"type": "Cheat", "cheatPanel": PANEL,
                         "fpsText": "/DebugCanvas/FpsText"}],
         "children": [hidden, fps, panel]},
    ]


def add_version_label(scene, ui_layer):
    """The version label goes on the game's canvas just after the top bar, so every popup
    and panel drawn later covers it."""
    version = obj("Version", [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
         "anchoredPosition": [-280, BELOW_MESSAGE_LINE], "sizeDelta": [400, 44]},
        {"type": "Text", "text": "", "fontSize": 28, "wrap": False, "bestFit": True,
         "minFontSize": 18, "color": [1, 1, 1, 0.55], "raycastTarget": False,
         "alignment": 5},  # middle right
        {"type": "GameVersionInfo", "text": "/Canvas/Version"}], layer=ui_layer)
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    children = canvas["children"]
    at = next(i for i, c in enumerate(children) if c["name"] == "TopHUD")
    children.insert(at + 1, version)
    return scene
