#!/usr/bin/env python3
"""The floors of src/: which folders may include which.

The world (board, hazards, actors, game) includes nothing that draws or runs
the program; drawing (gfx, ui) never includes the app; sound is told of
events and never includes the app. Between floors the includes run one way
only, so no circle runs through two floors; the platform layers (sdl,
headless) sit beside the program they are linked into. Prints every include that
breaks a rule and exits 1 if there is one.

    tools/check_floors.py [REPO]
"""
import os
import re
import sys

FLOORS = {
    "board": "world", "hazards": "world", "actors": "world", "game": "world",
    "gfx": "drawing", "ui": "drawing",
    "sound": "sound",
    "app": "app", "settings": "app", "replay": "app",
    "platform": "seam",
    "resources": "resources",
    # The two implementations of the seam are each linked into one program of
    # their own and may use any floor (the real game's main, its settings file).
    "platform/sdl": "platform layer",
    "platform/headless": "platform layer",
}

# (from, to, why): the arrows that must never be.
NEVER = [
    ("world", "drawing", "the rules never draw: drawing reads their state"),
    ("world", "app", "the world knows no loop, window, input or settings file"),
    ("drawing", "app", "drawing is called from above and never calls up"),
    ("sound", "app", "sound is told, it does not ask"),
] + [("seam", above, "the seam speaks the game's terms and knows none of its floors")
     for above in ("world", "drawing", "sound", "app")]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def folder_of(path):
    """src/gfx/draw.cpp -> gfx; src/platform/sdl/x.cpp -> platform/sdl."""
    parts = path.split("/")
    if len(parts) < 3 or parts[0] != "src":
        return None
    if parts[1] == "platform" and len(parts) > 3:
        return "platform/" + parts[2]
    return parts[1]


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    src = os.path.join(repo, "src")
    edges = {}  # (from floor, to floor) -> [(file, line, include)]
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, repo).replace(os.sep, "/")
            here = FLOORS.get(folder_of(rel))
            text = open(full, encoding="utf-8").read()
            for m in INCLUDE.finditer(text):
                target = m.group(1)
                there = FLOORS.get(folder_of("src/" + target)) if "/" in target else None
                if not here or not there or here == there:
                    continue
                line = text.count("\n", 0, m.start()) + 1
                edges.setdefault((here, there), []).append((rel, line, target))

    problems = []
    for a, b, why in NEVER:
        for rel, line, target in edges.get((a, b), []):
            problems.append(f"{rel}:{line}: includes {target}: {a} -> {b}: {why}")
    # Between two floors the includes run one way only.
    for (a, b), uses in sorted(edges.items()):
        if a < b and (b, a) in edges:
            back = edges[(b, a)]
            problems.append(
                f"{a} and {b} include each other: {uses[0][0]} -> {uses[0][2]}, {back[0][0]} -> {back[0][2]}"
            )
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    print(f"floors: {sum(len(v) for v in edges.values())} includes between floors, all downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
