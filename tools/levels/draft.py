#!/usr/bin/python3
"""Helpers for drafting a level's text source.

A draft starts as earth inside a hard-wall frame; shapes are painted onto it,
stones or bombs are scattered where they will rest, and the result is written
as resources/levels/levelNN.txt. The text file is the source that is kept:
a draft only saves typing, and the text may be edited by hand afterwards.

    from draft import Grid
    g = Grid()
    g.rect(3, 10, 5, 11, '_')          # a 3x2 cave
    g.put(4, 11, 'y')
    g.scatter('o', 40, (1, 1, 24, 7), seed=2)
    g.save(2, 1400, "A stone field over seven caves.")

`python3 draft.py FILE` prints the counts of a text level next to the table.
"""
import random
import sys

SYMBOLS = "Typ#%._o*BFmX+"
COUNTED = "yp o*BFmX+".replace(" ", "")

# Time value, tank start and the counts of y p o * B F m X + for levels 1..30.
TABLE = {
    1: (1800, 4, 5, 13, 4, 37, 12, 1, 2, 3, 2, 1),
    2: (1400, 21, 3, 13, 0, 46, 7, 0, 0, 0, 0, 0),
    3: (1100, 12, 1, 11, 19, 27, 54, 1, 1, 5, 0, 1),
    4: (1600, 3, 14, 13, 6, 65, 2, 2, 0, 17, 1, 1),
    5: (1244, 20, 4, 15, 6, 115, 1, 3, 0, 0, 0, 1),
    6: (1300, 24, 12, 8, 8, 33, 2, 1, 1, 0, 0, 0),
    7: (800, 1, 1, 12, 4, 0, 0, 0, 0, 20, 0, 0),
    8: (1244, 1, 1, 14, 0, 90, 4, 0, 0, 5, 0, 0),
    9: (1100, 2, 22, 17, 1, 12, 0, 1, 1, 12, 0, 0),
    10: (944, 1, 24, 15, 1, 25, 0, 0, 0, 0, 0, 0),
    11: (944, 3, 3, 12, 8, 45, 22, 0, 0, 0, 0, 1),
    12: (1300, 2, 5, 6, 5, 51, 0, 1, 0, 0, 3, 1),
    13: (1100, 13, 12, 12, 0, 21, 0, 0, 0, 0, 1, 0),
    14: (1244, 24, 1, 11, 11, 15, 0, 3, 0, 0, 0, 0),
    15: (444, 8, 12, 5, 1, 1, 3, 0, 0, 0, 0, 1),
    16: (944, 3, 3, 11, 9, 73, 3, 2, 1, 0, 1, 1),
    17: (1244, 10, 13, 18, 2, 8, 108, 1, 0, 12, 0, 1),
    18: (1400, 13, 1, 13, 3, 40, 26, 4, 0, 2, 0, 3),
    19: (1300, 24, 1, 7, 3, 86, 14, 1, 0, 2, 0, 1),
    20: (1300, 16, 11, 6, 16, 28, 22, 2, 2, 1, 0, 1),
    21: (1100, 1, 1, 10, 11, 44, 5, 2, 0, 0, 1, 1),
    22: (1300, 12, 10, 17, 10, 2, 32, 1, 1, 0, 0, 1),
    23: (1400, 12, 13, 16, 8, 23, 3, 1, 2, 6, 0, 1),
    24: (1400, 1, 1, 10, 2, 181, 7, 1, 2, 0, 0, 1),
    25: (800, 24, 1, 8, 3, 91, 11, 1, 1, 0, 0, 1),
    26: (944, 23, 2, 11, 9, 35, 0, 3, 0, 0, 0, 0),
    27: (1600, 24, 1, 11, 0, 61, 14, 1, 2, 0, 0, 4),
    28: (644, 12, 21, 6, 10, 14, 6, 2, 0, 0, 0, 0),
    29: (144, 12, 18, 8, 20, 69, 5, 1, 1, 4, 0, 1),
    30: (744, 7, 24, 28, 3, 93, 20, 2, 1, 7, 0, 1),
}


class Grid:
    def __init__(self, fill="."):
        self.c = [[fill] * 26 for _ in range(26)]
        for i in range(26):
            self.c[0][i] = self.c[25][i] = self.c[i][0] = self.c[i][25] = "#"

    def put(self, x, y, ch):
        assert 0 < x < 25 and 0 < y < 25, (x, y)
        self.c[y][x] = ch

    def get(self, x, y):
        return self.c[y][x]

    def rect(self, x0, y0, x1, y1, ch):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, ch)

    def art(self, x0, y0, lines):
        """Paints a block of text; spaces keep what is there."""
        for dy, line in enumerate(lines):
            for dx, ch in enumerate(line):
                if ch != " ":
                    self.put(x0 + dx, y0 + dy, ch)

    def resting(self, x, y, stack=False):
        """A stone or bomb put at (x, y) would stay put at the start: on earth
        or brick, or (with stack) on a stone with earth on both sides."""
        below = self.c[y + 1][x]
        if below in ".%":
            return True
        return stack and below == "o" and self.c[y][x - 1] == "." and self.c[y][x + 1] == "."

    def scatter(self, ch, n, box, seed=1, ok=None, stack=False):
        """Puts n of ch on earth cells of box (x0, y0, x1, y1) where they rest
        and pass ok(grid, x, y)."""
        rnd = random.Random(seed)
        x0, y0, x1, y1 = box
        cells = [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)]
        rnd.shuffle(cells)
        placed = 0
        for x, y in cells:
            if placed == n:
                break
            if self.c[y][x] != "." or not self.resting(x, y, stack):
                continue
            if ok and not ok(self, x, y):
                continue
            self.c[y][x] = ch
            placed += 1
        assert placed == n, f"only {placed} of {n} placed"

    def count(self, ch):
        return sum(row.count(ch) for row in self.c)

    def text(self, level, time, comment=""):
        out = []
        for line in comment.splitlines():
            out.append("; " + line if line else ";")
        out += [f"level {level}", f"time {time}"]
        out += ["".join(r) for r in self.c]
        return "\n".join(out) + "\n"

    def save(self, level, time, comment="", path=None):
        path = path or f"resources/levels/level{level:02d}.txt"
        with open(path, "w") as f:
            f.write(self.text(level, time, comment))
        report(path)


def load(path):
    rows, level = [], 0
    for line in open(path):
        line = line.rstrip("\n")
        if line.startswith(";") or not line:
            continue
        if line.startswith("level "):
            level = int(line.split()[1])
            continue
        if line.startswith("time "):
            continue
        rows.append(line)
    return level, rows


def report(path):
    level, rows = load(path)
    facts = TABLE[level]
    counts = {ch: sum(r.count(ch) for r in rows) for ch in SYMBOLS}
    want = dict(zip(COUNTED, facts[3:]))
    diffs = [f"{ch} {counts[ch]}/{want[ch]}" for ch in COUNTED if counts[ch] != want[ch]]
    tank = [(x, y) for y, r in enumerate(rows) for x, ch in enumerate(r) if ch == "T"]
    if tank != [(facts[1], facts[2])]:
        diffs.append(f"tank {tank} not {(facts[1], facts[2])}")
    print(f"{path}: " + ("counts ok" if not diffs else "; ".join(diffs)))


if __name__ == "__main__":
    for p in sys.argv[1:]:
        report(p)
