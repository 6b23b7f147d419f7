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
def panel(name, title, children, color=[0.08,0.1,0.14,0.85]):
    return {"name": name, "active": False,
            "components": [rt([0.5,0.5], [0,0], [900, 620]), {"type": "Image", "sprite": "sprites/ui/panel.png", "color": color}],
            "children": [label("Title", title, [0.5,0.5], [0, 220], [860, 110], fs=72)] + children}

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
# The ground, sky, sun, trees, water and navigation of each landscape; the end points, their player
# starts and the boulders are kept bare on all of them.
keep_clear = [(x, z, 7) for x, z in ends] + [(x, z + 10, 5) for x, z in ends] + [(x, z, 5) for x, z, _ in stops]
objs += landscapes.all_landscapes(keep_clear)
objs.append({"name": "Player", "tag": "Player", "layer": "Player", "transform": {"position": [256, 30, 256]},
  "components": [
    {"type": "CharacterController", "center": [0, 1, 0], "radius": 0.4, "height": 2, "stepOffset": 0.4, "slopeLimit": 50},
    {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0},
    {"type": "PlayerCharacter", "maxHealth": 100, "currentHealth": 100, "damageToPain": 15, "percentToPain": 10, "deathLayer": 2,
     "deathSound": "sounds/player/death.wav", "painSounds": ["sounds/player/pain_1.wav", "sounds/player/pain_2.wav"]},
    {"type": "FirstPersonController", "walkSpeed": 4.25, "runSpeed": 8.75, "jumpForce": 5, "cameraOffset": [0, -0.4, 0],
     "fallingDistanceToDamage": 3, "fallingDamageMultiplier": 3.5},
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
     "children": [{"name": "Weapon Camera", "components": [{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.01,
        "farClipPlane": 10, "depth": 1, "clearFlags": 2, "cullingMask": 1 << 10}], "children": [
        {"name": "Weapons", "transform": {"position": [0.14, -0.17, 0.34]}, "components": [
          {"type": "AudioSource", "playOnAwake": False},
          {"type": "WeaponsManager", "maxWeapons": 5,
           "switchWeapon": "sounds/weapons/weapon_switch.wav", "switchShootingMode": "sounds/weapons/firemode_switch.wav",
           "switchProjectile": "sounds/weapons/firemode_switch.wav",
           "weapons": [{"available": True, "type": 0, "weapon": {"ref": "./" + n}}
                       for n in ["Crowbar0", "Pistol1", "Corossbow6", "AssaultRifle2", "Shotgun3"]]}],
         "children": [{"template": "templates/weapons/%s.json" % w}
                      for w in ["knife", "pistol", "crossbow", "assault_rifle", "shotgun"]]}]}]},
    {"name": "Body"},
    {"name": "Trophy", "active": False, "transform": {"position": [0, 2.6, 0], "scale": [0.3, 0.3, 0.3]},
     "components": [{"type": "MeshRenderer", "mesh": {"primitive": "sphere", "segments": 12, "flat": True},
                     "materials": [{"name": "Gold", "color": [0.95, 0.75, 0.2, 1]}]}]}]})
objs.append({"template": "templates/weapons/ammo_backpack.json"})
objs.append({"name": "KitInput", "components": [{"type": "GNLInputManager", "templates": {"hudElements": {"template": "templates/hud.json"}}}]})
objs.append({"name": "GameManager", "components": [
    {"type": "LandscapeChooser", "landscapes": [{"ref": d["name"]} for d in landscapes.ALL]},
    {"type": "RandomObjects", "enabled": False, "F_terrain": {"ref": "Valley/Terrain"},
     "F_objectToPlace": [{"template": "templates/%s.json" % s} for s in ["raptor", "tyrant", "triceratops", "stegosaurus"]],
     "F_birdObj": {"template": "templates/pteranodon.json"}},
    {"type": "GameManager", "F_player": {"ref": "Player"},
     "F_failed_panel": {"ref": "LevelUI/FailedPanel"}, "F_succed_panel": {"ref": "LevelUI/SuccessPanel"},
     "F_resume_panel": {"ref": "LevelUI/ResumePanel"}, "F_gainBtn": {"ref": "LevelUI/HealthGain"},
     "F_zoomBtn": {"ref": "LevelUI/Zoom"}, "F_wpnChangeBtn": {"ref": "LevelUI/WeaponChange"},
     "F_txtKill": {"ref": "LevelUI/Kills/Value"}, "F_txtScore": {"ref": "LevelUI/SuccessPanel/Score/Value"},
     "F_txtTot": {"ref": "LevelUI/SuccessPanel/Total/Value"}, "F_lvlTxt": {"ref": "LevelUI/Level/Value"},
     "F_lvlPrcntTxt": {"ref": "LevelUI/Progress/Value"}}]})
objs.append({"name": "EventSystem", "components": [{"type": "EventSystem"}]})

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
    button("Zoom", "ZOOM", [1, 0.5], [-110, 170], [170, 120], []),
    button("WeaponChange", "SWAP", [1, 0.5], [-110, 20], [170, 120], []),
    dict(button("HealthGain", "+100 HP", [0, 0.5], [150, 60], [240, 120], [gm("IncHealth")],
                extra=[{"type": "Animator", "enabled": False, "defaultState": "Pulse",
                        "states": [{"name": "Pulse", "tweens": [{"property": "localScale", "useFrom": True, "from": [1,1,1,0], "to": [1.15,1.15,1,0],
                                                                  "duration": 0.45, "ease": "InOutSine", "loops": -1, "loopType": 1}]}]}]), active=False),
    panel("FailedPanel", "LEVEL FAILED", [
        button("Restart", "RESTART", [0.5,0.5], [-200, -160], [340, 120], [gm("restart")]),
        button("Home", "HOME", [0.5,0.5], [200, -160], [340, 120], [gm("home")])], color=[0.35, 0.08, 0.08, 0.9]),
    panel("SuccessPanel", "LEVEL CLEAR", [
        {"name": "Buttons", "components": [rt([0.5,0.5], [0, -160], [900, 140])], "children": [
            button("Next", "NEXT", [0.5,0.5], [290, 0], [260, 120], [gm("next")]),
            button("Replay", "REPLAY", [0.5,0.5], [0, 0], [260, 120], [gm("replay")]),
            button("Home", "HOME", [0.5,0.5], [-290, 0], [260, 120], [gm("home")])]},
        pair("Score", "SCORE", [0.5, 0.5], [0, 110], 520),
        pair("Total", "TOTAL", [0.5, 0.5], [0, 40], 520)], color=[0.08, 0.3, 0.12, 0.9]),
    panel("ResumePanel", "PAUSED", [
        button("Resume", "RESUME", [0.5,0.5], [-200, -160], [340, 120], [gm("Resume"), {"target": ".", "method": "Switch"}],
               extra=[{"type": "PanelSwitch", "hide": [{"ref": "LevelUI/ResumePanel"}]}]),
        button("Home", "HOME", [0.5,0.5], [200, -160], [340, 120], [gm("home")])]),
]}
objs.append(ui)
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes", "level.json")
with open(OUT, "w") as f:
    f.write("// The level scene: every level from 1 to 30 plays here (the menu's choice sets which).\n")
    f.write("// A generated hilly terrain with end points and STOP boulders, the player, the level controller\n")
    f.write("// with its spawner, and the level's labels, panels and buttons laid out for a landscape phone.\n")
    json.dump({"objects": objs}, f, indent=1)
    f.write("\n")
