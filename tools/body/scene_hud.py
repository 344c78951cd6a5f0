"""The play scene's heads-up display, added to the scene make_gameplay_scene.py builds:
the top bar (balance, DNA, earning per second, level), the bottom bar (the two global
upgrades), the node upgrade popup, the message line, the fact display and the level-up
popup. Canvas units: the canvas keeps a 1080x1920 reference and matches width and height
halfway, so a 1080x1920 and a 1920x1080 window both get scale 1 and bars anchored to the
top and bottom edges stretch across either.
"""

from scene_ui import CENTRE, LEFT, WHITE, icon, image, label, obj, rect, stretch, text

INK = [0.03, 0.08, 0.16, 1]      # dark text on the bright buttons
GOLD = [1, 0.83, 0.43, 1]
MINT = [0.42, 1, 0.72, 1]
AQUA = [0.56, 0.96, 1, 1]
BAR = [0.07, 0.13, 0.26, 1]   # the bars' backdrop
EDGE = [0.36, 0.88, 1, 0.55]     # the line where a bar meets the play field

TOP_HEIGHT = 160
BOTTOM_HEIGHT = 210


def edge(anchor):
    return obj("Edge", [rect((0, 3), (0, 0), anchor), image(color=EDGE)])


def top_hud():
    left = ([0, 0.5], [0, 0.5])
    right = ([1, 0.5], [1, 0.5])
    nuron = obj("Nuron", [rect((380, 140), (24, 0), left, (0, 0.5))], [
        icon("Icon", "art/icon_nuron.svg", 72, (-150, 16)),
        label("Amount", "0", 50, (280, 64), (45, 22), WHITE, LEFT),
        label("PerSecond", "0/秒", 32, (280, 44), (45, -36), MINT, LEFT),
    ])
    dna = obj("Dna", [rect((190, 140), (420, 0), left, (0, 0.5))], [
        icon("Icon", "art/icon_dna.svg", 64, (-55, 0)),
        label("Count", "0", 48, (110, 64), (40, 0), WHITE, LEFT),
    ])
    level = obj("Level", [rect((320, 140), (-126, 0), right, (1, 0.5))], [
        label("Text", "等级. 1", 40, (320, 56), (0, 34), GOLD),
        obj("Bar", [rect((316, 44), (0, -26)), image("art/ui_bar_bg.svg")], [
            obj("Fill", [stretch(), image("art/ui_bar_fill.svg", imageType=1, fillMethod=0,
                                          fillAmount=0)]),
            label("Cells", "0/0", 28, (300, 40), (0, 0)),
        ]),
    ])
    setting = obj("Setting", [rect((96, 96), (-20, 0), right, (1, 0.5))], [
        obj("Button", [stretch(), image("art/icon_settings.svg", raycast=True,
                                        preserveAspect=True), {"type": "Button"}]),
    ])
    base = "/Canvas/TopHUD"
    return obj("TopHUD", [
        rect((0, TOP_HEIGHT), (0, 0), ([0, 1], [1, 1]), (0.5, 1)),
        image(color=BAR, raycast=True),
        {"type": "TopHUD",
         "nuronText": base + "/Nuron/Amount",
         "dnaCount": base + "/Dna/Count",
         "nuronPerSecText": base + "/Nuron/PerSecond",
         "levelUpText": base + "/Level/Text",
         "levelUpCellCountText": base + "/Level/Bar/Cells",
         "levelProgressImage": base + "/Level/Bar/Fill",
         "settingRoot": base + "/Setting",
         "settingButton": base + "/Setting/Button"},
    ], [edge(([0, 0], [1, 0])), nuron, dna, level, setting])


def upgrade_button(root, x, sprite, title):
    return obj(root, [rect((500, 180), (x, 0))], [
        obj("Button", [stretch(), image("art/ui_button.svg", raycast=True), {"type": "Button"}], [
            icon("Icon", sprite, 86, (-186, 22)),
            label("Title", title, 28, (130, 36), (-186, -52), INK),
            label("Value", "", 42, (300, 54), (50, 44), INK),
            label("Diff", "", 30, (300, 40), (50, -2), [0, 0.32, 0.18, 1]),
            icon("CostIcon", "art/icon_nuron.svg", 44, (-20, -52)),
            label("Cost", "", 36, (200, 46), (90, -52), INK, LEFT),
        ]),
    ])


def bottom_hud():
    base = "/Canvas/BottomHUD"
    s, e = base + "/SpeedButtonRoot", base + "/EarningButtonRoot"
    return obj("BottomHUD", [
        rect((0, BOTTOM_HEIGHT), (0, 0), ([0, 0], [1, 0]), (0.5, 0)),
        image(color=BAR, raycast=True),
        {"type": "BottomHUD",
         "speedButtonRoot": s, "earningButtonRoot": e,
         "speedButton": s + "/Button", "earningButton": e + "/Button",
         "speedButtonImage": s + "/Button", "earningButtonImage": e + "/Button",
         "bgEnableSprite": "art/ui_button.svg", "bgDisableSprite": "art/ui_button_off.svg",
         "speedPercentage": s + "/Button/Value", "speedDiff": s + "/Button/Diff",
         "speedUpgradeCost": s + "/Button/Cost",
         "earningPercentage": e + "/Button/Value", "earningDiff": e + "/Button/Diff",
         "earningUpgradeCost": e + "/Button/Cost",
         "speedUpgradeCostIcon": s + "/Button/CostIcon",
         "earningUpgradeCostIcon": e + "/Button/CostIcon",
         "upgradeButtonParticlePre": "scenes/templates/UpgradePop.json",
         "notEnoughNuronParticle": "scenes/templates/NotEnoughNuron.json"},
    ], [edge(([0, 1], [1, 1])), upgrade_button("SpeedButtonRoot", -260, "art/icon_speed.svg", "速度"),
        upgrade_button("EarningButtonRoot", 260, "art/icon_earning.svg", "收益")])


def node_upgrade():
    """The popup sits above the node it belongs to: its root is placed at the node."""
    base = "/Canvas/NodeUpgrade/Popup"
    panel = (300, 220)
    popup = obj("Popup", [rect((10, 10)), {"type": "CanvasGroup", "blocksRaycasts": False}], [
        obj("Bg", [rect(panel, (0, 160)), image("art/ui_panel.svg", raycast=True),
                   {"type": "Button"}], [
            label("Label", "升级", 40, (260, 54), (0, -8)),
            icon("Icon", "art/icon_nuron.svg", 46, (-70, -66)),
            label("Cost", "", 38, (170, 50), (40, -66), WHITE, LEFT),
        ]),
        obj("MaxedBg", [rect(panel, (0, 160)),
                        image("art/ui_panel.svg", [1, 0.86, 0.5, 1], raycast=True)], [
            label("Label", "已满级", 40, (260, 54), (0, -36), GOLD),
        ], active=False),
        icon("NodeIcon", "art/node_level0.svg", 70, (-96, 224)),
        label("XLevel", "x1", 40, (90, 52), (-20, 224), AQUA),
        label("LevelLabel", "等级", 28, (70, 40), (58, 224)),
        label("Level", "1", 38, (50, 50), (112, 224), GOLD),
    ], scale=[0, 0, 1])
    return obj("NodeUpgrade", [
        stretch(),
        {"type": "NodeUpgradeUI", "_object": base, "bg": base + "/Bg",
         "maxedbg": base + "/MaxedBg", "x3icon": base + "/NodeIcon", "icon": base + "/Bg/Icon",
         "updradeLableText": base + "/Bg/Label", "costText": base + "/Bg/Cost",
         "currentLeveltext": base + "/Level", "xLeveltext": base + "/XLevel",
         "upgradeButton": base + "/Bg", "isDisabled": True,
         "handPre": "scenes/templates/TapHand.json"},
    ], [popup])


def messages():
    top = ([0.5, 1], [0.5, 1])
    box = obj("MessageBox", [rect((900, 90), (0, -TOP_HEIGHT - 20), top, (0.5, 1)),
                             image(color=[0.05, 0.12, 0.24, 1])], [
        obj("Text", [rect((860, 84)), text("", 36, GOLD, CENTRE, True)]),
    ], active=False)
    return obj("Messages", [stretch(), {"type": "MessageDisplayHandler",
                                        "messagePopup": "/Canvas/Messages/MessageBox",
                                        "messageText": "/Canvas/Messages/MessageBox/Text"}],
               [box])


FACT_GAP = 14      # between the bottom bar and the fact line
FACT_HEIGHT = 110


def free_band():
    """Where the world shows between the fact line's upper edge and the top bar's lower
    edge on the 1080x1920 reference, as fractions of its height from the bottom."""
    height = 1920
    return [(BOTTOM_HEIGHT + FACT_GAP + FACT_HEIGHT) / height, (height - TOP_HEIGHT) / height]


def facts():
    """Just above the bottom bar, clear of the head the camera starts on; opaque, so the
    world's own labels do not show through the fact."""
    bottom = ([0.5, 0], [0.5, 0])
    box = obj("Box", [rect((1000, FACT_HEIGHT), (0, BOTTOM_HEIGHT + FACT_GAP), bottom, (0.5, 0)),
                      image(color=[0.03, 0.07, 0.15, 1], enabled=False)], [
        obj("Text", [rect((960, 100)), text("", 30, AQUA, CENTRE, True)], active=False),
    ])
    return obj("Facts", [stretch(), {"type": "FactHandler", "facts": "data/facts.json",
                                     "typingText": "/Canvas/Facts/Box/Text",
                                     "bg": "/Canvas/Facts/Box"}], [box])


def level_up():
    base = "/Canvas/LevelUp/Popup/Panel"
    rows = [obj("Row%d" % i, [rect((600, 60), (0, 40 - 70 * i)),
                              image(color=[0.1, 0.25, 0.4, 0.9])], [
        obj("Text", [rect((580, 56)), text("", 36)]),
    ], active=False) for i in range(4)]
    panel = obj("Panel", [rect((760, 820)), image("art/ui_panel.svg")], [
        label("Title", "升级!", 64, (600, 80), (0, 318), GOLD),
        label("CellsLabel", "已产生的细胞", 32, (600, 44), (0, 244)),
        label("CellCount", "0", 56, (600, 70), (0, 196), AQUA),
        label("UnlockLabel", "可以解锁的新部位", 32, (600, 44), (0, 116)),
    ] + rows + [
        obj("OkButton", [rect((320, 110), (0, -310)), image("art/ui_button.svg", raycast=True),
                         {"type": "Button"}], [
            label("Text", "好的", 44, (280, 80), (0, 4), INK),
        ]),
    ], scale=[0, 0, 1])
    popup = obj("Popup", [stretch(), image(color=[0, 0, 0, 0.6], raycast=True)], [panel],
                active=False)
    return obj("LevelUp", [stretch(), {
        "type": "LevelUpInfoPopup", "levelUpObject": base, "cellCount": base + "/CellCount",
        "objectList": [base + "/Row%d" % i for i in range(4)],
        "descriList": [base + "/Row%d/Text" % i for i in range(4)],
        "okButton": base + "/OkButton"}], [popup])


def add_hud(scene):
    """Adds the display to the canvas and its panels to the UIHandler, in draw order: the
    fact and the bars, then the node popup (it may open over a bar next to a node at the
    screen's edge), the message line, and the level-up popup on top."""
    objects = scene["objects"]
    handler = next(o for o in objects if o["name"] == "UIHandler")["components"][0]
    canvas = next(o for o in objects if o["name"] == "Canvas")
    handler.update({"topHUD": "/Canvas/TopHUD", "bottomHUD": "/Canvas/BottomHUD",
                    "nodeUpgradeUIRef": "/Canvas/NodeUpgrade",
                    "levelUpInfoPopup": "/Canvas/LevelUp",
                    "tapHandPre": "scenes/templates/TapHand.json"})
    canvas["children"] += [facts(), top_hud(), bottom_hud(), node_upgrade(), messages(),
                           level_up()]
    return scene
