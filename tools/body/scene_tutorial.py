"""The game scene's first-time tutorial: its handler with the demonstration nodes, the
camera targets and the hand templates, and the two closing hint panels on the canvas.

make_gameplay_scene.py calls add(scene) once, after the HUD is on the canvas (the hints
draw over it). Standard library only; the output is stable.
"""

import os

from scene_files import TEMPLATES, write_json
from scene_hud import GOLD, INK
from scene_ui import image, label, obj, rect

WORLD_HAND = os.path.join(TEMPLATES, "WorldHand.json")

HAND_SORT = 60  # over nodes (30) and part labels (20)
HAND_SIZE = 0.6  # world units across
# The fingertip of art/icon_hand.svg sits at (48, 10) of its 128 square: the picture is
# offset so that the tip, not the middle, is on the node.
FINGER_OFFSET = [round((64 - 48) / 128 * HAND_SIZE, 4), round(-(64 - 10) / 128 * HAND_SIZE, 4)]

# The opening zoom ends on the head with its first part's three nodes in view; the
# part-unlock step looks a little higher, at the part the hand points at.
FIRST_CAMERA = [0, 6.2, -10]
FIRST_FOV = 3.2
PART_CAMERA = [0, 6.5, -10]
DEMO_NODES = ("/Body/Head/Nodes/0/1", "/Body/Head/Nodes/0/2")
PART_TO_UNLOCK = "/Body/Head/Parts/1/Picture"

BOARD = [0.05, 0.12, 0.24, 1]


def world_hand():
    return {
        "name": "WorldHand",
        "objects": [{
            "name": "WorldHand",
            "children": [{
                "name": "Picture",
                "transform": {"position": FINGER_OFFSET + [0]},
                "components": [{"type": "SpriteRenderer", "sprite": "art/icon_hand.svg",
                                "size": [HAND_SIZE, HAND_SIZE], "sortingOrder": HAND_SORT}],
            }],
        }],
    }


def hint(name, lines, children):
    """A board just above the bottom bar; it slides in from the right when shown."""
    bottom = ([0.5, 0], [0.5, 0])
    return obj(name, [rect((900, 330), (0, 480), bottom, (0.5, 0.5)),
                      image("art/ui_panel.svg", BOARD, raycast=True)],
               [label("Text", lines, 48, (840, 150), (0, 70), GOLD, wrap=True)] + children,
               active=False)


def panels():
    ok = obj("Button", [rect((320, 110), (0, -90)), image("art/ui_button.svg", raycast=True),
                        {"type": "Button"}], [label("Text", "好的", 44, (280, 80), (0, 4), INK)])
    many = hint("AsManyConnection", "连接越多，细胞越多，神经元也越多！", [ok])
    pinch_icon = obj("Hand", [rect((120, 120), (-150, -90)),
                              image("art/icon_hand.svg", preserveAspect=True)])
    pinch_button = obj("Button", [rect((120, 120), (150, -90)),
                                  image("art/icon_hand.svg", preserveAspect=True, raycast=True),
                                  {"type": "Button"}])
    pinch = hint("PinchInOut", "双指张开或捏合，放大缩小身体", [pinch_icon, pinch_button])
    return [many, pinch]


def add(scene):
    objects = scene["objects"]
    canvas = next(o for o in objects if o["name"] == "Canvas")
    canvas["children"] += panels()
    objects.append({"name": "TutorialHandler", "components": [{
        "type": "TutorialHandler",
        "firstTutoCameraPosition": FIRST_CAMERA,
        "partUnlockTutoCameraPosition": PART_CAMERA,
        "firstTuto_FOV": FIRST_FOV,
        "handPre": "scenes/templates/WorldHand.json",
        "tapOnNodehandPre": "scenes/templates/WorldHand.json",
        "node1": DEMO_NODES[0],
        "node2": DEMO_NODES[1],
        "partToUnlock": PART_TO_UNLOCK,
        "humanBody": "/Body",
        "_scroll": "/Canvas/GrowthPanel/InfoPanel/Window/Viewport",
        "organInfoPanel": "/Canvas/GrowthPanel",
        "asManyConnection": "/Canvas/AsManyConnection",
        "asManyConnection_button": "/Canvas/AsManyConnection/Button",
        "PinchInOut": "/Canvas/PinchInOut",
        "PinchInOut_button": "/Canvas/PinchInOut/Button",
    }, {"type": "FTUE_Tutorial"}]})
    write_json(WORLD_HAND, world_hand())
