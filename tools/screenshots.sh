#!/bin/sh
# Takes the game's pictures under a virtual display into docs/screenshots (or $1): each gun in
# hand, down the sights, a hit with blood, shot marks on the ground, the level in play (also with the
# touch controls) and both result panels. Needs a built tree (make) and xvfb-run. Every run is
# seeded on a fixed step, so the pictures repeat; the frame numbers below pick moments of these
# seeded runs.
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
