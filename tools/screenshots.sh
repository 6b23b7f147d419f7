#!/bin/sh
# Takes the game's pictures under a virtual display into docs/screenshots (or $1):
# each gun in hand, aiming down the sights, a hit, the level in play, and both result panels.
# Needs a built tree (make) and xvfb-run; runs are seeded, so the pictures repeat.
set -eu
cd "$(dirname "$0")/.."
OUT=${1:-docs/screenshots}
GAME=${GAME:-build/app/quorvane}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

shoot() {  # shoot NAME STORE ARGS...
    name=$1 store=$2
    shift 2
    xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --scene 2 --size 1280x720 --dt 0.0166667 --seed 7 \
        --prefs "$store" --screenshot "$OUT/$name.png" "$@" >/dev/null 2>&1
    echo "$OUT/$name.png"
}

# A store that owns every gun with gun $2 chosen, made by a first run and then edited.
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

# The guns in hand, the bot facing the first dinosaurs (the knife stays put: the bot skips it).
store "$WORK/knife.db" 1
shoot weapon_knife "$WORK/knife.db" --level 1 --frames 240
for gun in 2:pistol 3:crossbow 4:assault_rifle 5:shotgun; do
    store "$WORK/${gun#*:}.db" "${gun%%:*}"
    shoot "weapon_${gun#*:}" "$WORK/${gun#*:}.db" --level 1 --autoplay --frames "${FRAMES:-700}"
done

# Down the rifle's sights: the bot's own run replayed with the zoom held for its last second.
store "$WORK/sights.db" 4
cp "$WORK/sights.db" "$WORK/sights_rec.db"
"$GAME" --headless --scene 2 --level 1 --autoplay --seed 7 --dt 0.0166667 --frames 700 \
    --prefs "$WORK/sights_rec.db" --record "$WORK/sights.rec" >/dev/null 2>&1
awk '$1 == "frame" && $2 >= 640 { $0 = $0 ($2 == 640 ? " Mouse1:hd" : " Mouse1:h"); sub(/Mouse0:[a-z]*/, "") } { print }' \
    "$WORK/sights.rec" >"$WORK/sights_zoom.rec"
shoot aiming_down_sights "$WORK/sights.db" --level 1 --replay "$WORK/sights_zoom.rec" --frames 700

# Whole levels: in play, won by the bot, lost by a player who never moves.
store "$WORK/play.db" 2
shoot level_in_play "$WORK/play.db" --level 1 --autoplay --frames "${HIT_FRAME:-900}"
store "$WORK/won.db" 2
shoot level_won "$WORK/won.db" --level 1 --autoplay --stop-on-outcome --seconds 600
store "$WORK/lost.db" 2
shoot level_lost "$WORK/lost.db" --level 1 --stop-on-outcome --seconds 600
