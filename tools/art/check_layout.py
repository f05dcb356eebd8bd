#!/usr/bin/env python3
"""The sheet layout is written twice: here in layout.py for the art tools and in
src/gfx/sheet_layout.h for the game. This holds the two against each other:
every named rectangle, the sheets, the digit edges, the tile and skin counts and
the frame pieces must agree. Exits 1 and lists each difference when they do not.

    check_layout.py REPO            compare the two
    check_layout.py REPO --self-test  also show that a changed rectangle is caught
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout  # noqa: E402

RECT = re.compile(r"inline constexpr Rect k(\w+) = \{(-?\d+), (-?\d+), (-?\d+), (-?\d+)\};")
EDGES = re.compile(r"inline constexpr int32_t k(\w+)Edges\[11\] = \{([\d, ]+)\};")
INT = re.compile(r"inline constexpr int32_t k(\w+) = (\d+);")
SHEET = re.compile(r'\{"(\w+)", (\d+), (\d+), (true|false)\}')
FRAME = re.compile(r"FramePiece\(int32_t k\) \{ return \{([^}]*)\}; \}")


def all_pics():
    pics = {}
    for sheet in layout.SHEET_ORDER:
        for p in layout.sheet_pics(sheet):
            pics[p.name] = tuple(p.rect)
    return pics


def problems_in(header):
    problems = []
    pics = all_pics()
    rects = 0
    for m in RECT.finditer(header):
        name, rect = m.group(1), tuple(int(v) for v in m.groups()[1:])
        rects += 1
        if name not in pics:
            problems.append("k%s: no picture of that name in layout.py" % name)
        elif pics[name] != rect:
            problems.append("k%s: %s in the game, %s in layout.py" % (name, rect, pics[name]))
    if rects < 30:
        problems.append("only %d rectangles read from the header" % rects)
    edges = {m.group(1): [int(v) for v in m.group(2).split(",")] for m in EDGES.finditer(header)}
    for name, theirs in (("SmallDigit", layout.SMALL_DIGIT_EDGES), ("MenuDigit", layout.MENU_DIGIT_EDGES)):
        if edges.get(name) != list(theirs):
            problems.append("k%sEdges: %s in the game, %s in layout.py" % (name, edges.get(name), theirs))
    ints = {m.group(1): int(m.group(2)) for m in INT.finditer(header)}
    for name, theirs in (("TileCount", layout.TILE_COUNT), ("TileSize", layout.TILE), ("SkinCount", layout.SKIN_COUNT)):
        if ints.get(name) != theirs:
            problems.append("k%s: %s in the game, %s in layout.py" % (name, ints.get(name), theirs))
    sheets = [(m.group(1), int(m.group(2)), int(m.group(3)), m.group(4) == "true") for m in SHEET.finditer(header)]
    theirs = [(n,) + tuple(layout.SHEETS[n]) for n in layout.SHEET_ORDER]
    if sheets != theirs:
        problems.append("kSheets: %s in the game, %s in layout.py" % (sheets, theirs))
    frame = FRAME.search(header)
    if not frame:
        problems.append("FramePiece: not found in the header")
    else:
        for k in range(9):
            ours = tuple(eval(part, {"k": k}) for part in frame.group(1).split(","))
            if ours != tuple(layout.frame_piece_rect(k)):
                problems.append("FramePiece(%d): %s in the game, %s in layout.py" % (k, ours, layout.frame_piece_rect(k)))
    return problems


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    header = open(os.path.join(repo, "src", "gfx", "sheet_layout.h"), encoding="utf-8").read()
    problems = problems_in(header)
    if "--self-test" in sys.argv:
        changed = header.replace("kMsgPause = {0, 137, 168, 178}", "kMsgPause = {0, 137, 169, 178}")
        if changed == header or len(problems_in(changed)) != len(problems) + 1:
            problems.append("self-test: a rectangle changed in the header went unnoticed")
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    print("sheet layout: the game and the art tools agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
