# Writes assets/scenes/level.json, the level scene: run it after changing the layout here.
import json
import os
def rt(anchor, pos, size, pivot=None):
    d = {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos, "sizeDelta": size}
    if pivot: d["pivot"] = pivot
    return d
def label(name, text, anchor, pos, size, fs=44, align=4, bold=True, color=[1,1,1,1]):
    return {"name": name, "components": [rt(anchor, pos, size), {"type": "Text", "text": text, "fontSize": fs, "alignment": align, "bold": bold, "color": color, "wrap": False}]}
def button(name, text, anchor, pos, size, calls, extra=None, active=True, fs=40):
    comps = [rt(anchor, pos, size), {"type": "Image", "sprite": "sprites/ui/button.png"}, {"type": "Button", "onClick": calls}]
    if extra: comps += extra
    o = {"name": name, "components": comps,
         "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0,0], "anchorMax": [1,1], "sizeDelta": [0,0]},
                                                        {"type": "Text", "text": text, "fontSize": fs, "alignment": 4, "bold": True, "raycastTarget": False}]}]}
    if not active: o["active"] = False
    return o
def gm(method): return {"target": "GameManager", "method": method}
def rack(method): return {"target": "Player/Main Camera/Weapon Camera/Weapons", "method": method}
def panel(name, title, children, color=[0.08,0.1,0.14,0.85], lead=None):
    # `lead` comes before the title: the level controller finds the success panel's NEXT as its first grandchild.
    return {"name": name, "active": False,
            "components": [rt([0.5,0.5], [0,0], [900, 620]), {"type": "Image", "sprite": "sprites/ui/panel.png", "color": color}],
            "children": (lead or []) + [label("Title", title, [0.5,0.5], [0, 220], [860, 110], fs=72)] + children}

import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import landscapes

objs = []
ends = [(70,70),(256,60),(440,80),(60,256),(450,250),(80,440),(256,450),(430,430)]
for i,(x,z) in enumerate(ends):
    objs.append({"name": "End%d" % (i+1), "tag": "end", "transform": {"position": [x, 0, z]},
                 "components": [{"type": "PlaceOnTerrain"},
                                {"type": "BoxCollider", "isTrigger": True, "size": [3, 4, 3]}]})
# Birds fly straight between these, so each sits 10 to 20 units above the ground under it.
bird_dests = [(120,130,12),(256,150,16),(390,120,14),(150,270,18),(360,260,11),(110,390,15),(260,380,20),(400,400,13)]
for i,(x,z,h) in enumerate(bird_dests):
    objs.append({"name": "BirdDest%d" % (i+1), "tag": "BirdDest", "transform": {"position": [x, 0, z]},
                 "components": [{"type": "PlaceOnTerrain", "heightOffset": h}]})
stops = [(180,200,"rock1"),(330,170,"rock2"),(250,330,"rock3")]
for i,(x,z,m) in enumerate(stops):
    objs.append({"name": "Boulder%d" % (i+1), "tag": "STOP", "transform": {"position": [x, 0, z], "scale": [3, 3, 3]},
                 "components": [{"type": "PlaceOnTerrain"},
                                {"type": "MeshRenderer", "mesh": "models/props/%s.gltf" % m,
                                 "materials": [{"name": "Stone", "vertexColors": True}]},
                                {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1.6, 1.2, 1.6]},
                                {"type": "NavMeshSource"}]})
def lookout_tower(x, z):
    """A 4 m lookout on four posts: a planked floor on top, a wall on the south side with a ladder up it."""
    def part(name, pos, size, mat, color, solid=True, nav=False):
        comps = [{"type": "MeshRenderer", "mesh": {"primitive": "cube"}, "materials": [{"name": mat, "color": color}]}]
        if solid: comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
        if nav: comps.append({"type": "NavMeshSource"})
        return {"name": name, "transform": {"position": pos, "scale": size}, "components": comps}
    wood = [0.55, 0.38, 0.22, 1]; dark = [0.4, 0.27, 0.16, 1]
    kids = [part("Post%d" % (i+1), [px, 2.1, pz], [0.3, 4.2, 0.3], "Bark", dark, nav=True)
            for i,(px,pz) in enumerate([(-1.85,-1.85),(1.85,-1.85),(-1.85,1.85),(1.85,1.85)])]
    # The floor stops at the back of the ladder wall: a climber pressed to the wall rises past its
    # edge instead of knocking a head on it, and steps off the top onto it.
    kids.append(part("Floor", [0, 4.1, 0.1], [4.2, 0.2, 4.0], "Planks", wood))
    kids.append(part("Wall", [0, 2, -1.95], [3.4, 4, 0.12], "Planks", wood, nav=True))
    for side in (-1, 1):
        kids.append(part("Rail%s" % ("W" if side < 0 else "E"), [side * 2.05, 4.7, 0], [0.08, 0.08, 4.2], "Bark", dark))
        kids.append(part("Rail%s" % ("N" if side > 0 else "S"), [0, 4.7, side * 2.05], [4.2, 0.08, 0.08], "Bark", dark,
                         solid=False))
    ladder = [part("Stile%d" % i, [sx, 2.2, -2.1], [0.07, 4.6, 0.07], "Bark", dark, solid=False) for i,sx in enumerate((-0.35, 0.35))]
    ladder += [part("Rung%d" % r, [0, 0.35 + 0.4 * r, -2.1], [0.7, 0.05, 0.05], "Bark", dark, solid=False) for r in range(11)]
    kids += ladder
    # The climbing volume in front of the ladder: its up axis is the way up. Off the default layer,
    # so shots and the aim pass through it.
    kids.append({"name": "Ladder", "layer": 2, "transform": {"position": [0, 2.6, -2.45]},
                 "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.0, 5.2, 0.7]},
                                {"type": "Ladder", "footstepSounds": ["sounds/player/ladder_1.wav", "sounds/player/ladder_2.wav"]}]})
    return {"name": "LookoutTower", "transform": {"position": [x, 0, z]},
            "components": [{"type": "PlaceOnTerrain", "heightOffset": -0.1}], "children": kids}
def lookout(x, z):
    """The lookout with what waits at its foot, and the ground it keeps bare."""
    # A shotgun left at the foot of the ladder: a new hunter takes it, one who owns it takes its shells.
    # Slot 4 keeps the shotgun whatever gun the shop put in hand, but for the shotgun itself, which then
    # sits in slot 0 and leaves slot 4 to an owned weapon: the pickup gives shells either way.
    # A jump from the lookout hurts; a first-aid case waits by its east posts.
    kit = {"template": "templates/pickups/health.json", "name": "MedkitAtTheTower",
           "transform": {"position": [round(x + 3.2, 1), 0, round(z - 3.2, 1)], "rotation": [0, -20, 0]}}
    gun = {"template": "templates/pickups/shotgun.json", "name": "ShotgunAtTheTower",
           "transform": {"position": [round(x - 1.4, 1), 0, round(z - 3.4, 1)], "rotation": [0, 70, 0]},
           "components": [{"type": "PlaceOnTerrain", "heightOffset": 0.02}]}
    return [lookout_tower(x, z), kit, gun], [(x, z, 10)]  # and its ladder

# The ground, sky, sun, trees, water, navigation and lookout of each landscape; the end points, their
# player starts and the boulders are kept bare on all of them, and no tree stands near a start.
keep_clear = [(x, z, 9) for x, z in ends] + [(x, z + 10, 5) for x, z in ends] + [(x, z, 5) for x, z, _ in stops]
stands = ends + [(x, z + 10) for x, z in ends]
objs += landscapes.all_landscapes(keep_clear, stands, lambda desc: lookout(*desc["lookout"]))

def footsteps():
    """Step, jump and landing clips by the surface kind under the player (ground, rock, wood; dirt otherwise)."""
    def kind(name, index, steps, land="sounds/player/land.wav"):
        return {"name": name, "index": index, "jumpingSFX": "sounds/player/jump.wav", "landingSFX": land,
                "footstepSounds": ["sounds/player/step_%s_%d.wav" % (steps, v) for v in (1, 2)]}
    return {"type": "FootstepSFXManager", "generic": kind("Dirt", -1, "dirt"),
            "surfaces": [kind("Grass", 0, "grass"), kind("Rock", 1, "rock"),
                         kind("Wood", 3, "wood", "sounds/player/land_wood.wav")]}

objs.append({"name": "Player", "tag": "Player", "layer": "Player", "transform": {"position": [256, 30, 256]},
  "components": [
    {"type": "CharacterController", "center": [0, 1, 0], "radius": 0.4, "height": 2, "stepOffset": 0.4, "slopeLimit": 50},
    {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0},
    {"type": "PlayerCharacter", "maxHealth": 100, "currentHealth": 100, "damageToPain": 15, "percentToPain": 10, "deathLayer": 2,
     "deathSound": "sounds/player/death.wav", "painSounds": ["sounds/player/pain_1.wav", "sounds/player/pain_2.wav"]},
    {"type": "FirstPersonController", "walkSpeed": 4.25, "runSpeed": 8.75, "jumpForce": 5, "cameraOffset": [0, -0.4, 0],
     "fallingDistanceToDamage": 3, "fallingDamageMultiplier": 3.5},
    footsteps(),
    {"type": "RadarSystem_New", "PositionAlignment": 1, "MapRotation": True, "EnemyTag": ["Enemy"],
     "Navtexture": ["sprites/radar/blip_enemy.png"], "NavBG": "sprites/radar/background.png",
     "NavCompass": "sprites/radar/compass.png", "RadarScanner": "sprites/radar/scanner.png"}],
  "children": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, 0]},
     "components": [
       # The world without the gun in hand; the weapon camera over it draws only the gun.
       {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 600, "cullingMask": ~(1 << 10)},
       {"type": "AudioListener"}, {"type": "AudioSource", "playOnAwake": False},
       {"type": "PlayerCamera", "hitMask": 1, "m_secondCamera": {"ref": "./Weapon Camera"}},
       {"type": "CameraHeadBob"}],
     "children": [{"name": "Weapon Camera", "components": [{"type": "Camera", "fieldOfView": 62, "nearClipPlane": 0.01,
        "farClipPlane": 10, "depth": 1, "clearFlags": 2, "cullingMask": 1 << 10}], "children": [
        # Lights the gun and the hands from the left; too short to reach the ground.
        {"name": "Hands Light", "transform": {"position": [-0.3, 0.12, 0.4]}, "components": [
          {"type": "Light", "lightType": "point", "color": [1, 0.95, 0.88, 1], "intensity": 0.7, "range": 1.5}]},
        {"name": "Weapons", "transform": {"position": [0.16, -0.235, 0.38]}, "components": [
          {"type": "AudioSource", "playOnAwake": False},
          {"type": "WeaponsManager", "maxWeapons": 5,
           "switchWeapon": "sounds/weapons/weapon_switch.wav", "switchShootingMode": "sounds/weapons/firemode_switch.wav",
           "switchProjectile": "sounds/weapons/firemode_switch.wav",
           # A dropped gun falls as its pickup, to be taken again with the use action.
           "weapons": [{"available": True, "type": 0, "weapon": {"ref": "./" + n},
                        "dropout": {"template": "templates/pickups/%s.json" % w}}
                       for n, w in [("Crowbar0", "knife"), ("Pistol1", "pistol"), ("Corossbow6", "crossbow"),
                                    ("AssaultRifle2", "assault_rifle"), ("Shotgun3", "shotgun")]]}],
         "children": [{"template": "templates/weapons/%s.json" % w}
                      for w in ["knife", "pistol", "crossbow", "assault_rifle", "shotgun"]]}]}]},
    # The hunter's legs, seen when looking down; on the default layer, so the weapon camera leaves it out.
    {"template": "models/player/body.gltf", "name": "Body", "components": [{"type": "BodyAnimation"}]},
    {"name": "Trophy", "active": False, "transform": {"position": [0, 2.6, 0], "scale": [0.3, 0.3, 0.3]},
     "components": [{"type": "MeshRenderer", "mesh": {"primitive": "sphere", "segments": 12, "flat": True},
                     "materials": [{"name": "Gold", "color": [0.95, 0.75, 0.2, 1]}]}]}]})
objs.append({"template": "templates/weapons/ammo_backpack.json"})
# Pickups beside every end point (the player starts 10 m from one): a first-aid case and a crate of
# one ammunition kind, the kinds going round the points; each comes back 15-20 s after it is taken.
ammo_kinds = ["ammo_9mm", "ammo_rifle", "ammo_shells", "ammo_bolts"]
for i,(x,z) in enumerate(ends):
    objs.append({"template": "templates/pickups/health.json", "name": "Medkit%d" % (i+1),
                 "transform": {"position": [x + 4, 0, z + 7], "rotation": [0, 25 * i, 0]}})
    objs.append({"template": "templates/pickups/%s.json" % ammo_kinds[i % 4], "name": "AmmoCrate%d" % (i+1),
                 "transform": {"position": [x - 4, 0, z + 7], "rotation": [0, -30 * i, 0]}})

objs.append({"name": "KitInput", "components": [{"type": "GNLInputManager", "templates": {"hudElements": {"template": "templates/hud.json"}}}]})
objs.append({"name": "GameManager", "components": [
    {"type": "LandscapeChooser", "landscapes": [{"ref": d["name"]} for d in landscapes.ALL]},
    {"type": "RandomObjects", "enabled": False, "F_terrain": {"ref": "Valley/Terrain"},
     "F_objectToPlace": [{"template": "templates/%s.json" % s} for s in ["raptor", "tyrant", "triceratops", "stegosaurus"]],
     "F_birdObj": {"template": "templates/pteranodon.json"}},
    {"type": "GameManager", "F_player": {"ref": "Player"},
     "F_failed_panel": {"ref": "LevelUI/FailedPanel"}, "F_succed_panel": {"ref": "LevelUI/SuccessPanel"},
     "F_resume_panel": {"ref": "LevelUI/ResumePanel"}, "F_gainBtn": {"ref": "LevelUI/HealthGain"},
     "F_zoomBtn": {"ref": "LevelUI/Zoom"}, "F_wpnChangeBtn": {"ref": "LevelUI/WeaponChange"}, "F_pauseBtn": {"ref": "LevelUI/Pause"},
     "F_txtKill": {"ref": "LevelUI/Kills/Value"}, "F_txtScore": {"ref": "LevelUI/SuccessPanel/Score/Value"},
     "F_txtTot": {"ref": "LevelUI/SuccessPanel/Total/Value"}, "F_lvlTxt": {"ref": "LevelUI/Level/Value"},
     "F_lvlPrcntTxt": {"ref": "LevelUI/Progress/Value"}}]})
objs.append({"name": "EventSystem", "components": [{"type": "EventSystem"}]})

# Routes of the creatures that walk waypoints. Waypoints sit about 8 units apart so the walk follows the
# ground between them; each is set on the terrain when the level starts, before any walker reads it.
import math
def route_points(controls, closed=False, spacing=8.0):
    pts = controls + ([controls[0]] if closed else [])
    out = []
    for (ax, az), (bx, bz) in zip(pts, pts[1:]):
        n = max(1, round(math.hypot(bx - ax, bz - az) / spacing))
        out += [(ax + (bx - ax) * k / n, az + (bz - az) * k / n) for k in range(n)]
    if not closed:
        out.append(pts[-1])
    return out
def route(name, points, last_tag=None):
    children = []
    for i, (x, z) in enumerate(points):
        w = {"name": "W%d" % i, "transform": {"position": [round(x, 1), 0, round(z, 1)]},
             "components": [{"type": "PlaceOnTerrain"}]}
        if last_tag and i == len(points) - 1:
            w["tag"] = last_tag
        children.append(w)
    return {"name": name, "components": [{"type": "PathContainer"}], "children": children}
def walkers(template, route_name, count, points, extra=None, active=True, name=None):
    out = []
    for i in range(count):
        o = {"template": template, "name": name or "%s%d" % (route_name, i + 1),
             "components": [dict({"type": "hoMove", "pathContainer": {"ref": route_name},
                                  "currentPoint": i * len(points) // count}, **(extra or {}))]}
        if not active:
            o["active"] = False
        out.append(o)
    return out
# Two herds that never reach an "end" or "STOP" waypoint: one loops a closed round in the west, one walks
# a ridge in the east and back.
herd_loop = route_points([(130, 300), (170, 280), (215, 300), (225, 345), (190, 375), (140, 365), (115, 335)], closed=True)
herd_ridge = route_points([(330, 360), (365, 330), (400, 345), (420, 310)])
# The raider's route crosses the middle of the map to an end point of its own: about 285 units, 95 s at
# its pace, so a player who sets off at once reaches it from any start, and one who stands idle loses.
# Its first leg bends west of the boulder at (180, 200), which it would otherwise walk through.
raider_path = route_points([(150, 160), (170, 210), (200, 220), (256, 256), (310, 230), (350, 290)])
RAIDER_LEVELS = [5, 10, 15, 20, 25, 30]
objs.append(route("HerdLoop", herd_loop))
objs.append(route("HerdRidge", herd_ridge))
objs.append(dict(route("RaiderRoute", raider_path, last_tag="end"), active=False))
objs += walkers("templates/hadrosaur.json", "HerdLoop", 3, herd_loop, {"closePath": True})
objs += walkers("templates/hadrosaur.json", "HerdRidge", 2, herd_ridge, {"looptype": 2})
objs += walkers("templates/raider.json", "RaiderRoute", 1, raider_path, active=False, name="Raider")
# A pursuer waits in the open south of the middle and runs at a player who comes near.
for i, (x, z) in enumerate([(256, 190)]):
    objs.append({"template": "templates/deinonychus.json", "name": "Pursuer%d" % (i + 1),
                 "transform": {"position": [x, 0, z], "rotation": [0, 45 * i, 0]},
                 "components": [{"type": "PlaceOnTerrain"}]})
objs.append({"name": "RaiderLevels", "components": [
    {"type": "LevelOnly", "levels": RAIDER_LEVELS, "objects": [{"ref": "RaiderRoute"}, {"ref": "Raider"}]}]})

def pair(name, caption, anchor, pos, w=360):
    return {"name": name, "components": [rt(anchor, pos, [w, 56], [1, 1] if anchor[0] == 1 else [0.5, 1])],
            "children": [
                {"name": "Caption", "components": [{"type": "RectTransform", "anchorMin": [0,0], "anchorMax": [0.55,1], "sizeDelta": [0,0]},
                                                   {"type": "Text", "text": caption, "fontSize": 36, "alignment": 5, "bold": True, "color": [1, 0.9, 0.6, 1], "wrap": False}]},
                {"name": "Value", "components": [{"type": "RectTransform", "anchorMin": [0.6,0], "anchorMax": [1,1], "sizeDelta": [0,0]},
                                                 {"type": "Text", "text": "0", "fontSize": 40, "alignment": 3, "bold": True, "wrap": False}]}]}
ui = {"name": "LevelUI", "layer": "UI", "components": [{"type": "Canvas", "sortOrder": 10}], "children": [
    pair("Level", "LEVEL", [0.5, 1], [0, -24]),
    pair("Progress", "DONE", [0.5, 1], [0, -84]),
    pair("Kills", "KILLS", [1, 1], [-180, -24], 300),
    button("Pause", "II", [1, 1], [-90, -90], [110, 110], [gm("Pause"), {"target": ".", "method": "Switch"}],
           extra=[{"type": "PanelSwitch", "show": [{"ref": "LevelUI/ResumePanel"}]}], fs=48),
    button("Zoom", "ZOOM", [1, 0.5], [-110, 170], [170, 120], [rack("ToggleIronsight")]),
    button("WeaponChange", "SWAP", [1, 0.5], [-110, 20], [170, 120], [rack("SelectNextWeapon")]),
    dict(button("HealthGain", "+100 HP", [0, 0.5], [150, 60], [240, 120], [gm("IncHealth")],
                extra=[{"type": "Animator", "enabled": False, "defaultState": "Pulse",
                        "states": [{"name": "Pulse", "tweens": [{"property": "localScale", "useFrom": True, "from": [1,1,1,0], "to": [1.15,1.15,1,0],
                                                                  "duration": 0.45, "ease": "InOutSine", "loops": -1, "loopType": 1}]}]}]), active=False),
    panel("FailedPanel", "LEVEL FAILED", [
        button("Restart", "RESTART", [0.5,0.5], [-200, -160], [340, 120], [gm("restart")]),
        button("Home", "HOME", [0.5,0.5], [200, -160], [340, 120], [gm("home")])], color=[0.35, 0.08, 0.08, 0.9]),
    panel("SuccessPanel", "LEVEL CLEAR", [
        pair("Score", "SCORE", [0.5, 0.5], [0, 110], 520),
        pair("Total", "TOTAL", [0.5, 0.5], [0, 40], 520)], color=[0.08, 0.3, 0.12, 0.9],
        lead=[{"name": "Buttons", "components": [rt([0.5,0.5], [0, -160], [900, 140])], "children": [
            button("Next", "NEXT", [0.5,0.5], [290, 0], [260, 120], [gm("next")]),
            button("Replay", "REPLAY", [0.5,0.5], [0, 0], [260, 120], [gm("replay")]),
            button("Home", "HOME", [0.5,0.5], [-290, 0], [260, 120], [gm("home")])]}]),
    panel("ResumePanel", "PAUSED", [
        button("Resume", "RESUME", [0.5,0.5], [-200, -160], [340, 120], [gm("Resume"), {"target": ".", "method": "Switch"}],
               extra=[{"type": "PanelSwitch", "hide": [{"ref": "LevelUI/ResumePanel"}]}]),
        button("Home", "HOME", [0.5,0.5], [200, -160], [340, 120], [gm("home")])]),
]}
# F1 shows and hides the controls of the scheme in use.
ui["children"].append({"name": "HelpBackdrop", "components": [rt([0.5, 0.5], [0, -40], [960, 330]),
    {"type": "Image", "sprite": "sprites/ui/panel.png", "color": [0.05, 0.07, 0.09, 0.85], "enabled": False, "raycastTarget": False}],
    "children": [{"name": "Help", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-60, -40]},
        {"type": "Text", "text": "", "fontSize": 32, "alignment": 3, "bold": True, "wrap": False, "lineSpacing": 1.25},
        {"type": "ControlsHelper", "backdrop": {"ref": "LevelUI/HelpBackdrop"}}]}]})
ui["children"].append(label("HelpHint", "F1  HELP", [0, 0], [130, 96], [200, 48], fs=28, color=[1, 1, 1, 0.7]))
objs.append(ui)
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes", "level.json")
with open(OUT, "w") as f:
    f.write("// The level scene: every level from 1 to 30 plays here (the menu's choice sets which).\n")
    f.write("// A generated hilly terrain with end points and STOP boulders, the player, the level controller\n")
    f.write("// with its spawner, herds on waypoint routes, pursuers, a raider on levels %s,\n" % ", ".join(map(str, RAIDER_LEVELS)))
    f.write("// and the level's labels, panels and buttons laid out for a landscape phone.\n")
    json.dump({"objects": objs}, f, indent=1)
    f.write("\n")
