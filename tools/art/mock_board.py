#!/usr/bin/python3
"""Mock screens built from the committed sheets the way the game draws them, for judging the
art in context: a patch of board in every skin, the status panel, a banner, and the main menu.

usage: /usr/bin/python3 tools/art/mock_board.py [SHEETDIR [OUTDIR]]
(defaults: resources/bitmaps and docs/art; writes mock-skins.png and mock-menu.png)
"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(HERE))

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import bmpio  # noqa: E402
import layout  # noqa: E402

T = layout.TILE


def load_sheets(sheetdir):
    out = {}
    for n in layout.SHEET_ORDER:
        with open(os.path.join(sheetdir, n + ".bmp"), "rb") as f:
            out[n] = bmpio.decode_bmp(f.read())[0]
    return out


def blit(dst, src, rect, x, y, keyed):
    l, t, r, b = rect
    part = src[t:b, l:r]
    h, w = part.shape[:2]
    if x < 0 or y < 0 or x + w > dst.shape[1] or y + h > dst.shape[0]:
        return  # like the game: a copy that does not fit is dropped
    region = dst[y:y + h, x:x + w]
    if keyed:
        m = part.any(axis=-1)
        region[m] = part[m]
    else:
        region[:] = part


def apply_skin(sprites, skins, s):
    sp = sprites.copy()
    for cell, tile, overlay in layout.APPLY_SKIN_STEPS:
        l, t, r, b = layout.skin_cell_rect(s, cell)
        tl, tt, _, _ = layout.tile_rect(tile)
        blit(sp, skins, (l, t, r, b), tl, tt, overlay)
    return sp


# Board legend: cell codes as characters.
CODES = {"#": 3, "b": 4, ".": 5, " ": 6, "*": 8, "B": 9, "F": 10, "m": 11, "X": 12, "+": 13,
         "1": 15, "2": 16, "3": 17, "4": 18, "T": 6, "Y": 6, "P": 6}
CELL_TILES = {3: 12, 4: 13, 6: 14, 8: 20, 9: 21, 11: 14, 12: 14, 15: 24, 16: 25, 17: 26, 18: 27}

PATCH = [
    "############",
    "#..1..2..4.#",
    "#.   *.  ..#",
    "#bb Y   3. #",
    "#. T F. .. #",
    "#..+ B.P.*.#",
    "#.4.mmX ...#",
    "############",
]


def draw_cells(page, sp, rows, ox=0, oy=0):
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            code = CODES[ch]
            px, py = ox + x * T, oy + y * T
            if code == 5:
                tile = 16 + (x % 2) + 2 * (y % 2)
            else:
                tile = CELL_TILES.get(code, 14)
            blit(page, sp, layout.tile_rect(tile), px, py, False)
            if code in (10, 13):
                blit(page, sp, layout.tile_rect(22 if code == 10 else 15), px, py, True)


def draw_patch(sheets, s, banner=None):
    sp = apply_skin(sheets["SPRITES_BMP"], sheets["SKINS_BMP"], s)
    page = np.zeros((len(PATCH) * T, len(PATCH[0]) * T, 3), np.uint8)
    draw_cells(page, sp, PATCH)

    def tile(i, cx, cy, dx=0, dy=0):
        blit(page, sp, layout.tile_rect(i), cx * T + dx, cy * T + dy, True)

    # The tank halfway into the empty cell on its right: the dug strip first, then the tank.
    l, t, _, _ = layout.tile_rect(14)
    blit(page, sp, (l, t, l + 14, t + T), 4 * T, 4 * T, False)
    tile(2, 3, 4, dx=14)
    tile(7, 4, 3)          # yellow mutant facing down
    tile(8, 7, 5)          # purple mutant facing left
    tile(41, 7, 2, dy=16)  # a stone falling through the open shaft
    tile(44, 2, 2, dy=0)   # a bomb about to drop
    tile(28, 4, 6)
    tile(31, 5, 6)
    tile(32 + (s % 3) * 2, 6, 6)
    tile(36 + (s % 2), 7, 6)
    if banner is not None:
        banner(page, sheets)
    return page


def level_banner(page, sheets):
    mm = sheets["MAINMENU_BMP"]
    x, y = 158, 146
    blit(page, mm, layout.find_pic("MAINMENU_BMP", "LevelWord").rect, x, y, True)
    x += 116
    for d in (0, 7):
        r = layout.find_pic("MAINMENU_BMP", "MenuDigit %d" % d).rect
        blit(page, mm, r, x, y, True)
        x += r[2] - r[0]


def message_banner(name, x, y):
    def draw(page, sheets):
        blit(page, sheets["TEXTS_BMP"], layout.find_pic("TEXTS_BMP", name).rect, x, y, True)
    return draw


def complete_banner(page, sheets):
    tx = sheets["TEXTS_BMP"]
    blit(page, tx, layout.find_pic("TEXTS_BMP", "MsgGame").rect, 8, 140, True)
    blit(page, tx, layout.find_pic("TEXTS_BMP", "MsgComplete").rect, 8 + 174, 140, True)


def small_number(page, other, x, y, value, digits):
    s = "%d" % value
    s = "0" * max(0, digits - len(s)) + s
    for ch in s:
        r = (layout.SMALL_DIGIT_EDGES[int(ch)], 0, layout.SMALL_DIGIT_EDGES[int(ch) + 1], 25)
        blit(page, other, r, x, y, False)
        x += r[2] - r[0]
    blit(page, other, layout.find_pic("OTHER_BMP", "PanelBlank").rect, x, y, False)


def panel_column(sheets, height):
    """The status panel as at 640x480, cut off at `height` rows."""
    other = sheets["OTHER_BMP"]
    page = np.zeros((480, 150, 3), np.uint8)
    for name, x, y in (("PanelClock", 35, 40), ("PanelTank", 10, 140), ("PanelBomb", 15, 198),
                       ("PanelFuel", 13, 268), ("PanelYellowMutant", 10, 338),
                       ("PanelPurpleMutant", 10, 398)):
        blit(page, other, layout.find_pic("OTHER_BMP", name).rect, x, y, False)
    for value, x, y, n in ((37, 68, 294, 2), (5, 68, 154, 2), (12, 68, 224, 2), (1873, 20, 96, 4),
                           (3, 68, 354, 2), (6, 68, 418, 2)):
        small_number(page, other, x, y, value, n)
    return page[:, :120][:height]


def menu_mock(sheets):
    """The main menu at 800x600 over a board of the first skin."""
    mm = sheets["MAINMENU_BMP"]
    sp = apply_skin(sheets["SPRITES_BMP"], sheets["SKINS_BMP"], 0)
    rows = []
    for y in range(16):
        row = ""
        for x in range(21):
            if y in (0, 15) or x in (0, 20):
                row += "#"
            else:
                h = (x * 7 + y * 13 + (x * y) % 5) % 11
                row += ".... .1.3b*"[h] if (x + y) % 3 else "..  2.4.  ."[h]
        rows.append(row)
    page = np.zeros((640, 840, 3), np.uint8)
    draw_cells(page, sp, rows)
    page = page[10:610, 10:810].copy()

    def pic(name):
        return layout.find_pic("MAINMENU_BMP", name).rect

    blit(page, mm, pic("TitleLogo"), 800 // 2 - 215, 76, True)
    blit(page, mm, pic("StartButtonLit"), 540, 230, True)
    blit(page, mm, pic("HelpButton"), 540, 330, True)
    blit(page, mm, pic("ExitButton"), 540, 430, True)
    panel = np.zeros((330, 380, 3), np.uint8)
    w, h = 380, 330
    fp = layout.frame_piece_rect
    for x in range(10, w, 10):
        blit(panel, mm, fp(1), x, 0, False)
        blit(panel, mm, fp(3), x, h - 10, False)
    for y in range(10, h, 10):
        blit(panel, mm, fp(0), 0, y, False)
        blit(panel, mm, fp(2), w - 10, y, False)
    blit(panel, mm, fp(4), 0, 0, False)
    blit(panel, mm, fp(5), w - 10, 0, False)
    blit(panel, mm, fp(6), w - 10, h - 10, False)
    blit(panel, mm, fp(7), 0, h - 10, False)
    for x in range(10, w - 10, 10):
        for y in range(10, h - 10, 10):
            blit(panel, mm, fp(8), x, y, False)
    blit(panel, mm, pic("StartLevelLabel"), 63, 40, True)
    blit(panel, mm, pic("GameSpeedLabel"), 69, 130, True)
    blit(panel, mm, pic("ResolutionLabel"), 68, 220, True)
    for name, x, y in (("ArrowLeft", 192, 83), ("ArrowRightLit", 222, 83), ("ArrowLeft", 227, 173),
                       ("ArrowRight", 257, 173), ("ArrowLeft", 272, 263), ("ArrowRight", 302, 263)):
        blit(panel, mm, pic(name), x, y, True)
    blit(page, panel, (0, 0, 380, 330), 100, 200, True)

    def number(x, y, value, digits):
        s = "%d" % value
        s = "0" * max(0, digits - len(s)) + s
        for ch in s:
            r = pic("MenuDigit " + ch)
            blit(page, mm, r, x, y, True)
            x += r[2] - r[0]
        return x

    number(232, 280, 7, 2)
    x = number(197, 370, 100, 3)
    blit(page, mm, pic("PercentSign"), x, 370, True)
    x = number(152, 460, 1024, 4)
    blit(page, mm, pic("TimesSign"), x, 460, True)
    number(x + 32, 460, 768, 3)
    blit(page, mm, pic("PointerGreen"), 330, 296, True)
    blit(page, mm, pic("PointerRed"), 700, 520, True)
    return page


def main(argv):
    sheetdir = argv[1] if len(argv) > 1 else os.path.join(ROOT, "resources", "bitmaps")
    outdir = argv[2] if len(argv) > 2 else os.path.join(ROOT, "docs", "art")
    sheets = load_sheets(sheetdir)
    # Five skins, then the first again under a different message; the status panel at the side.
    shows = [(0, level_banner), (1, message_banner("MsgPause", 156, 140)),
             (2, message_banner("MsgOutOfTime", 108, 145)), (3, complete_banner),
             (4, message_banner("MsgEnemiesDestroyed", 38, 145)),
             (0, message_banner("MsgGameOver", 68, 140))]
    patches = [draw_patch(sheets, s, b) for s, b in shows]
    ph, pw = patches[0].shape[:2]
    gap = 8
    grid = np.full((2 * ph + 3 * gap, 3 * pw + 5 * gap + 120, 3), 48, np.uint8)
    for k, p in enumerate(patches):
        gx, gy = k % 3, k // 3
        y0, x0 = gap + gy * (ph + gap), gap + gx * (pw + gap)
        grid[y0:y0 + ph, x0:x0 + pw] = p
    col = panel_column(sheets, 480)
    x0 = gap + 3 * (pw + gap)
    grid[gap:gap + 480, x0:x0 + 120] = col
    os.makedirs(outdir, exist_ok=True)
    out = os.path.join(outdir, "mock-skins.png")
    Image.fromarray(grid).save(out, optimize=True)
    print("wrote %s (%d bytes)" % (out, os.path.getsize(out)))
    out = os.path.join(outdir, "mock-menu.png")
    Image.fromarray(menu_mock(sheets)).save(out, optimize=True)
    print("wrote %s (%d bytes)" % (out, os.path.getsize(out)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
