"""The growth panel of the play scene, added to the scene make_gameplay_scene.py builds:
the growth button on the screen's left edge under the top bar (overall growth as a fill,
the badge with the skills ready to claim), the panel itself (hidden until the button
opens it) with its scroll view, and the three row templates the panel builds from:
scenes/templates/GrowthSection.json, GrowthSubOrgan.json and GrowthSkill.json, written
here as well. Canvas units as in scene_hud.py.
"""
import os

from scene_files import TEMPLATES, write_json
from scene_hud import AQUA, GOLD, INK, MINT, TOP_HEIGHT
from scene_ui import LEFT, WHITE, icon, image, label, obj, rect, stretch, text


RIGHT = 5  # text alignment: middle right
TOP_CENTRE = ([0.5, 1], [0.5, 1])
PIVOT_TOP = (0.5, 1)

ROW_WIDTH = 900
SECTION_TITLE = 96
SUB_ORGAN_HEIGHT = 150
SKILL_HEIGHT = 200
PANEL_WIDTH = 980

ROW_BG = [0.09, 0.2, 0.36, 0.95]
SKILL_BG = [0.05, 0.12, 0.24, 0.95]
GREY = [0.6, 0.66, 0.74, 1]


def top_rect(size, y=0):
    return rect(size, (0, y), TOP_CENTRE, PIVOT_TOP)


def template(name, root):
    return {"name": name, "objects": [root]}


def section():
    base = "/GrowthSection"
    return obj("GrowthSection", [top_rect((ROW_WIDTH, SECTION_TITLE)),
                                 {"type": "OrganInfo", "organName": base + "/Title",
                                  "subOrganRoot": base + "/SubOrganRoot"}], [
        label("Title", "", 52, (ROW_WIDTH, SECTION_TITLE - 10), (0, 0), GOLD),
        obj("SubOrganRoot", [top_rect((ROW_WIDTH, 0), -SECTION_TITLE)]),
    ])


def sub_organ():
    base = "/GrowthSubOrgan"
    header = (ROW_WIDTH, SUB_ORGAN_HEIGHT)
    return obj("GrowthSubOrgan", [top_rect(header), image(color=ROW_BG), {
        "type": "SubOrganInfo", "icon": base + "/Icon", "sunOrganName": base + "/Name",
        "percentage": base + "/Percentage", "lockImage": base + "/Lock",
        "arrow": base + "/Arrow", "arrow_Down": base + "/Arrow",
        "buttonToExpand": base + "/Expand", "skillRoot": base + "/SkillRoot"}], [
        obj("Expand", [stretch(), image(color=[1, 1, 1, 0], raycast=True), {"type": "Button"}]),
        icon("Icon", None, 116, (-370, 0)),
        label("Name", "", 46, (440, 80), (-60, 0), WHITE, LEFT),
        label("Percentage", "0%", 44, (160, 70), (260, 0), MINT, RIGHT),
        icon("Lock", "art/icon_lock.svg", 72, (300, 0)),
        icon("Arrow", "art/icon_arrow.svg", 56, (392, 0)),
        obj("SkillRoot", [top_rect((ROW_WIDTH, 0), -SUB_ORGAN_HEIGHT)], active=False),
    ])


def skill():
    base = "/GrowthSkill"
    bar_w, gap = 120, 10
    fills = []
    for k in range(4):
        x = -370 + k * (bar_w + gap) + bar_w / 2
        fills.append(obj("Milestone%d" % k, [rect((bar_w, 26), (x, -36)), image("art/ui_bar_bg.svg")], [
            obj("Fill", [stretch(), image("art/ui_bar_fill.svg", imageType=1, fillMethod=0,
                                          fillAmount=0)]),
        ]))
    return obj("GrowthSkill", [top_rect((ROW_WIDTH - 20, SKILL_HEIGHT - 10)), image(color=SKILL_BG), {
        "type": "SkillInfo", "skillName": base + "/Name", "rewardValue": base + "/Reward",
        "allFillImage": [base + "/Milestone%d/Fill" % k for k in range(4)],
        "claimButtonImage": base + "/ClaimButton", "claimButton": base + "/ClaimButton",
        "claimButtonText": base + "/ClaimButton/Text", "claimedText": base + "/Claimed"}], [
        label("Name", "", 40, (520, 60), (-150, 46), WHITE, LEFT),
        *fills,
        icon("RewardIcon", "art/icon_nuron.svg", 48, (190, 46)),
        label("Reward", "", 36, (200, 50), (320, 46), GOLD, LEFT),
        obj("ClaimButton", [rect((220, 90), (300, -34)),
                            image("art/ui_button_off.svg", raycast=True), {"type": "Button"}], [
            label("Text", "Claim", 38, (200, 70), (0, 2), INK),
        ]),
        label("Claimed", "已领取", 38, (220, 70), (300, -34), GREY),
    ])


def growth_button():
    """The bar and the badge sit on the button, so they hide with it while the panel is open."""
    base = "/Canvas/GrowthButton"
    # Below the message line, which spans the screen under the top bar.
    return obj("GrowthButton", [rect((150, 170), (24, -TOP_HEIGHT - 130), ([0, 1], [0, 1]), (0, 1))], [
        obj("Root", [stretch()], [
            obj("Button", [rect((130, 130), (0, 16)), image("art/ui_panel.svg", raycast=True),
                           {"type": "Button"}], [
                label("Label", "成长", 38, (120, 60), (0, 8), AQUA),
                obj("Bar", [rect((130, 24), (0, -82)), image("art/ui_bar_bg.svg")], [
                    obj("Fill", [stretch(), image("art/ui_bar_fill.svg", imageType=1, fillMethod=0,
                                                  fillAmount=0)]),
                ]),
                obj("Badge", [rect((56, 56), (60, 56)), image(color=[0.92, 0.22, 0.25, 1])], [
                    obj("Count", [rect((56, 56)), text("0", 34, WHITE)]),
                ], active=False),
            ]),
        ]),
    ]), base


def panel():
    base = "/Canvas/GrowthPanel"
    window = base + "/InfoPanel/Window"
    content = window + "/Viewport/Content"
    view = obj("Viewport", [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [-40, -150], "anchoredPosition": [0, -55]},
        image(color=[0, 0, 0, 0.2], raycast=True), {"type": "RectMask"},
        {"type": "ScrollRect", "content": content, "movementType": 1}], [
        obj("Content", [top_rect((ROW_WIDTH, 0))]),
    ])
    window_obj = obj("Window", [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 1],
         "sizeDelta": [PANEL_WIDTH, -120]},
        image("art/ui_panel.svg", [0.55, 0.75, 1, 1], raycast=True)], [
        label("Title", "人体成长", 56, (600, 80), (0, 0), GOLD),
        view,
        obj("Close", [rect((96, 96), (-18, -18), ([1, 1], [1, 1]), (1, 1)),
                      image("art/icon_cross.svg", raycast=True, preserveAspect=True),
                      {"type": "Button"}]),
    ])
    # The title sits at the window's top edge.
    window_obj["children"][0]["components"][0] = top_rect((600, 90), -20)
    info = obj("InfoPanel", [stretch(), image(color=[0, 0, 0, 0.65], raycast=True)], [window_obj],
               active=False)
    return obj("GrowthPanel", [stretch()], [info]), base, window, content


def write_templates():
    for name, root in (("GrowthSection", section()), ("GrowthSubOrgan", sub_organ()),
                       ("GrowthSkill", skill())):
        write_json(os.path.join(TEMPLATES, name + ".json"), template(name, root))


def add_growth(scene):
    """Adds the growth button and panel to the canvas, the panel to the UIHandler and the
    templates to the OrganDataHandler. The panel draws over the bars and under the message
    line, so skill messages stay readable while it is open."""
    write_templates()
    objects = scene["objects"]
    handler = next(o for o in objects if o["name"] == "UIHandler")["components"][0]
    growth_data = next(o for o in objects if o["name"] == "OrganDataHandler")["components"][0]
    canvas = next(o for o in objects if o["name"] == "Canvas")
    button, button_base = growth_button()
    panel_obj, base, window, content = panel()
    panel_obj["components"].append({
        "type": "OrganInfoPanel", "infoPanel": base + "/InfoPanel", "rootContent": content,
        "closeButton": window + "/Close", "humanGrowthButton": button_base + "/Root/Button",
        "hw_ProgressImage": button_base + "/Root/Button/Bar/Fill",
        "hw_CountText": button_base + "/Root/Button/Badge/Count",
        "hw_growth_root": button_base + "/Root", "tutoHandParent": base,
        "pump": "/ContinuosPump"})
    handler["organInfoPanel"] = "/Canvas/GrowthPanel"
    growth_data["organTemplates"] = {
        "mainOrganContentPre": "scenes/templates/GrowthSection.json",
        "subOrganPre": "scenes/templates/GrowthSubOrgan.json",
        "skillPre": "scenes/templates/GrowthSkill.json",
        "claimButtonEnable": "art/ui_button.svg", "claimButtonDisable": "art/ui_button_off.svg",
        "lockSprite": "art/icon_lock.svg"}
    children = canvas["children"]
    at = next(i for i, c in enumerate(children) if c["name"] == "Messages")
    children[at:at] = [button, panel_obj]
    return scene
