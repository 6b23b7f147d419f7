# Writes assets/scenes/menu.json, the main menu (build index 1): run it after changing the layout here.
# A landscape phone layout on the 1920 x 1080 reference canvas, over a living place: the terrain's
# edge with a dinosaur idling, the camera drifting slowly and the shop's gun turning on a lit stand.
import json
import os

FULL = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
GUNS = [("knife", "KNIFE"), ("pistol", "PISTOL"), ("crossbow", "BOW"), ("assault_rifle", "RIFLE"), ("shotgun", "SHOTGUN")]
GOLD = [1, 0.84, 0.35, 1]


def rt(anchor, pos, size, pivot=None):
    d = {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        d["pivot"] = pivot
    return d


def text(t, fs=44, align=4, color=None, bold=True, wrap=False):
    d = {"type": "Text", "text": t, "fontSize": fs, "alignment": align, "bold": bold, "wrap": wrap}
    if color:
        d["color"] = color
    return d


def label(name, t, anchor, pos, size, fs=44, align=4, color=None, extra=None):
    return {"name": name, "components": [rt(anchor, pos, size), text(t, fs, align, color)] + (extra or [])}


def image(name, sprite, anchor, pos, size, color=None, active=True, extra=None, children=None):
    img = {"type": "Image", "sprite": sprite}
    if color:
        img["color"] = color
    o = {"name": name, "components": [rt(anchor, pos, size), img] + (extra or [])}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def menu(method, argument=None):
    call = {"target": "Menu", "component": "MainMenu", "method": method}
    if argument is not None:
        call["argument"] = argument
    return call


def switch(show=(), hide=()):
    # The button's own PanelSwitch opens and closes panels from data.
    return ({"target": ".", "component": "PanelSwitch", "method": "Switch"},
            {"type": "PanelSwitch", "show": [{"ref": r} for r in show], "hide": [{"ref": r} for r in hide]})


def button(name, caption, anchor, pos, size, calls, sprite="sprites/ui/button.png", fs=40, extra=None,
           active=True, children_before=None):
    o = {"name": name, "components": [rt(anchor, pos, size), {"type": "Image", "sprite": sprite},
                                      {"type": "Button", "onClick": calls}] + (extra or []),
         "children": (children_before or []) + [
             {"name": "Label", "components": [FULL, dict(text(caption, fs), raycastTarget=False)]}]}
    if not active:
        o["active"] = False
    return o


def switch_button(name, caption, anchor, pos, size, calls=(), show=(), hide=(), **kw):
    call, comp = switch(show, hide)
    return button(name, caption, anchor, pos, size, list(calls) + [call], extra=[comp] + kw.pop("extra", []), **kw)


def box(title, children, size=(980, 620), color=(0.08, 0.1, 0.14, 0.92)):
    return {"name": "Box", "components": [rt([0.5, 0.5], [0, 0], list(size)),
                                          {"type": "Image", "sprite": "sprites/ui/panel.png", "color": list(color)}],
            "children": [label("Title", title, [0.5, 1], [0, -90], [size[0] - 60, 110], fs=66, color=GOLD)] + children}


def modal(name, content):
    # A dialog over a shade that covers the screen, so no press reaches the buttons behind it.
    return {"name": name, "active": False, "components": [FULL, {"type": "Image", "color": [0, 0, 0, 0.45]}],
            "children": [content]}


def panel(name, title, children, size=(980, 620)):
    return modal(name, box(title, children, size))


def screen(name, children, color=(0.05, 0.07, 0.09, 1), active=False):
    o = {"name": name, "components": [FULL, {"type": "Image", "color": list(color)}], "children": children}
    if not active:
        o["active"] = False
    return o


# ---- the place behind the canvas ----
terrain_data = {"resolution": 257, "size": [512, 48, 512], "heightFile": "terrain/height.r16", "alphamap": "terrain/splat.png"}
layers = [{"name": n, "texture": "terrain/%s.png" % n, "tileSize": 8} for n in ["grass", "dirt", "rock", "sand"]]
objs = [
    {"name": "RenderSettings", "components": [{"type": "RenderSettings",
        "skyTopColor": [0.3, 0.48, 0.76, 1], "skyHorizonColor": [0.86, 0.8, 0.7, 1], "groundColor": [0.8, 0.76, 0.7, 1],
        "ambientSkyColor": [0.5, 0.52, 0.58, 1], "ambientGroundColor": [0.3, 0.27, 0.22, 1],
        "fog": True, "fogMode": "linear", "fogColor": [0.82, 0.78, 0.7, 1], "fogStartDistance": 40, "fogEndDistance": 260,
        "sunSize": 1.6}]},
    # A low evening sun behind the viewer's left shoulder.
    {"name": "Sun", "transform": {"rotation": [28, 200, 0]},
     "components": [{"type": "Light", "lightType": "directional", "color": [1, 0.88, 0.7, 1], "intensity": 1.0}]},
    {"name": "Terrain", "components": [{"type": "Terrain", "terrainData": terrain_data, "layers": layers}]},
]
for i, (x, z, m, s) in enumerate([(52, 60, "pine1", 1.4), (44, 76, "pine2", 1.3), (66, 46, "tree1", 1.3),
                                  (70, 66, "pine3", 1.5), (80, 78, "bush1", 1.3), (76, 84, "rock2", 1.8),
                                  (36, 40, "pine1", 1.6), (58, 92, "tree2", 1.4), (92, 74, "bush2", 1.2)]):
    objs.append({"name": "Prop%d" % (i + 1), "transform": {"position": [x, 0, z], "rotation": [0, i * 47, 0], "scale": [s, s, s]},
                 "components": [{"type": "PlaceOnTerrain"},
                                {"type": "MeshRenderer", "mesh": "models/props/%s.gltf" % m,
                                 "materials": [{"name": "Stone" if m.startswith("rock") else "Bark", "vertexColors": True}]}]})
# The showcase dinosaur stands in view of the camera and every few seconds idles, looks about, roars
# or snaps, with one of its calls: only clips played on the spot, so it never seems to walk off.
SHOWCASE_CLIPS = ["Idle", "Look", "Roar", "Attack1"]
objs.append({"template": "models/raptor.gltf", "name": "ShowcaseDino",
             "transform": {"position": [84, 0, 88.3], "rotation": [0, 90, 0], "scale": [1.2, 1.2, 1.2]},
             "components": [{"type": "PlaceOnTerrain"},
                            {"type": "Animation", "clip": "Idle", "playAutomatically": True, "wrapMode": 2},
                            {"type": "DinoAnims", "anims": ["models/raptor.gltf#%s" % c for c in SHOWCASE_CLIPS],
                             "attackSnd": ["sounds/creatures/raptor_roar.wav", "sounds/creatures/raptor_bite.wav"]}]})
# Each model's length along its barrel, its centre there and its lowest point, so every gun shows
# about as long, centred on the turntable's axis and resting on the stand.
GUN_SHAPES = {"knife": (0.30, 0.05, -0.02), "pistol": (0.24, 0.02, -0.09), "crossbow": (0.80, 0.04, -0.09),
              "assault_rifle": (1.01, 0.15, -0.16), "shotgun": (1.15, 0.15, -0.09)}


def stand_pose(gun):
    length, centre, lowest = GUN_SHAPES[gun]
    s = round(0.85 / length, 3)
    # Turned a quarter about up: the barrel's axis lies along the view's x.
    return {"position": [round(-centre * s, 3), round(-0.09 - lowest * s, 3), 0], "rotation": [0, 90, 0], "scale": [s, s, s]}


turntable = {"name": "GunStage", "transform": {"position": [-0.5, -0.12, 1.7]}, "children": [
    # The stand's top is dressed in one of the ground's stones at random (never the last listed).
    {"name": "Stand", "transform": {"position": [0, -0.1, 0], "scale": [0.5, 0.025, 0.5]},
     "components": [{"type": "MeshRenderer", "mesh": {"primitive": "cylinder", "segments": 32},
                     "materials": [{"name": "Stand", "color": [0.42, 0.42, 0.46, 1]}]},
                    {"type": "metadatas", "mt": {"ref": "."}, "tex": ["terrain/rock.png", "terrain/dirt.png", "terrain/grass.png"]}]},
    {"name": "Lamp", "transform": {"position": [0.25, 0.6, -0.5]},
     "components": [{"type": "Light", "lightType": "point", "color": [1, 0.92, 0.78, 1], "intensity": 1.6, "range": 3}]},
    {"name": "Turntable", "components": [{"type": "Animator", "defaultState": "Turn", "states": [{"name": "Turn", "tweens": [
        {"property": "localEulerAngles", "useFrom": True, "from": [0, 0, 0, 0], "to": [0, 360, 0, 0],
         "duration": 9, "ease": "Linear", "loops": -1, "loopType": 0}]}]}],
     "children": [{"name": "Gun%d" % (i + 1), "active": i == 0,
                   "transform": stand_pose(g),
                   # The pickup models lie on their side on the ground; the stand shows them upright.
                   "children": [{"template": "models/pickups/%s.gltf" % g, "name": "Model", "transform": {"rotation": [0, 0, -90]}}]}
                  for i, (g, _) in enumerate(GUNS)]}]}
objs.append({"name": "View", "transform": {"position": [96, 0, 96], "rotation": [0, 228, 0]},
             "components": [{"type": "PlaceOnTerrain", "heightOffset": 2.6}],
             "children": [{"name": "Main Camera", "tag": "MainCamera", "transform": {"rotation": [6, 0, 0]}, "components": [
                 {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.05, "farClipPlane": 500},
                 {"type": "AudioListener"},
                 {"type": "AudioSource", "clip": "sounds/music/menu_loop.wav", "loop": True, "playOnAwake": True,
                  "spatialBlend": 0, "volume": 0.6, "outputAudioMixerGroup": "Music"},
                 # A slow drift of the view, so the place looks alive.
                 {"type": "Animator", "defaultState": "Drift", "states": [{"name": "Drift", "tweens": [
                     {"property": "localEulerAngles", "useFrom": True, "from": [6, -5, 0, 0], "to": [4, 5, 0, 0],
                      "duration": 24, "ease": "InOutSine", "loops": -1, "loopType": 1}]}]}],
                 "children": [turntable]}]})

# ---- the canvas ----
def gun_button(i, caption):
    n = i + 1
    lock = image("Lock", "sprites/ui/lock.png", [1, 1], [-22, -22], [48, 48], active=n > 2)
    return button("Gun%d" % n, caption, [0.5, 0], [-760 + i * 190, 70], [176, 96], [menu("SelectGun", n)],
                  sprite="sprites/ui/button_dark.png", fs=32, children_before=[lock])


def toggle_pair(prefix, caption, x):
    # The "on" button shows while the setting is on and switches it off; "off" the reverse.
    return [button(prefix + "On", caption + ": ON", [1, 1], [x, -64], [270, 80], [menu(prefix + "On")], fs=32),
            button(prefix + "Off", caption + ": OFF", [1, 1], [x, -64], [270, 80], [menu(prefix + "Off")],
                   sprite="sprites/ui/button_dark.png", fs=32, active=False)]


slider = {"name": "Sensitivity", "components": [rt([1, 1], [-300, -158], [500, 44]),
          {"type": "Slider", "minValue": 0.5, "maxValue": 5, "value": 2, "fillRect": {"ref": "./Fill"},
           "handleRect": {"ref": "./Handle"}}],
          "children": [
              {"name": "Track", "components": [FULL, {"type": "Image", "color": [0.1, 0.12, 0.15, 0.85]}]},
              {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
                                              {"type": "Image", "color": [1, 0.7, 0.2, 1], "raycastTarget": False}]},
              {"name": "Handle", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "sizeDelta": [44, 64]},
                                                {"type": "Image", "sprite": "sprites/ui/button.png", "raycastTarget": False}]}]}

main_panel = {"name": "MainPanel", "components": [FULL, {"type": "PanelSwitch", "switchOnEnable": True,
                                                         "show": [{"ref": "View/Main Camera/GunStage"}]}], "children": [
    image("CoinIcon", "sprites/ui/coin.png", [0, 1], [70, -64], [76, 76]),
    label("Coins", "0", [0, 1], [270, -64], [300, 80], fs=60, align=3, color=GOLD),
    label("Title", "QUORVANE", [0.5, 1], [-120, -64], [520, 100], fs=64, color=[1, 1, 1, 1]),
    label("GunName", "     KNIFE", [0.5, 1], [-470, -200], [760, 90], fs=64),
    label("GunPrice", "", [0.5, 1], [-470, -278], [500, 70], fs=54, color=GOLD),
    button("Prev", "", [0.5, 0.5], [-880, 10], [110, 140], [menu("ppp", False)], sprite="sprites/ui/arrow_left.png"),
    button("Next", "", [0.5, 0.5], [0, 10], [110, 140], [menu("ppp", True)], sprite="sprites/ui/arrow_right.png"),
    image("GunDescription", "resources/aaa/1.png", [1, 0.5], [-330, 40], [560, 280]),
    button("Buy", "BUY", [1, 0], [-330, 200], [340, 112], [menu("BuyGun")], fs=48, active=False),
    switch_button("Play", "PLAY", [1, 0], [-330, 200], [340, 112], show=["MenuUI/LevelPanel"],
                  hide=["MenuUI/MainPanel"], fs=48),
    *[gun_button(i, c) for i, (_, c) in enumerate(GUNS)],
    *toggle_pair("Music", "MUSIC", -455),
    *toggle_pair("Sound", "SOUND", -165),
    label("SensitivityCaption", "LOOK SPEED", [1, 1], [-680, -158], [260, 44], fs=28, align=5, color=[1, 0.9, 0.6, 1]),
    slider,
    button("Share", "SHARE", [1, 0], [-700, 58], [140, 70], [menu("Share")], sprite="sprites/ui/button_dark.png", fs=24),
    switch_button("Rate", "RATE", [1, 0], [-555, 58], [130, 70], show=["MenuUI/RatingDialog"],
                  sprite="sprites/ui/button_dark.png", fs=24),
    button("Privacy", "PRIVACY", [1, 0], [-405, 58], [150, 70], [menu("YinSiZhengCe")], sprite="sprites/ui/button_dark.png", fs=24),
    button("MoreGames", "MORE GAMES", [1, 0], [-235, 58], [170, 70], [menu("MoreGame")], sprite="sprites/ui/button_dark.png", fs=24),
    switch_button("Quit", "QUIT", [1, 0], [-75, 58], [130, 70], show=["MenuUI/QuitPanel"], sprite="sprites/ui/button_dark.png", fs=24),
]}


def level_button(level):
    i = (level - 1) % 10
    x, y = -460 + (i % 5) * 230, 110 - (i // 5) * 230
    return {"name": "Level%d" % level, "components": [rt([0.5, 0.5], [x, y], [190, 190]),
            {"type": "Image", "sprite": "sprites/ui/button.png"}, {"type": "Button", "onClick": [menu("SelectLevel", level)]}],
            "children": [
                # Child 0 the lock, child 1 the unlocked face: the menu shows one of them.
                {"name": "Lock", "components": [FULL, {"type": "Image", "color": [0.1, 0.12, 0.15, 0.8], "raycastTarget": False}],
                 "children": [image("Icon", "sprites/ui/lock.png", [0.5, 0.5], [0, 14], [80, 80], extra=[]),
                              label("Number", str(level), [0.5, 0], [0, 32], [160, 44], fs=34, color=[1, 1, 1, 0.55])]},
                {"name": "Face", "active": False, "components": [FULL, dict(text(str(level), 72), raycastTarget=False)]}]}


def page(k):
    enter = {"type": "Animator", "defaultState": "Idle", "parameters": [{"name": "start", "trigger": True}],
             "states": [{"name": "Idle"}, {"name": "Enter", "next": "Idle", "tweens": [
                 {"property": "localScale", "useFrom": True, "from": [0.86, 0.86, 1, 0], "to": [1, 1, 1, 0],
                  "duration": 0.35, "ease": "OutBack"}]}],
             "transitions": [{"to": "Enter", "parameter": "start"}]}
    return {"name": "Page%d" % (k + 1), "components": [rt([0.5, 0.5], [k * 1360, -20], [1200, 480]), enter],
            "children": [level_button(k * 10 + n) for n in range(1, 11)]}


level_panel = screen("LevelPanel", [
    # Child 0 is the strip the page buttons slide; page k is its child k.
    {"name": "Pages", "components": [rt([0.5, 0.5], [0, 0], [1200, 480])], "children": [page(k) for k in range(3)]},
    label("Title", "SELECT LEVEL", [0.5, 1], [0, -90], [900, 110], fs=72, color=GOLD),
    label("Tap", "TAP A LEVEL TO PLAY", [0.5, 0], [0, 120], [900, 70], fs=40, extra=[{"type": "blinkingtext"}]),
    button("PageNext", "", [1, 0.5], [-110, -20], [120, 150], [menu("Left")], sprite="sprites/ui/arrow_right.png"),
    button("PagePrev", "", [0, 0.5], [110, -20], [120, 150], [menu("Right")], sprite="sprites/ui/arrow_left.png", active=False),
    switch_button("Back", "BACK", [0, 1], [170, -90], [260, 96], calls=[menu("Back")],
                  show=["MenuUI/MainPanel"], hide=["MenuUI/LevelPanel"]),
], color=(0.04, 0.06, 0.08, 0.72))
# The shop's models show with the main panel and hide behind the level panel, however either opens.
level_panel["components"].append({"type": "PanelSwitch", "switchOnEnable": True, "hide": [{"ref": "View/Main Camera/GunStage"}]})

no_coin = panel("NoCoinPanel", "NOT ENOUGH COINS", [
    label("Message", "Win levels to earn coins,\nthen come back for this gun.", [0.5, 0.5], [0, 20], [860, 160], fs=40),
    switch_button("Ok", "OK", [0.5, 0], [0, 110], [300, 110], show=["View/Main Camera/GunStage/Turntable"], hide=["MenuUI/NoCoinPanel"]),
], size=(980, 560))

quit_panel = panel("QuitPanel", "QUIT THE GAME?", [
    button("Yes", "YES", [0.5, 0], [-190, 120], [300, 110], [menu("quit")],
           extra=[{"type": "ActivateInteraction", "delay": 0.5}]),
    switch_button("No", "NO", [0.5, 0], [190, 120], [300, 110], hide=["MenuUI/QuitPanel"]),
], size=(900, 480))


def star(i):
    return {"name": "Star%d" % (i + 1), "components": [rt([0.5, 0.5], [-240 + i * 120, 40], [104, 104]),
            {"type": "Image", "sprite": "sprites/ui/star_empty.png"},
            {"type": "Button", "onClick": [{"target": "MenuUI/RatingDialog/Bar", "component": "RatingBar",
                                            "method": "onStarCheck", "argument": i}]}],
            "children": [{"name": "Fill", "components": [FULL, {"type": "Image", "sprite": "sprites/ui/star.png",
                                                                "enabled": False, "raycastTarget": False}]}]}


def rating(method):
    return {"target": "MenuUI/RatingDialog/Bar", "component": "RatingBar", "method": method}


# The bar's parent is the whole dialog, which its "Cancel" hides.
rating_dialog = modal("RatingDialog", {"name": "Bar", "components": [FULL, {"type": "RatingBar",
    "RatingBarpannel": {"ref": "MenuUI/RatingDialog"},
    "stars": [{"ref": "MenuUI/RatingDialog/Bar/Box/Star%d/Fill" % (i + 1)} for i in range(5)],
    "storeLink": "https://quorvane.example.org/", "contactAddress": "feedback@quorvane.example.org"}],
    "children": [box("ENJOYING QUORVANE?", [star(i) for i in range(5)] + [
        button("RateUs", "RATE US", [0.5, 0], [-300, 100], [260, 100], [rating("OkFeedback")], fs=34),
        button("Mail", "SEND MAIL", [0.5, 0], [0, 100], [260, 100], [rating("sendMail")], fs=34),
        button("Later", "LATER", [0.5, 0], [300, 100], [260, 100], [rating("Cancel")],
               sprite="sprites/ui/button_dark.png", fs=34)], size=(1040, 600))]})

level_loading = screen("LevelLoading", [
    label("Title", "QUORVANE", [0.5, 0.5], [0, 90], [1000, 140], fs=96, color=GOLD),
    label("Message", "LOADING LEVEL...", [0.5, 0.5], [0, -40], [900, 80], fs=48),
    image("Coin", "sprites/ui/coin.png", [0.5, 0.5], [0, -150], [72, 72], extra=[{"type": "blinkingimage"}])])
menu_loading = screen("MenuLoading", [
    label("Title", "QUORVANE", [0.5, 0.5], [0, 60], [1000, 140], fs=96, color=GOLD),
    label("Message", "LOADING...", [0.5, 0.5], [0, -60], [900, 80], fs=48)], active=True)

ui = {"name": "MenuUI", "layer": "UI", "components": [{"type": "Canvas", "sortOrder": 10}],
      "children": [main_panel, level_panel, no_coin, rating_dialog, quit_panel, level_loading, menu_loading]}
objs.append(ui)
objs.append({"name": "EventSystem", "components": [{"type": "EventSystem", "firstSelected": {"ref": "MenuUI/MainPanel/Play"}}]})

M = "MenuUI/MainPanel/"
objs.append({"name": "Menu", "components": [{"type": "MainMenu",
    "F_totlCoinTxt": {"ref": M + "Coins"}, "F_gunNametxt": {"ref": M + "GunName"}, "F_gunPrice": {"ref": M + "GunPrice"},
    "F_buyBtn": {"ref": M + "Buy"}, "F_playBtn": {"ref": M + "Play"},
    "F_leftBtn": {"ref": "MenuUI/LevelPanel/PageNext"}, "F_rightBtn": {"ref": "MenuUI/LevelPanel/PagePrev"},
    "lvlBtns": [{"ref": "MenuUI/LevelPanel/Pages/Page%d/Level%d" % ((n - 1) // 10 + 1, n)} for n in range(1, 31)],
    "F_guns": [{"ref": "View/Main Camera/GunStage/Turntable/Gun%d" % n} for n in range(1, 6)],
    "F_gunBtn": [{"ref": M + "Gun%d" % n} for n in range(1, 6)],
    "F_gunDescList": {"ref": M + "GunDescription"},
    "F_mPanl": {"ref": "MenuUI/MainPanel"}, "F_lvlPanl": {"ref": "MenuUI/LevelPanel"},
    "F_mloadingPanl": {"ref": "MenuUI/MenuLoading"}, "F_noCoinPanl": {"ref": "MenuUI/NoCoinPanel"},
    "F_loadingPanl": {"ref": "MenuUI/LevelLoading"},
    "soundOnBtn": {"ref": M + "SoundOn"}, "soundOffBtn": {"ref": M + "SoundOff"},
    "musicOnBtn": {"ref": M + "MusicOn"}, "musicOffBtn": {"ref": M + "MusicOff"},
    "F_quitPanl": {"ref": "MenuUI/QuitPanel"}, "F_slider": {"ref": M + "Sensitivity"},
    "storeLink": "https://quorvane.example.org/"}]})

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes", "menu.json")
with open(OUT, "w") as f:
    f.write("// The main menu (build index 1), written by tools/scenes/menu.py: the coins, the gun shop with\n")
    f.write("// its turning models, the level panel's three pages, the settings, the quit panel, the rating\n")
    f.write("// dialog and both loading screens, over the terrain's edge with a dinosaur on show.\n")
    json.dump({"objects": objs}, f, indent=1)
    f.write("\n")
