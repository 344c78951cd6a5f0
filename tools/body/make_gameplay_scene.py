#!/usr/bin/env python3
"""Writes assets/scenes/GamePlay.json: the game scene with the whole body.

The body's geometry, neighbours and level requirements come from
assets/data/body_layout.json (made by tools/art/regenerate.py); the economy's numbers
are the tables below. Run it again after changing either:

    python3 tools/body/make_gameplay_scene.py

Standard library only. The output is stable: the same inputs give the same file.
"""
import json
import math
import os
import sys

import scene_growth
import scene_hud
from scene_debug import add_version_label, debug_objects
from scene_files import ROOT, write_json
from scene_ui import obj

LAYOUT = os.path.join(ROOT, "assets", "data", "body_layout.json")
OUT = os.path.join(ROOT, "assets", "scenes", "GamePlay.json")

CONTROLLER_TYPES = {
    "Head": "HeadDataHandler",
    "Torso": "TorsoController",
    "LeftHand": "LeftHandController",
    "RightHand": "RightHandController",
    "LeftLeg": "LeftLegController",
    "RightLeg": "RightLegController",
}

# Region design data. DNA prices and levels: the head's three DNA parts pay for the
# torso by about level 5; each limb region then costs what its neighbours pay out.
# The head's first node upgrade is also the balance above which the tap-on-node step
# starts, so it stays above the starting 500: the player first draws the head's lines,
# and they reach it within a minute.
REGIONS = {
    #             DNA  level  per unit  first node upgrade  factor  cell every  minus per level
    "Head":      (0,   1,     40,       600,                1.5,    1.5,        0.4),
    "Torso":     (2,   5,     250,      2500,               1.5,    1.8,        0.45),
    "LeftHand":  (1,   10,    700,      20000,              1.5,    1.6,        0.4),
    "RightHand": (1,   10,    700,      20000,              1.5,    1.6,        0.4),
    "LeftLeg":   (2,   14,    1500,     80000,              1.5,    1.5,        0.4),
    "RightLeg":  (2,   14,    1500,     80000,              1.5,    1.5,        0.4),
}

FIRST_PART_UNLOCK_COST = 150
PART_UNLOCK_MULTIPLIER = 1.35

# Cells produced since the first launch that complete level k: 60 * k^3, so level 1
# comes within the first minute, level 5 (the torso) after about fifteen minutes of a few
# lines, and level 40 after many hours of a grown network.
LEVEL_COUNT = 40
FIRST_LEVEL_CELLS = 60
LEVEL_POWER = 3.0

SPEED_UPGRADE = dict(upgradeType=1, baseUpgradeValue=2.5, upgradeValueMultiplier=1.0,
                     baseUpgradeCost=150.0, upgradeCostMultiplier=1.55, MaxLevel=15.0,
                     upgradeValueDeductor=0.15, minUpgradeValue=0.4)
EARNING_UPGRADE = dict(upgradeType=2, baseUpgradeValue=1.0, upgradeValueMultiplier=1.2,
                       baseUpgradeCost=250.0, upgradeCostMultiplier=1.24, MaxLevel=0.0)

PART_SORT, STATE_SORT, NODE_SORT = 5, 20, 30
NODE_SIZE = 0.36  # world units across

# The camera: pan bounds (largest, smallest) and zoom limits that keep the body in reach.
# At the start the whole body (15.1 units tall) fits between the HUD's bars on a portrait
# screen (they take 370 of 1920 canvas units, the bottom one 50 more than the top), so no
# part or node starts under a bar; a landscape window may zoom out further to fit it.
CAMERA_X_BOUNDS = [3.0, -3.0]
CAMERA_Y_BOUNDS = [6.5, -6.5]
ZOOM_LIMITS = (1.0, 12.0)
CAMERA_START = ([0, -0.25, -10], 9.6)  # position, orthographic size

UI_LAYER = 5
UNIT_LAYER = 8            # node colliders; the node queries of a drag look at this layer only
NODE_TOUCH_RADIUS = 0.22  # a little wider than the node picture, for fingers
# Colliders nearer the camera win a point query: nodes (z 0), then part pictures, then ground.
PICTURE_Z, GROUND_Z = 0.1, 0.2
GROUND_MARGIN = 30.0      # how far the outer ground reaches past the body's bounds
OUTLINE_TOLERANCE = 0.03  # world units the area outlines may stray from the silhouette

LINE_MATERIALS = {
    "whiteDottedLineMat": {"color": [1, 1, 1, 0.95], "dashLength": 0.16, "gapLength": 0.1},
    "redDottedLineMat": {"color": [1, 0.3, 0.3, 0.95], "dashLength": 0.16, "gapLength": 0.1},
    "redLineMat": {"color": [1, 0.3, 0.3, 1]},
    "blueLineMat": {"color": [0.36, 0.88, 1, 1]},
}
CANVAS_REFERENCE = [1080, 1920]


def amount(x):
    """An amount as the scene stores it: [mantissa, exponent] in normal form."""
    if x <= 0:
        return [0, 0]
    exp = 0
    while x >= 1:
        x /= 10.0
        exp += 1
    return [round(x, 12), exp]


def thresholds():
    return [int(round(FIRST_LEVEL_CELLS * k ** LEVEL_POWER)) for k in range(1, LEVEL_COUNT + 1)]


def rect_center(r):
    x, y, w, h = r
    return [x + w / 2.0, y + h / 2.0]


def pos(p, z=0.0):
    return [round(p[0], 4), round(p[1], 4), z]


def simplify(points, tolerance):
    """Ramer-Douglas-Peucker on an open chain: the chain with fewer corners."""
    if len(points) < 3:
        return list(points)
    (ax, ay), (bx, by) = points[0], points[-1]
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    far, index = -1.0, 0
    for i in range(1, len(points) - 1):
        px, py = points[i]
        d = (abs(dy * px - dx * py + bx * ay - by * ax) / length if length > 0
             else math.hypot(px - ax, py - ay))
        if d > far:
            far, index = d, i
    if far <= tolerance:
        return [points[0], points[-1]]
    return simplify(points[:index + 1], tolerance)[:-1] + simplify(points[index:], tolerance)


def triangulate(polygon):
    """Ear clipping of a simple polygon: convex pieces for colliders that must be convex."""
    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    pts = list(polygon)
    area = sum(cross((0, 0), pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts)))
    if area < 0:
        pts.reverse()
    triangles = []
    while len(pts) > 3:
        for i in range(len(pts)):
            a, b, c = pts[i - 1], pts[i], pts[(i + 1) % len(pts)]
            if cross(a, b, c) <= 1e-12:
                continue
            if any(cross(a, b, p) >= 0 and cross(b, c, p) >= 0 and cross(c, a, p) >= 0
                   for p in pts if p not in (a, b, c)):
                continue
            triangles.append([a, b, c])
            del pts[i]
            break
        else:
            raise ValueError("outline is not a simple polygon")
    triangles.append(pts)
    return triangles


def point_inside(point, polygon):
    x, y = point
    inside = False
    for i in range(len(polygon)):
        (x1, y1), (x2, y2) = polygon[i], polygon[(i + 1) % len(polygon)]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            inside = not inside
    return inside


def locked_display_scale(part):
    """The largest scale, in steps of 0.05 up to 1, at which the locked display (padlock
    over "解锁于等级. " and the level) stays inside the part's outline around its label
    point: small parts would otherwise carry labels over their neighbours."""
    digits = len(str(part["levelToUnlock"]))
    half_width = (1.0 + 0.1 * digits + 0.1) / 2  # world units at scale 1, with a margin
    top, bottom = 0.28, -0.3                      # padlock top, label bottom
    outline = part["outline"]
    cx, cy = part["center"]
    scale = 1.0
    while scale > 0.3:
        xs = [cx + half_width * scale * k for k in (-1, -0.5, 0, 0.5, 1)]
        ys = [cy + top * scale, cy, cy + bottom * scale]
        if all(point_inside((x, y), outline) for x in xs for y in ys):
            break
        scale -= 0.05
    return round(scale, 2)


def part_colliders(part, picture_center):
    """The picture's press area: its outline in the picture's space, in convex pieces."""
    outline = [(x - picture_center[0], y - picture_center[1]) for x, y in part["outline"]]
    outline = simplify(outline + [outline[0]], OUTLINE_TOLERANCE)[:-1]
    return [{"type": "PolygonCollider2D", "isTrigger": True,
             "points": [[round(x, 4), round(y, 4)] for x, y in t]}
            for t in triangulate(outline)]


def ground_areas(layout):
    """Ground inside the body ("InerArea") and around it ("OuterArea"), cut into triangles
    because colliders are convex. The silhouette crosses x = 0 at the top of the head and
    between the legs; its left and right halves each close with a frame far outside the
    body into one outer polygon."""
    silhouette = [tuple(p) for p in layout["silhouette"]]
    split = next(i for i, p in enumerate(silhouette) if i > 0 and abs(p[0]) < 1e-9)
    left = simplify(silhouette[:split + 1], OUTLINE_TOLERANCE)
    right = simplify(silhouette[split:] + [silhouette[0]], OUTLINE_TOLERANCE)
    bx, by, bw, bh = layout["bounds"]
    top, bottom = by + bh + GROUND_MARGIN, by - GROUND_MARGIN
    far_left, far_right = bx - GROUND_MARGIN, bx + bw + GROUND_MARGIN
    inner = left[:-1] + right[:-1]
    outer_left = left + [(0.0, bottom), (far_left, bottom), (far_left, top), (0.0, top)]
    outer_right = right + [(0.0, top), (far_right, top), (far_right, bottom), (0.0, bottom)]

    def area(name, tag, polygons):
        pieces = [t for poly in polygons for t in triangulate(poly)]
        return {"name": name, "tag": tag, "transform": {"position": [0, 0, GROUND_Z]},
                "components": [{"type": "PolygonCollider2D", "isTrigger": True,
                                "points": [[round(x, 4), round(y, 4)] for x, y in t]}
                               for t in pieces]}

    return area("InerArea", "InerArea", [inner]), area("OuterArea", "OuterArea",
                                                        [outer_left, outer_right])


def screen_ui():
    """The play field's screen interface: the price label at the node under a dragging
    finger and the panel the not-enough-nuron pops rise on."""
    label = obj("ConnectionCost", [{"type": "RectTransform", "sizeDelta": [220, 84]},
                                   {"type": "Image", "sprite": "art/ui_panel.svg",
                                    "color": [1, 1, 1, 0.9], "raycastTarget": False}], [
        obj("Cost", [{"type": "RectTransform", "sizeDelta": [200, 70]},
                     {"type": "Text", "fontSize": 44, "wrap": False, "raycastTarget": False}]),
        obj("Cross", [{"type": "RectTransform", "anchoredPosition": [98, 30],
                       "sizeDelta": [48, 48]},
                      {"type": "Image", "sprite": "art/icon_cross.svg", "preserveAspect": True,
                       "raycastTarget": False}], active=False),
    ], scale=[0, 0, 1])
    panel = obj("GamePlayPanel", [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "GamePlayUI",
         "connectionCostUIRef": "/Canvas/GamePlayPanel/ConnectionCost",
         "costText": "/Canvas/GamePlayPanel/ConnectionCost/Cost",
         "cross_ConnectionCost": "/Canvas/GamePlayPanel/ConnectionCost/Cross",
         "gamePlayPanel": "/Canvas/GamePlayPanel",
         "isDisabled": True,
         "notEnoughNuronPre": "scenes/templates/NotEnoughNuron.json"},
    ], [label])
    return [
        {"name": "UIHandler", "components": [{"type": "UIHandler", "canvasRoot": "/Canvas",
                                              "gamePlayUI": "/Canvas/GamePlayPanel"}]},
        {"name": "Canvas", "layer": UI_LAYER,
         "components": [{"type": "Canvas", "referenceResolution": CANVAS_REFERENCE,
                         "matchWidthOrHeight": 0.5}],
         "children": [panel]},
    ]


def growth_data():
    with open(os.path.join(ROOT, "assets", "tables", "growth_import.json"), encoding="utf-8") as f:
        imports = json.load(f)
    return {"type": "OrganDataHandler",
            "organDataList": [{"organType": r["organType"], "data": r["data"]}
                              for r in imports["regions"]]}


def build():
    with open(LAYOUT, encoding="utf-8") as f:
        layout = json.load(f)

    regions = layout["regions"]
    name_of = {r["organType"]: r["name"] for r in regions}

    controllers = []
    region_objects = []
    for region in regions:
        name = region["name"]
        lower = name.lower()
        dna, level, per_unit, node_cost, node_factor, freq, deduct = REGIONS[name]
        base = "/Body/" + name
        part_objects, node_roots = [], []
        # Nodes count from 1 across the whole region, as the network tool numbers them:
        # the growth tables tie the n-th skill of a region to node n.
        next_node_id = 1
        for part in region["parts"]:
            pid = part["uniqueId"]
            picture_center = rect_center(part["pictureRect"])
            label = [part["center"][0] - picture_center[0], part["center"][1] - picture_center[1]]
            part_path = f"{base}/Parts/{pid}"
            part_objects.append({
                "name": str(pid),
                "components": [{
                    "type": "BodyPart",
                    "uniqueId": pid,
                    "partplace": region["organType"],
                    "leveltoUnlockThisPart": part["levelToUnlock"],
                    "nodeRoot": f"{base}/Nodes/{pid}",
                    "lockSprite": f"art/parts/{lower}_{pid}_locked.svg",
                    "readyToUnlockSprite": f"art/parts/{lower}_{pid}_ready.svg",
                    "partImage": f"{part_path}/Picture",
                    "templateRoot": f"{part_path}/Picture/State",
                    "lockedDisplayScale": locked_display_scale(part),
                    "listOfNeighbour": [f"/Body/{name_of[n['organType']]}/Parts/{n['uniqueId']}"
                                        for n in part["neighbours"]],
                }],
                "children": [{
                    "name": "Picture",
                    "tag": "InGameUI",
                    "transform": {"position": pos(picture_center, PICTURE_Z)},
                    "components": [
                        {"type": "SpriteRenderer",
                         "sprite": f"art/parts/{lower}_{pid}_locked.svg",
                         "sortingOrder": PART_SORT},
                        {"type": "Button"},
                    ] + part_colliders(part, picture_center),
                    "children": [{"name": "State", "transform": {"position": pos(label)}}],
                }],
            })
            nodes = []
            for p in part["nodes"]:
                nodes.append({
                    "name": str(next_node_id),
                    "tag": "Unit",
                    "layer": UNIT_LAYER,
                    "transform": {"position": pos(p)},
                    "components": [
                        {"type": "CircleCollider2D", "isTrigger": True,
                         "radius": NODE_TOUCH_RADIUS},
                        {"type": "Node", "uniqueId": next_node_id, "nodePlace": region["organType"]},
                        {"type": "SpriteRenderer", "sprite": "art/node_level0.svg",
                         "size": [NODE_SIZE, NODE_SIZE], "sortingOrder": NODE_SORT},
                    ],
                })
                next_node_id += 1
            node_roots.append({"name": str(pid), "children": nodes})

        controllers.append({"organType": region["organType"], "controller": base})
        region_objects.append({
            "name": name,
            "components": [{
                "type": CONTROLLER_TYPES[name],
                "organType": region["organType"],
                "organUnlockCost_DNA": dna,
                "levelNumberToUnlock": level,
                "allpartsInfo": [f"{base}/Parts/{p['uniqueId']}" for p in region["parts"]],
                "connectionCostPerUnit": per_unit,
                "node_firstUpgradeCost": amount(node_cost),
                "node_upgradeCostMultiplier": node_factor,
                "cellFrequency": freq,
                "deductionFactor": deduct,
                "nodeBaseData": {
                    "timeToTravel": SPEED_UPGRADE["baseUpgradeValue"],
                    "cellFrequency": freq,
                    "nodeBaseUpgradeCost": amount(node_cost),
                    "nodeUpgradeMultiPlier": node_factor,
                },
                "lockUnlockUIRoot": f"{base}/Parts",
                "nodeMainRoot": f"{base}/Nodes",
                "lockedLayer": f"{base}/Locked",
                "templateRoot": f"{base}/LockedDisplay",
                "nodeCommonUpgradeLevelPP": f"{name}NodeUpgradeLevel",
            }, {
                # The designer's numbering tool (velmora_designer network ...).
                "type": "NodeEditor",
                "bodyPartRoot": f"{base}/Parts",
                "bodyPartRootForMask": f"{base}/Parts",
            }],
            "children": [
                {"name": "Parts", "children": part_objects},
                {"name": "Nodes", "children": node_roots},
                {"name": "Locked", "active": False,
                 "transform": {"position": pos(rect_center(region["pictureRect"]))},
                 "components": [{"type": "SpriteRenderer",
                                 "sprite": f"art/regions/{lower}_locked.svg",
                                 "sortingOrder": PART_SORT + 1}]},
                {"name": "LockedDisplay",
                 "transform": {"position": pos(region["center"])}},
            ],
        })

    white = [1, 1, 1, 1]
    inner_area, outer_area = ground_areas(layout)
    scene = {
        "name": "GamePlay",
        "objects": [
            # First: its launch check may wipe the store before anything reads it.
            {"name": "TutorialPrefs", "components": [{"type": "TutorialPrefs"}]},
            # Before the regions: it names their parts and says which pay DNA.
            {"name": "OrganDataHandler", "components": [growth_data()]},
            {"name": "GameManager", "components": [
                {"type": "GameManager", "gameState": 0, "listOfController": controllers,
                 "lockUnlockDataHandler": "/GameManager"},
                {"type": "LockUnlockDataHandler",
                 "baseUnlockCost": [{"organType": 1,
                                     "firstPartUnlockCost": amount(FIRST_PART_UNLOCK_COST),
                                     "multiplier": PART_UNLOCK_MULTIPLIER}],
                 "listOfNumberOfCellTolevelUp": thresholds(),
                 "speedUpgradeInfo": SPEED_UPGRADE,
                 "earningUpgradeInfo": EARNING_UPGRADE},
                {"type": "GameCurrencyHandler"},
            ]},
            {"name": "EventHandler", "components": [{"type": "EventHandler"}]},
            {"name": "BodyPartResources",
             "components": [{
                 "type": "BodyPartResources",
                 "cellParent": "/BodyPartResources/Cells",
                 "lockColor": white,
                 "readyToUnlockColor": white,
                 "enabledColor": [1, 1, 1, 1],
                 "disabledColor": [0.55, 0.58, 0.66, 1],
                 "orgenLockedUITemplate": "scenes/templates/OrganLocked.json",
                 "nuronFromNodeTemplate": "scenes/templates/NuronPop.json",
                 "lockImagesTemplate": "scenes/templates/LockedPart.json",
                 "readyToUnlockTemplate": "scenes/templates/ReadyPart.json",
                 "sprites_nodeImage": ["art/node_level0.svg", "art/node_level1.svg",
                                       "art/node_level2.svg"],
                 "colors_nodeImage": [white, white, white],
             }],
             "children": [{"name": "Cells"}]},
            {"name": "Main Camera", "tag": "MainCamera",
             "transform": {"position": CAMERA_START[0]},
             "components": [{"type": "Camera", "orthographicSize": CAMERA_START[1],
                             "backgroundColor": [0.03, 0.05, 0.12, 1]}]},
            {"name": "PanZoom",
             "components": [{"type": "PanZoom", "mainCamera": "/Main Camera",
                             "zoomOutMin": ZOOM_LIMITS[0], "zoomOutMax": ZOOM_LIMITS[1],
                             "minMaxXValue": CAMERA_X_BOUNDS,
                             "minMaxYValue": CAMERA_Y_BOUNDS,
                             "viewTop": "/Canvas/TopHUD", "viewBottom": "/Canvas/Facts/Box",
                             "designViewBand": scene_hud.free_band()}]},
            {"name": "LineManager",
             "components": [dict({"type": "LineManager",
                                  "linePF": "scenes/templates/DraggedLine.json"},
                                 **LINE_MATERIALS)]},
            {"name": "InputManager",
             "components": [{"type": "InputManager", "panZoom": "/PanZoom"}]},
            {"name": "NodeHandller",
             "components": [{"type": "NodeHandller", "layerMask": 1 << UNIT_LAYER,
                             "connectionLineTemplate": "scenes/templates/ConnectionLine.json",
                             "completedLineTemplate": "scenes/templates/CompletedLine.json",
                             "cellTemplate": "scenes/templates/Cell.json"}]},
            # Its reports come before those of the parts and the outer ground, so touching
            # forbidden ground outranks it within a physics step.
            inner_area,
            {"name": "Body",
             "components": [{"type": "SpriteRenderer", "sprite": "art/body_outline.svg",
                             "sortingOrder": 0}],
             "children": region_objects},
            outer_area,
        ] + screen_ui() + debug_objects(UI_LAYER, CANVAS_REFERENCE),
    }
    return scene


def main():
    scene = __import__("scene_effects").add_effects(
        scene_growth.add_growth(scene_hud.add_hud(build())))
    __import__("scene_audio").add(scene)  # sound sources, listener, settings panel
    __import__("scene_tutorial").add(scene)  # the first-time tutorial and its hints
    add_version_label(scene, UI_LAYER)
    write_json(OUT, scene)
    body = next(o for o in scene["objects"] if o["name"] == "Body")
    parts = sum(len(r["components"][0]["allpartsInfo"]) for r in body["children"])
    print(f"wrote {os.path.relpath(OUT, ROOT)}: {parts} parts, levels {thresholds()[:5]}...")


if __name__ == "__main__":
    sys.exit(main())
