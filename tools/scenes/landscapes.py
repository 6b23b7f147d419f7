# The level's three landscapes, one root object each, chosen by the level number when the level loads
# (LandscapeChooser): what differs between them lives here; what every level needs (end points,
# boulders, bird destinations, the player) stays in level.py and stands on whichever ground is awake;
# the lookout, which needs dry level ground, stands where each landscape has some.
import random

PROPS_SOLID = 90  # Trunks and rocks with colliders and navigation obstacles, per landscape.

def terrain_data(folder):
    return {"resolution": 257, "size": [512, 48, 512], "heightFile": folder + "/height.r16", "alphamap": folder + "/splat.png"}

# Sway per metre of height: grass and reeds bend, trees stir at the crown, stone stays put.
WIND = {"plants/grass": 0.06, "plants/reeds": 0.04, "plants/fern": 0.04, "bush": 0.02, "shrub": 0.02,
        "pine": 0.008, "tree": 0.008}

# Metres around the eye kept clear of small plants: a blade at the lens would fill the screen.
NEAR_CLEAR = {"plants/grass": 2.0, "plants/fern": 2.6, "plants/reeds": 1.5}

# Low cover that may grow up to a standing player's feet; everything else keeps its leaves and roots
# STAND_CLEAR metres off the places where a player stands at the start of a level.
GROUND_COVER = ("plants/grass", "plants/fern", "plants/pebbles")
STAND_CLEAR = 2.0
# Metres from the foot to the farthest leaf, bough or root of each tall model at scale 1, as assetgen builds it.
REACH = {"pine": 3.0, "tree": 2.8, "swamp_tree": 5.5, "dead_tree": 1.5, "bush": 1.0, "shrub_dry": 0.9,
         "cactus": 0.95, "rock": 2.1, "reeds": 0.3}
PROP_SCALE = (0.8, 1.5)

def _reach(model):
    return REACH[model.split("/")[-1].rstrip("0123456789")]

def _material(name, model=""):
    # Vertex-lit: far cheaper per pixel on software GL, and the facets still read.
    m = {"name": name, "vertexColors": True, "vertexLighting": True}
    wind = next((w for k, w in WIND.items() if k in model), 0)
    if wind:
        m["wind"] = wind
    return [m]

def _kind(model, material, count, scale, draw, height=(-1e9, 1e9), slope=30, sink=0.1, far=None, shadow=0):
    extra = {"blobShadow": shadow} if shadow else {}
    if any(k in model for k in NEAR_CLEAR):
        extra["nearDistance"] = NEAR_CLEAR[next(k for k in NEAR_CLEAR if k in model)]
    if far:
        # Past `far[1]` metres the kind is drawn as its stand-in of a tenth of the faces.
        extra.update({"farMesh": "models/plants/%s.gltf" % far[0], "farMaterials": _material(material, model), "farDistance": far[1]})
    return dict({"mesh": "models/%s.gltf" % model, "materials": _material(material, model), "count": count,
            "minScale": scale[0], "maxScale": scale[1], "minHeight": height[0], "maxHeight": height[1],
            "maxSlope": slope, "drawDistance": draw, "sink": sink}, **extra)

VALLEY = {
    "name": "Valley", "folder": "terrain", "seed": 11,
    "settings": {"skyTopColor": [0.32, 0.52, 0.78, 1], "skyHorizonColor": [0.76, 0.84, 0.88, 1], "groundColor": [0.76, 0.84, 0.88, 1],
                 "ambientSkyColor": [0.46, 0.52, 0.6, 1], "ambientGroundColor": [0.3, 0.27, 0.22, 1],
                 "fog": True, "fogMode": "linear", "fogColor": [0.72, 0.8, 0.84, 1], "fogStartDistance": 60, "fogEndDistance": 320, "sunSize": 1.4, "cloudCover": 0.45, "cloudDrift": 0.04},
    "sun": {"rotation": [48, -30, 0], "color": [1, 0.95, 0.84, 1], "intensity": 0.95},
    "solid": [("pine1", "Bark"), ("pine2", "Bark"), ("pine3", "Bark"), ("tree1", "Bark"), ("tree2", "Bark"), ("rock2", "Stone")],
    "soft": ["bush1", "bush2"],
    "water": None, "ponds": [],
    "lookout": (262, 262),
    "vegetation": [
        _kind("plants/grass_green", "Leaves", 40000, (0.9, 1.6), 32),
        _kind("plants/fern", "Leaves", 3000, (0.8, 1.3), 45, slope=35),
        _kind("props/bush1", "Leaves", 1500, (0.7, 1.3), 70, shadow=1.0),
        _kind("props/bush2", "Leaves", 1500, (0.7, 1.3), 70, shadow=1.0),
        _kind("plants/pebbles", "Stone", 3000, (0.8, 1.6), 35, slope=45),
        _kind("props/pine1", "Bark", 500, (0.8, 1.3), 210, height=(15, 48), slope=35, sink=0.3, far=("pine_far", 55), shadow=2.2),
        _kind("props/pine2", "Bark", 500, (0.8, 1.3), 210, height=(15, 48), slope=35, sink=0.3, far=("pine_far", 55), shadow=2.2),
        _kind("props/pine3", "Bark", 500, (0.8, 1.3), 210, height=(15, 48), slope=35, sink=0.3, far=("pine_far", 55), shadow=2.2),
        _kind("props/tree1", "Bark", 300, (0.8, 1.3), 180, height=(12, 30), sink=0.3, far=("tree_far", 45), shadow=2.0),
        _kind("props/tree2", "Bark", 300, (0.8, 1.3), 180, height=(12, 30), sink=0.3, far=("tree_far", 45))],
    "ambience": "sounds/ambience/valley.wav",
}

CANYON = {
    "name": "Canyon", "folder": "terrain/canyon", "seed": 23,
    "settings": {"skyTopColor": [0.2, 0.22, 0.45, 1], "skyHorizonColor": [0.95, 0.62, 0.38, 1], "groundColor": [0.7, 0.5, 0.4, 1],
                 "ambientSkyColor": [0.5, 0.42, 0.48, 1], "ambientGroundColor": [0.36, 0.24, 0.18, 1],
                 "fog": True, "fogMode": "linear", "fogColor": [0.8, 0.56, 0.42, 1], "fogStartDistance": 70, "fogEndDistance": 340, "sunSize": 2.2, "cloudCover": 0.3, "cloudDrift": 0.03},
    "sun": {"rotation": [16, -35, 0], "color": [1, 0.66, 0.4, 1], "intensity": 1.0},
    "solid": [("rock1", "Stone"), ("rock2", "Stone"), ("rock3", "Stone"), ("plants/cactus", "Bark"), ("plants/dead_tree", "Bark")],
    "soft": [],
    # The waterhole where the dry wash bends (TerrainGenerator's canyon), its surface at 4.5 m.
    "water": 4.5, "ponds": [(272, 250, 30)],
    # The lookout on the flat north of the waterhole, clear of the wash and the raider's way.
    "lookout": (278, 302),
    "vegetation": [
        _kind("plants/grass_dry", "Leaves", 25000, (0.9, 1.6), 32),
        _kind("plants/shrub_dry", "Leaves", 2500, (0.8, 1.4), 60, height=(5, 48), shadow=0.7),
        _kind("plants/pebbles", "Stone", 4000, (1.0, 2.0), 30, slope=50),
        _kind("plants/cactus", "Bark", 500, (0.6, 1.2), 150, height=(6, 48), sink=0.2, shadow=0.7),
        _kind("plants/dead_tree", "Bark", 250, (0.8, 1.3), 150, height=(6, 48), sink=0.3, shadow=0.8),
        _kind("props/rock1", "Stone", 500, (0.6, 1.6), 110, slope=60, sink=0.3, shadow=1.2),
        _kind("props/rock3", "Stone", 500, (0.6, 1.6), 110, slope=60, sink=0.3, shadow=1.2),
        _kind("plants/reeds", "Leaves", 400, (0.8, 1.2), 80, height=(4.3, 5.2), slope=40)],
    "ambience": "sounds/ambience/canyon.wav",
}

SWAMP = {
    "name": "Swamp", "folder": "terrain/swamp", "seed": 37,
    "settings": {"skyTopColor": [0.42, 0.48, 0.46, 1], "skyHorizonColor": [0.66, 0.7, 0.64, 1], "groundColor": [0.6, 0.65, 0.6, 1],
                 "ambientSkyColor": [0.46, 0.52, 0.5, 1], "ambientGroundColor": [0.26, 0.27, 0.2, 1],
                 "fog": True, "fogMode": "linear", "fogColor": [0.6, 0.65, 0.6, 1], "fogStartDistance": 15, "fogEndDistance": 170, "sunSize": 1.0, "cloudCover": 0.7, "cloudDrift": 0.02},
    "sun": {"rotation": [40, -20, 0], "color": [0.78, 0.8, 0.7, 1], "intensity": 0.8},
    "solid": [("plants/swamp_tree1", "Bark"), ("plants/swamp_tree2", "Bark"), ("plants/dead_tree", "Bark"), ("rock2", "Stone")],
    "soft": ["bush1", "bush2"],
    # The ponds of TerrainGenerator's swamp, their surface at 3 m.
    "water": 3.0, "ponds": [(160, 150, 26), (345, 118, 22), (370, 340, 28), (170, 360, 24), (262, 248, 18), (420, 200, 16)],
    # The lookout on dry ground north of the middle pond.
    "lookout": (270, 292),
    "vegetation": [
        _kind("plants/grass_moss", "Leaves", 35000, (0.9, 1.6), 30, height=(3.2, 48)),
        _kind("plants/fern", "Leaves", 5000, (0.9, 1.5), 35, height=(3.2, 48), slope=35),
        _kind("plants/reeds", "Leaves", 4000, (0.8, 1.3), 60, height=(2.5, 3.6), slope=40),
        _kind("props/bush1", "Leaves", 1500, (0.8, 1.4), 60, height=(3.2, 48), shadow=1.0),
        _kind("plants/swamp_tree1", "Bark", 450, (0.8, 1.3), 120, height=(3.4, 48), slope=35, sink=0.3, far=("swamp_tree_far", 40), shadow=2.4),
        _kind("plants/swamp_tree2", "Bark", 450, (0.8, 1.3), 120, height=(3.4, 48), slope=35, sink=0.3, far=("swamp_tree_far", 40), shadow=2.4),
        _kind("plants/dead_tree", "Bark", 250, (0.8, 1.3), 120, height=(3.2, 48), sink=0.3)],
    "ambience": "sounds/ambience/swamp.wav",
}

ALL = [VALLEY, CANYON, SWAMP]

def _clear(x, z, keep_clear):
    return all((x - cx) ** 2 + (z - cz) ** 2 >= r * r for cx, cz, r in keep_clear)

def _props(desc, keep_clear):
    rnd = random.Random(desc["seed"])
    out = []
    kinds = desc["solid"] + [(s, "Leaves") for s in desc["soft"]]
    while len(out) < PROPS_SOLID + 20 * len(desc["soft"]):
        x = rnd.uniform(30, 482); z = rnd.uniform(30, 482)
        model, material = kinds[len(out) % len(kinds)]
        s = round(rnd.uniform(*PROP_SCALE), 2); yaw = round(rnd.uniform(0, 360))
        if not _clear(x, z, keep_clear):
            continue
        path = "models/%s.gltf" % (model if "/" in model else "props/" + model)
        placed = {"name": "Prop%d" % (len(out) + 1),
                  "transform": {"position": [round(x, 1), 0, round(z, 1)], "rotation": [0, yaw, 0], "scale": [s, s, s]}}
        if material == "Leaves":
            # Bushes stay soft: the player and the creatures push through them.
            placed.update({"template": path, "components": [{"type": "PlaceOnTerrain"}]})
        else:
            # Trunks and rocks stop shots, the player and the creatures; the collider sits beside the
            # model's renderer, so a shot finds its bark or stone.
            solid = ({"type": "BoxCollider", "center": [0, 0.4, 0], "size": [1.4, 0.8, 1.1]} if material == "Stone" else
                     {"type": "CapsuleCollider", "center": [0, 2, 0], "radius": 0.35, "height": 4})
            placed["components"] = [{"type": "PlaceOnTerrain"},
                                    {"type": "MeshRenderer", "mesh": path, "materials": [{"name": material, "vertexColors": True}]},
                                    solid, {"type": "NavMeshSource"}]
        out.append(placed)
    return out

def _water(desc):
    out = []
    for i, (x, z, r) in enumerate(desc["ponds"]):
        # Opaque and unlit: the sky's horizon tone over a deep one reads as a reflection at no cost per pixel.
        top = desc["settings"]["skyHorizonColor"]
        tone = [round(0.55 * c + 0.45 * d, 3) for c, d in zip(top[:3], [0.1, 0.2, 0.22])] + [1]
        out.append({"name": "Water%d" % (i + 1), "transform": {"position": [x, desc["water"], z]},
                    "components": [{"type": "MeshRenderer", "mesh": {"primitive": "plane", "size": round(2.2 * r), "cells": 2},
                                    "materials": [{"name": "Water", "color": tone, "lit": False}]}]})
    return out

def _stand_clearing(desc):
    """Metres kept bare of tall plants and props around a place where a player stands."""
    models = [k["mesh"][len("models/"):-len(".gltf")] for k in desc["vegetation"]]
    widest = [_reach(m) * k["maxScale"] for m, k in zip(models, desc["vegetation"]) if not m.startswith(GROUND_COVER)]
    widest += [_reach(m) * PROP_SCALE[1] for m, _ in desc["solid"]] + [_reach(m) * PROP_SCALE[1] for m in desc["soft"]]
    return STAND_CLEAR + max(widest)

def landscape(desc, keep_clear, stands, own):
    """The inactive root of one landscape; `keep_clear` is (x, z, radius) ground the level needs bare,
    `stands` the (x, z) places a player starts on, `own(desc)` the objects that stand on this landscape
    alone with the (x, z, radius) ground they keep bare."""
    folder = desc["folder"]
    layers = [{"name": n, "texture": "%s/%s.png" % (folder, n), "tileSize": 8} for n in ["grass", "dirt", "rock", "sand"]]
    ponds = [(x, z, r * 1.05) for x, z, r in desc["ponds"]]
    objects, bare = own(desc)
    keep_clear = keep_clear + bare
    stand = _stand_clearing(desc)
    tall_clear = keep_clear + [(x, z, stand) for x, z in stands]
    cover = [k for k in desc["vegetation"] if k["mesh"][len("models/"):].startswith(GROUND_COVER)]
    tall = [k for k in desc["vegetation"] if k not in cover]
    # Two growths: the low cover keeps to the level's bare ground, the tall plants also to wide rings
    # round the starts.
    vegetation = [{"type": "Vegetation", "seed": seed, "chunkSize": 32, "margin": 6,
                   "clearings": [[x, z, round(r, 1)] for x, z, r in clear], "kinds": kinds}
                  for seed, clear, kinds in [(desc["seed"], keep_clear, cover), (desc["seed"] + 1, tall_clear, tall)]]
    nav = {"type": "NavMeshSurface"}
    if desc["water"] is not None:
        nav["settings"] = {"waterLevel": desc["water"]}
    children = [
        {"name": "RenderSettings", "components": [dict({"type": "RenderSettings"}, **desc["settings"])]},
        {"name": "Sun", "transform": {"rotation": desc["sun"]["rotation"]},
         "components": [{"type": "Light", "lightType": "directional", "color": desc["sun"]["color"], "intensity": desc["sun"]["intensity"]}]},
        {"name": "Terrain", "layer": "Terrain", "components": [
            {"type": "Terrain", "terrainData": terrain_data(folder), "layers": layers},
            {"type": "TerrainCollider", "terrainData": terrain_data(folder)}] + vegetation},
        {"name": "Ambience", "components": [{"type": "AudioSource", "clip": desc["ambience"], "loop": True, "playOnAwake": True,
                                             "spatialBlend": 0, "volume": 0.5, "outputAudioMixerGroup": "SFX"}]},
    ] + _water(desc) + _props(desc, tall_clear + ponds) + objects + [{"name": "Navigation", "components": [nav]}]
    return {"name": desc["name"], "active": False, "children": children}

def all_landscapes(keep_clear, stands, own):
    return [landscape(d, keep_clear, stands, own) for d in ALL]
