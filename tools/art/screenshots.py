#!/usr/bin/python3
"""Screenshots taken by the headless harness from the game's own drawing: the main menu, the
first level of each skin, and a chain explosion in each skin.

usage: /usr/bin/python3 tools/art/screenshots.py SIM OUTDIR
SIM is the built gravelorn-sim; writes OUTDIR/menu.png, level-skin0.png ... level-skin4.png and
chain-skin0.png ... chain-skin4.png.

For the chains, board N is played with skin N - 1. Its field of bombs is set off by one bomb
that falls into it at the start of play, and the chain runs through it a cell per decision
tick; the shot is taken halfway through a step, when fire, smoke and flashes are all on screen.
"""
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import bmpio  # noqa: E402

# '#' hard wall, 'b' brick, '.' earth, ' ' empty, '*' bomb, 'B' box of bombs, 'F' fuel barrel,
# 'm' mushroom, '1'..'4' stones, 'T' tank, 'y' yellow mutant, 'p' purple mutant.
BOARD = """\
##########################
#........................#
#..1.......*..2......3...#
#.......... ...........4.#
#...bbb.... .......bbb...#
#...b.....**.*.......b...#
#.T.b..*.****.**.2...b...#
#......***.*.***.*.......#
#.....*.*****.**.*.......#
#...3..****.*****.*.3....#
#......***F*.**B*.*......#
#......*.*****.**........#
#....1...**.*.**.........#
#........................#
#..m..........4.......2..#
#.mm.....................#
#........................#
#...bbbbbb.......bbbbb...#
#........................#
#.....1.........3........#
#........................#
#..........######........#
#..........#yp..#........#
#..........######........#
#........................#
##########################
"""
CODES = {"#": 3, "b": 4, ".": 5, " ": 6, "*": 8, "B": 9, "F": 10, "m": 11, "1": 15, "2": 16, "3": 17,
         "4": 18, "T": 0, "y": 1, "p": 2}


def board_lines():
    rows = BOARD.splitlines()
    assert len(rows) == 26 and all(len(r) == 26 for r in rows)
    return [" ".join(str(CODES[c]) for c in r) for r in rows]


PLAY = ["frame 20 26", "tap SPACE", "frame 20"]  # the level number shown, then play


def chain_script(level, shot):
    lines = ["board %d" % level] + board_lines() + ["end", "start %d" % level] + PLAY + \
        ["tick 7", "frame 20 2", "screenshot %s" % shot]
    return lines


def level_script(level, shot):
    return ["start %d" % level] + PLAY + ["frame 20 10", "screenshot %s" % shot]


def menu_script(shot):
    return ["menu", "pointer 400 300", "frame 20 40", "screenshot %s" % shot]


def shoot(sim, tmp, name, lines, out):
    shot = os.path.join(tmp, name + ".bmp")
    path = os.path.join(tmp, name + ".sim")
    with open(path, "w") as f:
        f.write("\n".join(lines(shot)) + "\n")
    subprocess.run([sim, path], check=True, stdout=subprocess.DEVNULL)
    with open(shot, "rb") as f:
        img = bmpio.decode_bmp(f.read())[0]
    dest = os.path.join(out, name + ".png")
    Image.fromarray(img).save(dest, optimize=True)
    print("wrote", dest)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    sim, out = argv[1], argv[2]
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        shoot(sim, tmp, "menu", menu_script, out)
        for skin in range(5):
            shoot(sim, tmp, "level-skin%d" % skin, lambda shot: level_script(skin + 1, shot), out)
            shoot(sim, tmp, "chain-skin%d" % skin, lambda shot: chain_script(skin + 1, shot), out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
