#!/usr/bin/env python3
"""Plays every level headless with the autoplay bot and reports how each one went.

Each level gets a fresh store holding what a player who won every level before it would own: the
coins those wins paid, spent on the guns in price order, every gun owned from level 15 on, the best
owned gun chosen. Levels run four at a time. Per level it prints the outcome, the kills, the game
seconds, the peak memory of the process, and whether the player fell below the ground or the level
never ended. With --memory-check it also runs level 30 for an hour and compares its memory with a
twenty-minute run.

    python3 tools/soak.py --exe build/app/quorvane [--levels 1-30] [--jobs 4] [--markdown]
"""

import argparse
import concurrent.futures
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

LEVELS = 30
GUN_PRICES = {3: 5000, 4: 15000, 5: 25000}  # crossbow, assault rifle, shotgun
ALL_GUNS_FROM = 15
CAP_SECONDS = 1800.0  # A level still running after this much game time counts as a hang.
FALL_LINE = "fell below the terrain"


def owned_guns(level):
    """The guns (1..5) and the coins left of a player about to play `level` after winning all before."""
    coins = sum((k + 3) * 250 for k in range(1, level))
    guns = {1, 2}
    for gun, price in sorted(GUN_PRICES.items(), key=lambda item: item[1]):
        if coins >= price:
            coins -= price
            guns.add(gun)
    if level >= ALL_GUNS_FROM:
        guns = {1, 2, 3, 4, 5}
    return guns, coins


def write_store(path, level):
    """A store in the game's own format, as the menu would leave it before `level`."""
    guns, coins = owned_guns(level)
    rows = {"FirstTime": "false", "MusicOn": "true", "SoundOn": "true", "level": level, "TotCoin": coins,
            "Gun": max(guns), "Sensitivity": None}
    for gun in range(1, 6):
        rows["BGun%d" % gun] = "true" if gun in guns else "false"
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)")
    for key, value in rows.items():
        if value is None:
            continue
        kind = 2 if isinstance(value, str) else 0
        db.execute("INSERT INTO prefs(key, type, value) VALUES(?, ?, ?)", (key, kind, value))
    db.execute("PRAGMA user_version = 1")
    db.commit()
    db.close()
    return guns


def play(exe, level, folder, seconds, stop_on_outcome=True):
    """Runs one level; returns its row of figures."""
    store = os.path.join(folder, "level-%02d.sqlite3" % level)
    summary = os.path.join(folder, "level-%02d-%d.json" % (level, int(seconds)))
    log = os.path.join(folder, "level-%02d-%d.log" % (level, int(seconds)))
    for leftover in (store, summary, log):
        if os.path.exists(leftover):
            os.remove(leftover)
    guns = write_store(store, level)
    args = [exe, "--headless", "--scene", "2", "--level", str(level), "--seed", str(level), "--autoplay",
            "--prefs", store, "--summary", summary, "--log", log, "--seconds", str(seconds)]
    if stop_on_outcome:
        args.append("--stop-on-outcome")
    env = dict(os.environ, XDG_CACHE_HOME=os.path.join(folder, "cache"))
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(proc.pid, 0)
    row = {"level": level, "guns": "".join(str(g) for g in sorted(guns)), "exit": os.waitstatus_to_exitcode(status),
           "peakMB": usage.ru_maxrss / 1024.0}
    try:
        with open(summary) as f:
            s = json.load(f)
    except (OSError, ValueError):
        row.update(outcome="crash", kills=0, target=level + 3, gameSeconds=0.0, realSeconds=0.0, falls=0,
                   hang=False, y=0.0)
        return row
    panel = s["level"]["panel"]
    with open(log, errors="replace") as f:
        falls = sum(1 for line in f if FALL_LINE in line)
    row.update(outcome={"success": "won", "failure": "lost"}.get(panel, "none"), kills=s["level"]["dinoKilled"],
               target=s["level"]["killTarget"], gameSeconds=s["gameSeconds"], realSeconds=s["realSeconds"],
               falls=falls, hang=panel == "none" and stop_on_outcome, y=s["player"]["position"][1] if s["player"] else 0.0,
               killsByWeapon=s["level"].get("killsByWeapon", {}), health=s["player"]["health"] if s["player"] else 0)
    return row


def parse_levels(text):
    first, _, last = text.partition("-")
    return list(range(int(first), int(last or first) + 1))


def markdown(rows):
    lines = ["| Level | Guns | Outcome | Kills | Game s | Real s | Peak MB | Falls | Hang |",
             "|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        lines.append("| %d | %s | %s | %d/%d | %.0f | %.1f | %.0f | %d | %s |" % (
            r["level"], r["guns"], r["outcome"], r["kills"], r["target"], r["gameSeconds"], r["realSeconds"],
            r["peakMB"], r["falls"], "yes" if r["hang"] else "no"))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", default="build/app/quorvane")
    parser.add_argument("--levels", default="1-%d" % LEVELS)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--folder", default=None, help="where stores, logs and summaries go (a temporary folder)")
    parser.add_argument("--markdown", action="store_true", help="print the table as Markdown")
    parser.add_argument("--memory-check", action="store_true", help="also play level 30 for an hour of game time")
    o = parser.parse_args()
    folder = o.folder or tempfile.mkdtemp(prefix="quorvane-soak-")
    os.makedirs(folder, exist_ok=True)
    exe = os.path.abspath(o.exe)
    with concurrent.futures.ThreadPoolExecutor(max_workers=o.jobs) as pool:
        rows = list(pool.map(lambda level: play(exe, level, folder, CAP_SECONDS), parse_levels(o.levels)))
    if o.markdown:
        print(markdown(rows))
    else:
        print("level guns   outcome kills  game-s real-s peak-MB falls hang  by weapon")
        for r in rows:
            print("%5d %-6s %-7s %2d/%-2d %7.0f %6.1f %7.0f %5d %-5s %s" % (
                r["level"], r["guns"], r["outcome"], r["kills"], r["target"], r["gameSeconds"], r["realSeconds"],
                r["peakMB"], r["falls"], "yes" if r["hang"] else "no",
                " ".join("%s:%d" % kv for kv in sorted(r.get("killsByWeapon", {}).items()))))
    won = sum(1 for r in rows if r["outcome"] == "won")
    falls = sum(r["falls"] for r in rows)
    hangs = sum(1 for r in rows if r["hang"])
    crashes = sum(1 for r in rows if r["outcome"] == "crash" or r["exit"] not in (0,))
    print("%d of %d levels won; %d falls below the ground; %d hangs; %d runs that did not exit cleanly" % (
        won, len(rows), falls, hangs, crashes))
    status = 0 if falls == 0 and hangs == 0 and crashes == 0 else 1

    if o.memory_check:
        # Twenty minutes in, the level's waves are at their largest; what grows after that is a leak.
        # The frame-time record is a fixed histogram, so it does not grow with the run.
        short = play(exe, LEVELS, folder, 1200.0, stop_on_outcome=False)
        long = play(exe, LEVELS, folder, 3600.0, stop_on_outcome=False)
        growth = long["peakMB"] - short["peakMB"]
        print("memory at level %d: %.1f MB after 20 min, %.1f MB after 60 min (%s at %.0f s of game time); "
              "growth %.2f MB (limit 2 MB)" % (LEVELS, short["peakMB"], long["peakMB"], long["outcome"],
                                                long["gameSeconds"], growth))
        if growth >= 2.0:
            status = 1
    print("stores, logs and summaries are in %s" % folder)
    return status


if __name__ == "__main__":
    sys.exit(main())
