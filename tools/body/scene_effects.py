"""The game scene's effects: the particle handler on the canvas with its two burst
templates (the upgrade burst and the DNA burst), and the pump the growth panel hands its
claim button to. Called by make_gameplay_scene.py; writes the burst templates it names.

Standard library only; the output is stable.
"""
import os

from scene_files import ROOT, write_json

UI_LAYER = 5

# Canvas units (the reference resolution is 1080 × 1920). Both bursts fly up and out and
# fall back a little; the DNA one throws fewer, bigger icons.
BURSTS = {
    "UpgradeBurst": {"sprite": "art/cell_burst.svg", "burstCount": 28, "startSize": 56,
                     "minSpeed": 260, "maxSpeed": 620, "minLifetime": 0.5,
                     "maxLifetime": 0.9, "gravity": -700, "spreadDegrees": 360,
                     "color": [0.75, 1, 1, 1]},
    "DnaBurst": {"sprite": "art/icon_dna.svg", "burstCount": 14, "startSize": 64,
                 "minSpeed": 220, "maxSpeed": 520, "minLifetime": 0.8,
                 "maxLifetime": 1.4, "gravity": -600, "spreadDegrees": 150,
                 "color": [1, 1, 1, 1]},
}


def burst_template(name, system):
    carrier = "/%s/Particles" % name
    return {"name": name, "objects": [{
        "name": name, "layer": UI_LAYER,
        "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0]},
            {"type": "ParticleCollection", "particleObject": carrier,
             "partiSystem": carrier}],
        "children": [{
            "name": "Particles", "layer": UI_LAYER, "active": False,
            "components": [{"type": "RectTransform", "sizeDelta": [0, 0]},
                           dict({"type": "ParticleSystem"}, **system)]}],
    }]}


def template_path(name):
    return "scenes/templates/%s.json" % name


def write_templates():
    for name, system in BURSTS.items():
        write_json(os.path.join(ROOT, "assets", template_path(name)),
                   burst_template(name, system), indent=2)


def add_effects(scene):
    """Adds the effect objects to `scene` (the dict make_gameplay_scene.py builds) and
    writes the templates they use. Returns the scene."""
    write_templates()
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    # Last under the canvas, so bursts show over every panel.
    canvas.setdefault("children", []).append({
        "name": "ParticleHandler", "layer": UI_LAYER,
        "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0]},
            {"type": "ParticleHandler",
             "particleObjectPre": template_path("UpgradeBurst"),
             "dna_particleObjectPre": template_path("DnaBurst")}]})
    scene["objects"].append({"name": "ContinuosPump",
                             "components": [{"type": "ContinuosPump", "isScaleUp": True}]})
    return scene
