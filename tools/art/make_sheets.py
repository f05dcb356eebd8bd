#!/usr/bin/python3
"""Draws the game's five sprite sheets and writes them as 24-bit BMP files.

usage: /usr/bin/python3 tools/art/make_sheets.py OUTDIR

Everything is drawn from code; the only input is DejaVu Sans Bold (Debian fonts-dejavu-core).
The same code gives the same bytes on every run.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402

import bmpio  # noqa: E402
import layout  # noqa: E402
import skins  # noqa: E402
import sprites  # noqa: E402
import ui  # noqa: E402


def sprites_sheet():
    sheet = np.zeros((240, 320, 3), np.uint8)
    tiles = {}
    for base, pics in ((0, sprites.tank_tiles()), (4, sprites.yellow_tiles()), (8, sprites.purple_tiles()),
                       (28, sprites.mushroom_tiles()), (32, sprites.explosion_tiles())):
        for i, img in enumerate(pics):
            tiles[base + i] = img
    tiles[15] = sprites.extra_tank_tile()
    tiles[21] = sprites.bomb_box_tile()
    tiles[22] = sprites.fuel_barrel_tile()
    # Tile 23 is the yellow mushroom moved one pixel to the right.
    t23 = np.zeros_like(tiles[29])
    t23[:, 1:] = tiles[29][:, :-1]
    tiles[23] = t23
    for i, img in tiles.items():
        l, t, r, b = layout.tile_rect(i)
        sheet[t:b, l:r] = img
    return sheet


def skins_sheet():
    sheet = np.zeros((400, 240, 3), np.uint8)
    for s in range(layout.SKIN_COUNT):
        for c, img in skins.skin_cells(s).items():
            l, t, r, b = layout.skin_cell_rect(s, c)
            sheet[t:b, l:r] = img
    return sheet


BUILDERS = {
    "SPRITES_BMP": sprites_sheet,
    "OTHER_BMP": ui.other_sheet,
    "TEXTS_BMP": ui.texts_sheet,
    "MAINMENU_BMP": ui.mainmenu_sheet,
    "SKINS_BMP": skins_sheet,
}


def build(name):
    img = BUILDERS[name]()
    w, h, _ = layout.SHEETS[name]
    assert img.shape == (h, w, 3), (name, img.shape)
    return img


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_sheets.py OUTDIR\n")
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    for name in layout.SHEET_ORDER:
        data = bmpio.encode_bmp(build(name))
        path = os.path.join(out, name + ".bmp")
        with open(path, "wb") as f:
            f.write(data)
        print("wrote %s (%d bytes)" % (path, len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
