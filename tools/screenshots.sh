#!/bin/sh
# Takes the game's pictures under a virtual display into docs/screenshots (or $1): each gun in
# hand, down the sights, a hit with blood, shot marks on the ground, the level in play (also with the touch controls) and both
# result panels, the level's help text, and the menu: main panel, the shop on a locked gun, the
# no-coin alert, each level page, the quit panel and the rating dialog, each landscape from the
# player's eye and from a hill, and the herd, the pursuer and the raider seen from beside them.
# Needs a built tree (make) and xvfb-run. Every run is seeded on a fixed step, so
# the pictures repeat; the frame numbers below pick moments of these seeded runs.
set -eu
cd "$(dirname "$0")/.."
OUT=${1:-docs/screenshots}
GAME=${GAME:-build/app/quorvane}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"
STEP="--scene 2 --level 1 --seed 7 --dt 0.0166667"

shoot() {  # shoot NAME STORE ARGS...
    name=$1 store=$2
    shift 2
    xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" $STEP --size 1280x720 --prefs "$store" \
        --screenshot "$OUT/$name.png" "$@" >/dev/null 2>&1
    echo "$OUT/$name.png"
}

# A store that owns every gun with gun $2 chosen (1 knife .. 5 shotgun), made by a first run.
store() {  # store PATH GUN
    "$GAME" --headless --scene 2 --level 1 --frames 2 --prefs "$1" >/dev/null 2>&1
    python3 - "$1" "$2" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE prefs SET value = 'true' WHERE key LIKE 'BGun_'")
db.execute("UPDATE prefs SET value = ? WHERE key = 'Gun'", (int(sys.argv[2]),))
db.commit()
PY
}

# Records the bot playing FRAMES frames from a copy of STORE.
record() {  # record STORE FRAMES OUT.rec
    cp "$1" "$WORK/recording.db"
    "$GAME" --headless $STEP --autoplay --frames "$2" --prefs "$WORK/recording.db" --record "$3" >/dev/null 2>&1
}

# Rewrites a recording from frame FROM on: the zoom held as well ("zoom"), the zoom held and the
# trigger let go ("sights"), or the bot's input dropped for a look at the ground ahead and two
# trigger pulls ("ground").
edit() {  # edit IN OUT FROM zoom|sights|ground
    python3 - "$@" <<'PY'
import sys
src, dst, start, how = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
out = []
for line in open(src).read().splitlines():
    words = line.split()
    if words[:1] == ["frame"] and int(words[1]) >= start:
        first = int(words[1]) == start
        if how == "sights":
            # The trigger let go too: an automatic gun that keeps firing never raises its sights.
            line = " ".join(w for w in words if not w.startswith("Mouse0:"))
            line += " Mouse0:u" if first else ""
        if how in ("zoom", "sights"):
            line += " Mouse1:hd" if first else " Mouse1:h"
        else:
            continue
    out.append(line)
if how == "ground":
    for k in range(1, 120):
        look = -0.8 if k <= 16 else 0.0
        keys = "Mouse0:u" if k == 1 else ""
        if k > 16 and (k - 17) % 45 < 3:
            keys = "Mouse0:hd" if (k - 17) % 45 == 0 else "Mouse0:h"
        elif k > 16 and (k - 17) % 45 == 3:
            keys = "Mouse0:u"
        axes = " ".join("%s %s" % (float.hex(a), float.hex(a)) for a in (0.0, 0.0, 0.0, look, 0.0))
        out.append("frame %d mouse 0x0p+0 0x1.68p+9 axes %s keys %s" % (start - 1 + k, axes, keys))
open(dst, "w").write("\n".join(out) + "\n")
PY
}

# The guns in hand, the bot facing the first dinosaurs (the knife stays put: the bot skips it).
store "$WORK/knife.db" 1
shoot weapon_knife "$WORK/knife.db" --frames 240
for gun in 2:pistol 3:crossbow 4:assault_rifle 5:shotgun; do
    store "$WORK/${gun#*:}.db" "${gun%%:*}"
    shoot "weapon_${gun#*:}" "$WORK/${gun#*:}.db" --autoplay --frames 700
done

# Down the rifle's sights: the bot's run replayed with the zoom held for its last second.
record "$WORK/assault_rifle.db" 700 "$WORK/rifle.rec"
edit "$WORK/rifle.rec" "$WORK/rifle_zoom.rec" 640 sights
shoot aiming_down_sights "$WORK/assault_rifle.db" --replay "$WORK/rifle_zoom.rec" --frames 700

# The level's first kill (a crossbow bolt, the bot's third gun) seen down the sights, then the
# shotgun's pellets' marks on the ground.
record "$WORK/pistol.db" 4560 "$WORK/first_kill.rec"
edit "$WORK/first_kill.rec" "$WORK/first_kill_zoom.rec" 4470 zoom
shoot hit_blood "$WORK/pistol.db" --replay "$WORK/first_kill_zoom.rec" --frames 4545
record "$WORK/shotgun.db" 760 "$WORK/shotgun.rec"
edit "$WORK/shotgun.rec" "$WORK/shotgun_ground.rec" 711 ground
shoot hit_marks "$WORK/shotgun.db" --replay "$WORK/shotgun_ground.rec" --frames 776

# Whole levels: in play, with the touch controls, won by the bot, lost by a player who never moves.
shoot level_in_play "$WORK/pistol.db" --autoplay --frames 1200
shoot level_touch "$WORK/pistol.db" --touch --frames 240
store "$WORK/won.db" 2
shoot level_won "$WORK/won.db" --autoplay --stop-on-outcome --seconds 600
store "$WORK/lost.db" 2
shoot level_lost "$WORK/lost.db" --stop-on-outcome --seconds 600

# A recording of clicks and key taps for a W x H window: each EVENT is FRAME:AX,AY:X,Y (a point of
# the 1920 x 1080 reference canvas: anchor fractions and an offset in canvas units) or FRAME:key:NAME.
clicks() {  # clicks OUT W H FRAMES EVENT...
    python3 - "$@" <<'PY'
import math, sys
out, w, h, frames = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
scale = math.exp(0.5 * math.log(w / 1920) + 0.5 * math.log(h / 1080))  # the canvas's blend of both
cw, ch = w / scale, h / scale
mouse = (0.0, float(h))
events = {}
for e in sys.argv[5:]:
    f, what, arg = e.split(":")
    events.setdefault(int(f), []).append((what, arg))
lines = ["quorvane-input 1"] + ["axis " + a for a in ["Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"]]
for f in range(1, frames + 1):
    keys = []
    for what, arg in events.get(f, []):
        if what == "key":
            keys.append(arg + ":hdu")
        else:
            ax, ay = map(float, what.split(","))
            x, y = map(float, arg.split(","))
            mouse = ((ax * cw + x) * scale, (ay * ch + y) * scale)  # from the bottom left
            keys.append("Mouse0:hdu")
    axes = " ".join(["0x0p+0"] * 10)
    lines.append("frame %d mouse %s %s axes %s keys %s" % (f, float.hex(mouse[0]), float.hex(mouse[1]), axes, " ".join(keys)))
open(out, "w").write("\n".join(lines) + "\n")
PY
}

# The menu from a store at STORE, after FRAMES frames of the given clicks.
menu_shot() {  # menu_shot NAME STORE FRAMES EVENT...
    name=$1 menustore=$2 frames=$3
    shift 3
    clicks "$WORK/$name.rec" 1280 720 "$frames" "$@"
    cp "$menustore" "$WORK/$name.db"
    xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --scene 1 --seed 7 --dt 0.0166667 --size 1280x720 \
        --prefs "$WORK/$name.db" --replay "$WORK/$name.rec" --frames "$frames" --screenshot "$OUT/$name.png" >/dev/null 2>&1
    echo "$OUT/$name.png"
}

# The help text in the level, F1 pressed after two and a half seconds.
clicks "$WORK/help.rec" 1280 720 200 "150:key:F1"
shoot level_help "$WORK/pistol.db" --replay "$WORK/help.rec" --frames 200

# A fresh store for the shop; one with 14 levels open and 2,600 coins for the level pages.
"$GAME" --headless --scene 1 --frames 2 --prefs "$WORK/fresh.db" >/dev/null 2>&1
cp "$WORK/fresh.db" "$WORK/played.db"
python3 - "$WORK/played.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE prefs SET value = 14 WHERE key = 'level'")
db.execute("UPDATE prefs SET value = 2600 WHERE key = 'TotCoin'")
db.commit()
PY
menu_shot menu_main "$WORK/played.db" 270
menu_shot menu_shop_locked "$WORK/fresh.db" 270 "40:0.5,0:-190,70"
menu_shot menu_no_coins "$WORK/fresh.db" 120 "40:0.5,0:-190,70" "70:1,0:-330,200"
menu_shot menu_levels_1 "$WORK/played.db" 90 "40:1,0:-330,200"
menu_shot menu_levels_2 "$WORK/played.db" 120 "40:1,0:-330,200" "70:1,0.5:-110,-20"
menu_shot menu_levels_3 "$WORK/played.db" 150 "40:1,0:-330,200" "70:1,0.5:-110,-20" "100:1,0.5:-110,-20"
menu_shot menu_quit "$WORK/played.db" 80 "40:key:Escape"
menu_shot menu_rating "$WORK/played.db" 90 "40:1,0:-555,58" "60:0.5,0.5:120,40"

# A new hunter's walk (a fresh store: knife and pistol): the crate by the start, the lookout, the
# shotgun at its foot, the legs seen from the planks and the first-aid case after a jump off.
# Each picture is a frame of one seeded run; the positions in the plan are where that run stands,
# so a change to the terrain or the lookout asks for them to be measured again.
"$GAME" --headless --scene 2 --level 1 --frames 2 --prefs "$WORK/fresh.db" >/dev/null 2>&1
# The walk starts by the west end point: the first seed that puts the player there is used.
for seed in $(seq 1 60); do
    cp "$WORK/fresh.db" "$WORK/probe.db"
    "$GAME" --headless --scene 2 --level 1 --seed "$seed" --frames 30 --prefs "$WORK/probe.db" \
        --summary "$WORK/probe.json" >/dev/null 2>&1
    if python3 -c "import json, sys; p = json.load(open(sys.argv[1]))['player']['position']
sys.exit(abs(p[0] - 60) > 0.5 or abs(p[2] - 266) > 0.5)" "$WORK/probe.json"; then
        STEP="--scene 2 --level 1 --seed $seed --dt 0.0166667"
        break
    fi
done
cat >"$WORK/walk.py" <<'PY'
import math, sys
# The hunter's walk on level 1, seed 7, from a fresh store: the crate by the start, a run to the
# lookout, the shotgun at its foot, up the ladder, a turn on the planks, a jump off and the
# first-aid case by its posts. Positions are where this seeded run stands at each step.
items = []; heading = [0.0]; pitch = [0.0]; marks = {}
def add(n, ax=None, keys=()): items.append((n, ax or {}, set(keys)))
def frames(): return sum(n for n, _, _ in items)
def idle(n): add(n)
def face(a, b, frames_=20):
    target = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) % 360 if b else a
    d = (target - heading[0] + 540) % 360 - 180
    if abs(d) > 1e-3: add(frames_, {"mx": d / 2.0 / frames_})
    heading[0] = (heading[0] + d) % 360; idle(6)
def look(deg, frames_=15):
    d = deg - pitch[0]
    if abs(d) > 1e-3: add(frames_, {"my": d / 2.0 / frames_})
    pitch[0] = deg; idle(6)
def walk(n, run=False): add(n, {"v": 1.0}, {"W", "LeftShift"} if run else {"W"}); idle(4)
def press(key): add(1, {}, {key}); idle(3)
def mark(name): marks[name] = frames()
idle(120)
start, crate = (60, 266), (56, 263)
face(start, crate); walk(45)
at = (57.158, 263.869); face(at, crate); look(-43); idle(20); mark("pickup_ammo")
press("E"); idle(30); look(0)
tower_foot = (262.0, 254.5); face(at, tower_foot); walk(1280, run=True)
at = (262.345, 254.491); face(0, None); look(8); idle(30); mark("lookout_tower"); look(0)
gun = (260.6, 258.6); face(at, gun); walk(38)
at = (261.175, 257.245); face(at, gun); look(-44); idle(20); mark("pickup_weapon")
press("E"); idle(90); look(0)
ladder = (262.0, 258.1); face(at, ladder); walk(14)
face(0, None); walk(150); walk(60); walk(40)
face(90, None); walk(25); face(270, None); walk(45); face(90, None); walk(25)
look(-60); idle(30); mark("body_looking_down")
look(0); face(0, None); walk(60); idle(60)
at = (262.42, 267.23); corner = (265.4, 265.0); face(at, corner); walk(int(math.dist(at, corner) / 4.25 * 60))
at = (265.641, 264.818); kit = (265.2, 258.8); face(at, kit); walk(int((math.dist(at, kit) - 1.4) / 4.25 * 60))
at = (265.272, 259.781); face(at, kit); look(-52); idle(20); mark("pickup_health")
press("E"); idle(30); mark("healed"); idle(1320); mark("kit_back")
out = ["quorvane-input 1"] + ["axis " + a for a in ("Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel")]
f = 1; held = set()
for n, ax, keys in items:
    for _ in range(n):
        vals = [ax.get(k, 0.0) for k in ("h", "v", "mx", "my")] + [0.0]
        axes = " ".join("%s %s" % (float.hex(float(v)), float.hex(float(v))) for v in vals)
        toks = [k + (":h" if k in held else ":hd") if k in keys else k + ":u" for k in sorted(keys | held)]
        out.append("frame %d mouse 0x0p+0 0x1.68p+9 axes %s keys %s" % (f, axes, " ".join(toks)))
        held = set(keys); f += 1
open(sys.argv[1], "w").write("\n".join(out) + "\n")
print(" ".join("%s:%d" % kv for kv in marks.items()))
PY
marks=$(python3 "$WORK/walk.py" "$WORK/walk.rec")
for pick in pickup_ammo pickup_weapon pickup_health lookout_tower body_looking_down; do
    frame=$(echo "$marks" | tr ' ' '\n' | sed -n "s/^$pick://p")
    cp "$WORK/fresh.db" "$WORK/walk.db"
    shoot "$pick" "$WORK/walk.db" --replay "$WORK/walk.rec" --frames "$frame"
done

# Each landscape from the player's eye, the bot playing: the valley (levels 1-10), the canyon
# (11-20) and the swamp (21-30).
for land in 1:valley 15:canyon 25:swamp; do
    store "$WORK/land_${land#*:}.db" 2
    shoot "landscape_${land#*:}" "$WORK/land_${land#*:}.db" --level "${land%%:*}" --autoplay --frames 600
done

# Each landscape from a hill: a copy of the level scene with a camera of its own above the highest
# ground near (X, Z), raised RISE metres over the crowns and looking across to the middle of the map.
hill() {  # hill NAME LEVEL HEIGHTFIELD X Z RISE
    python3 - "assets/scenes/level.json" "$3" "$4" "$5" "$6" "$WORK/hill_$1.json" <<'PY'
import json, math, struct, sys
src, r16, x, z, rise, out = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]), sys.argv[6]
scene = json.loads("".join(l for l in open(src) if not l.lstrip().startswith("//")))
n = 257; h = struct.unpack("<%dH" % (n * n), open(r16, "rb").read())  # 512 m square, 48 m high.
ground = max(h[j * n + i] for j in range(n) for i in range(n) if math.hypot(i * 2 - x, j * 2 - z) < 24) / 65535 * 48
yaw = math.degrees(math.atan2(256 - x, 256 - z))
scene["objects"].append({"name": "HillCamera", "transform": {"position": [x, ground + rise, z], "rotation": [14, yaw, 0]},
                         "components": [{"type": "Camera", "depth": 50}]})
open(out, "w").write(json.dumps(scene))
PY
    store "$WORK/hill_$1.db" 2
    STEP="--seed 7 --dt 0.0166667" shoot "hill_$1" "$WORK/hill_$1.db" --scene-file "$WORK/hill_$1.json" --level "$2" \
        --autoplay --frames 400
}
TERRAIN=$(dirname "$GAME")/../assets/terrain
hill valley 1 "$TERRAIN/height.r16" 160 192 18
hill canyon 15 "$TERRAIN/canyon/height.r16" 120 432 18
hill swamp 25 "$TERRAIN/swamp/height.r16" 216 288 30

# The creatures that keep to themselves: the herd on its round, the pursuer running at the player and
# the raider on its route (level 5). The player starts beside each (the level with one of its start
# points moved, its place reckoned from the creature's route or spot), turns to face it and stands.
creature_shot() {  # creature_shot NAME LEVEL OBJECT DX DZ YAW PITCH FRAMES
    name=$1 level=$2
    python3 - "$WORK/$name.json" "$WORK/$name.rec" "$@" <<'PY'
import json, sys
scene_out, rec_out, _, _, obj, dx, dz, yaw, pitch, frames = sys.argv[1:11]
scene = json.loads("".join(l for l in open("assets/scenes/level.json") if not l.lstrip().startswith("//")))
objs = {o.get("name"): o for o in scene["objects"]}
o = objs[obj]
at = (o.get("children") or [o])[0]["transform"]["position"]  # a route's first waypoint, or the object
x, z = at[0] + float(dx), at[2] + float(dz)
objs["End4"]["transform"]["position"] = [x, 0, z - 10]  # the player starts 10 units past a start point
json.dump(scene, open(scene_out, "w"))
yaw, pitch = (float(yaw) + 180) % 360 - 180, float(pitch)
lines = ["quorvane-input 1"] + ["axis " + a for a in ("Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel")]
for f in range(1, int(frames) + 1):
    mx, my = (yaw / 40, pitch / 40) if 30 < f <= 50 else (0.0, 0.0)  # 2 degrees a unit, over 20 frames
    axes = " ".join("%s %s" % (float.hex(v), float.hex(v)) for v in (0.0, 0.0, mx, my, 0.0))
    lines.append("frame %d mouse 0x0p+0 0x1.68p+9 axes %s keys " % (f, axes))
open(rec_out, "w").write("\n".join(lines) + "\n")
PY
    # The first seed that puts the player at the moved start point.
    for seed in $(seq 1 60); do
        cp "$WORK/fresh.db" "$WORK/probe.db"
        "$GAME" --headless --scene-file "$WORK/$name.json" --level "$level" --seed "$seed" --frames 30 \
            --prefs "$WORK/probe.db" --summary "$WORK/probe.json" >/dev/null 2>&1
        if python3 -c "import json, sys; p = json.load(open(sys.argv[1]))['player']['position']
s = json.load(open(sys.argv[2]))['objects']
e = [o for o in s if o.get('name') == 'End4'][0]['transform']['position']
sys.exit(abs(p[0] - e[0]) > 0.5 or abs(p[2] - e[2] - 10) > 0.5)" "$WORK/probe.json" "$WORK/$name.json"; then
            break
        fi
    done
    cp "$WORK/fresh.db" "$WORK/$name.db"
    xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --scene-file "$WORK/$name.json" --level "$level" --seed "$seed" \
        --dt 0.0166667 --size 1280x720 --prefs "$WORK/$name.db" --replay "$WORK/$name.rec" --frames "$8" \
        --screenshot "$OUT/$name.png" >/dev/null 2>&1
    echo "$OUT/$name.png"
}
creature_shot herd_walking 1 HerdLoop 20 -28 0 -6 850
creature_shot pursuer_running 1 Pursuer1 0 -30 0 -22 150
creature_shot pursuer_attacking 1 Pursuer1 24 25 -136 12 300
creature_shot raider_on_route 5 RaiderRoute 90 62 -56 -2 2300
