#!/usr/bin/env python3
"""Checks that every engine and game library includes only its own headers and those of the
libraries it links, and that those links form no loop.

A library is a folder whose CMakeLists.txt calls quorvane_library(NAME DEPS ... PRIVATE_DEPS ...);
its headers are "engine/x/..." or "game/x/..." paths under that folder. A library links what it
lists and, as CMake passes them on, the DEPS (public) of those, and so on down.

The game wing's line in docs/architecture.md ("game: shared ── kit/input ── ...") must name every
game library, each to the right of every game library it links, so the page and the build agree.

usage: check_layers.py [ROOT]      exit 0 when clean, 1 with one line per fault
"""

import pathlib
import re
import sys

CALL = re.compile(r"quorvane_library\s*\(([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:engine|game)/[^"]+)"', re.M)
WINGS = ("engine", "game")


def libraries(root):
    """Maps each library's folder (relative, posix) to (name, public deps, private deps)."""
    libs = {}
    for wing in WINGS:
        for cmake in sorted((root / wing).rglob("CMakeLists.txt")):
            text = re.sub(r"#[^\n]*", "", cmake.read_text())
            for call in CALL.finditer(text):
                words = call.group(1).split()
                public, private, into = set(), set(), None
                for w in words[1:]:
                    if w in ("DEPS", "PRIVATE_DEPS"):
                        into = public if w == "DEPS" else private
                    elif into is not None:
                        into.add(w)
                folder = cmake.parent.relative_to(root).as_posix()
                libs[folder] = (words[0], public, private)
    return libs


def linked(libs):
    """Each library's name to every library it links, directly or through public deps."""
    public = {name: pub for name, pub, _ in libs.values()}
    closure = {}

    def down(name, seen):
        for dep in public.get(name, ()):
            if dep not in seen:
                seen.add(dep)
                down(dep, seen)
        return seen

    for name, pub, priv in libs.values():
        seen = set()
        for dep in pub | priv:
            seen.add(dep)
            down(dep, seen)
        closure[name] = seen
    return closure


def owner(path, folders):
    """The library folder a repository path belongs to: the longest folder that holds it."""
    best = None
    for folder in folders:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def include_faults(root, libs):
    faults = []
    folders = list(libs)
    reach = linked(libs)
    for folder, (name, _, _) in sorted(libs.items()):
        deps = reach[name]
        for source in sorted((root / folder).iterdir()):
            if source.suffix not in (".h", ".cpp"):
                continue
            rel = source.relative_to(root).as_posix()
            text = source.read_text()
            for match in INCLUDE.finditer(text):
                target = owner(match.group(1), folders)
                if target is None or target == folder:
                    continue
                other = libs[target][0]
                if other not in deps:
                    line = text.count("\n", 0, match.start()) + 1
                    faults.append(f"{rel}:{line}: {name} includes {match.group(1)} of {other}, "
                                  f"which it does not link")
    return faults


def loop_faults(libs):
    graph = {name: {d for d in pub | priv if d.startswith(WINGS)} for name, pub, priv in libs.values()}
    state, faults = {}, []

    def visit(node, trail):
        state[node] = "open"
        for dep in sorted(graph.get(node, ())):
            if state.get(dep) == "open":
                loop = trail[trail.index(dep):] + [dep] if dep in trail else [node, dep]
                faults.append("libraries link in a loop: " + " -> ".join(loop))
            elif dep not in state:
                visit(dep, trail + [dep])
        state[node] = "done"

    for name in sorted(graph):
        if name not in state:
            visit(name, [name])
    return faults


def docs_faults(root, libs):
    page = root / "docs" / "architecture.md"
    if not page.exists():
        return []
    line = next((l for l in page.read_text().splitlines() if l.startswith("game: ")), None)
    if line is None:
        return [f"{page.relative_to(root)}: no line starting with 'game: ' draws the game wing's layers"]
    order = ["game_" + name.strip().replace("/", "_") for name in line[len("game: "):].split("──")]
    game = {name: pub | priv for name, pub, priv in libs.values() if name.startswith("game_")}
    faults = [f"docs/architecture.md: the game line leaves out {name}" for name in sorted(set(game) - set(order))]
    for i, name in enumerate(order):
        if name not in game:
            faults.append(f"docs/architecture.md: the game line names {name}, which no CMakeLists.txt builds")
            continue
        for dep in sorted(d for d in game[name] if d.startswith("game_")):
            if dep not in order[:i]:
                faults.append(f"docs/architecture.md: the game line puts {name} left of {dep}, which it links")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    libs = libraries(root)
    if not libs:
        print(f"{root}: no quorvane_library calls found under engine/ or game/")
        return 1
    faults = include_faults(root, libs) + loop_faults(libs) + docs_faults(root, libs)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
