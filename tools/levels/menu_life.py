#!/usr/bin/python3
"""Checks that every level the main menu can pick (1 to 29) shows life behind
the menu: for each level it seeds the generator so that the menu loads that
level, runs three seconds of menu frames and reports how often a mutant
changed cell and whether stones or bombs fell or explosions burned.

    /usr/bin/python3 tools/levels/menu_life.py build/gravelorn-sim
"""
import re
import subprocess
import sys


def menu_level(seed):
    """The level the menu loads first after `seed S`: 1 + (first draw mod 29)."""
    state = (seed * 214013 + 2531011) & 0xFFFFFFFF
    return 1 + ((state >> 16) & 0x7FFF) % 29


def seeds():
    found, s = {}, 0
    while len(found) < 29:
        found.setdefault(menu_level(s), s)
        s += 1
    return found


def main(sim):
    quiet = 0
    for level, seed in sorted(seeds().items()):
        script = f"seed {seed}\nmenu\nshow pools\n" + "frame 20 2\nshow pools\n" * 75
        out = subprocess.run([sim], input=script, capture_output=True, text=True, check=True).stdout
        samples = out.split("yellow count=")[1:]
        cells = [set(re.findall(r"^(?:yellow|purple) \d+ x=(\d+) y=(\d+)", s, re.M)) for s in samples]
        moves = sum(1 for a, b in zip(cells, cells[1:]) if a != b)
        falls = sum(len(re.findall(r"^(?:stone|bomb) \d+", s, re.M)) for s in samples)
        fires = sum(len(re.findall(r"^explosion \d+", s, re.M)) for s in samples)
        print(f"level {level:2d} (seed {seed:2d}): mutants moved in {moves} of 75 samples, "
              f"{falls} falling objects seen, {fires} explosions seen")
        quiet += moves == 0 and falls == 0
    return 1 if quiet else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "build/gravelorn-sim"))
