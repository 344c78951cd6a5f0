"""The game scene's sound and settings: the sound controller with its six sources, the
audio listener on the UI camera, and the settings panel with its button on the canvas.

make_gameplay_scene.py calls add(scene) once, after the rest of the scene is built.
Standard library only; the output is stable.
"""
from scene_ui import obj

# Source object name -> (clip, loop). The fail sound's object is spelled with a double t:
# the sound controller looks it up by that name.
SOURCES = [
    ("bgMusic", "audio/music_loop.wav", True, 0.6),
    ("TapSound", "audio/tap.wav", False, 1.0),
    ("lineConnect", "audio/line_connect.wav", False, 1.0),
    ("nodeConnect", "audio/node_connect.wav", False, 0.9),
    ("nodeConnecttionFail", "audio/connection_fail.wav", False, 1.0),
]

SWITCH_ON, SWITCH_OFF = "art/ui_switch_on.svg", "art/ui_switch_off.svg"
PANEL = "/Canvas/SettingPanel"


def rect(x, y, w, h, **extra):
    return dict({"type": "RectTransform", "anchoredPosition": [x, y], "sizeDelta": [w, h]},
                **extra)


def label(name, text, x, y, w, h, size=52):
    return obj(name, [rect(x, y, w, h),
                      {"type": "Text", "text": text, "fontSize": size, "wrap": False,
                       "raycastTarget": False}])


def text_button(name, text, x, y):
    return obj(name, [rect(x, y, 300, 110),
                      {"type": "Image", "sprite": "art/ui_button.svg"},
                      {"type": "Button"}],
               [label("Text", text, 0, 4, 280, 90, 44)])


def switch_row(name, text, y):
    return obj(name, [rect(0, y, 680, 130)], [
        label("Label", text, -170, 0, 300, 100),
        obj("Switch", [rect(180, 0, 200, 96),
                       {"type": "Image", "sprite": SWITCH_ON, "preserveAspect": True},
                       {"type": "Button"}]),
    ])


def settings_panel():
    bg = PANEL + "/Root/Bg"
    body = obj("Bg", [rect(0, 0, 820, 900), {"type": "Image", "sprite": "art/ui_panel.svg"}], [
        label("Title", "设置", 0, 370, 600, 110, 68),
        switch_row("Sound", "音效", 230),
        switch_row("Music", "音乐", 95),
        switch_row("Haptic", "震动", -40),
        text_button("Privacy", "隐私设置", -170, -200),
        text_button("RateUs", "评价我们", 170, -200),
        text_button("Theme", "主题", -170, -335),
        text_button("Reset", "重置", 170, -335),
        obj("Close", [rect(360, 400, 100, 100),
                      {"type": "Image", "sprite": "art/icon_cross.svg", "preserveAspect": True},
                      {"type": "Button"}], active=False),
    ])
    # Full-screen shade under the panel: it takes every touch meant for the play field.
    root = obj("Root", [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0, 0, 0, 0.7]},
    ], [body], active=False)
    return obj("SettingPanel", [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "SettingPanel",
         "soundImage": bg + "/Sound/Switch", "musicImage": bg + "/Music/Switch",
         "hapticImage": bg + "/Haptic/Switch",
         "soundOn_Sprite": SWITCH_ON, "soundOff_Sprite": SWITCH_OFF,
         "musicOn_Sprite": SWITCH_ON, "musicOff_Sprite": SWITCH_OFF,
         "hapticOn_Sprite": SWITCH_ON, "hapticOff_Sprite": SWITCH_OFF,
         "closeButton": bg + "/Close", "bg": bg,
         # The top bar's gear opens the panel.
         "settingsButton": "/Canvas/TopHUD/Setting/Button",
         "soundButton": bg + "/Sound/Switch", "musicButton": bg + "/Music/Switch",
         "hapticButton": bg + "/Haptic/Switch",
         "privacyButton": bg + "/Privacy", "rateUsButton": bg + "/RateUs",
         "themeButton": bg + "/Theme", "resetButton": bg + "/Reset"},
    ], [root])


def find(objects, name):
    return next((o for o in objects if o["name"] == name), None)


def add(scene):
    objects = scene["objects"]
    objects.append({"name": "SoundController",
                    "components": [{"type": "SoundController"}],
                    "children": [{"name": name, "components": [
                        {"type": "AudioSource", "clip": clip, "loop": loop, "volume": volume}]}
                        for name, clip, loop, volume in SOURCES]})
    # The listener sits on the UI camera; the HUD's scene module may have made it already.
    world = find(objects, "UIWorld")
    if world is None:
        world = {"name": "UIWorld", "children": []}
        objects.append(world)
    camera = find(world.setdefault("children", []), "Camera")
    if camera is None:
        camera = {"name": "Camera", "components": []}
        world["children"].append(camera)
    camera.setdefault("components", []).append({"type": "AudioListener"})
    # Last on the canvas: drawn over the rest and first for the UI ray cast.
    canvas = find(objects, "Canvas")
    canvas.setdefault("children", []).append(settings_panel())
