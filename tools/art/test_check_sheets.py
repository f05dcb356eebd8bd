#!/usr/bin/python3
"""Proves that the sheet checker catches the faults it is there for: each case spoils one
thing in a copy of the committed sheets and expects the checker to name it.

usage: /usr/bin/python3 tools/art/test_check_sheets.py SHEETDIR
"""
import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402

import bmpio  # noqa: E402
import check_sheets  # noqa: E402
import layout  # noqa: E402


def tile(i):
    return layout.tile_rect(i)


def skin(s, c):
    return layout.skin_cell_rect(s, c)


def pic(sheet, name):
    return layout.find_pic(sheet, name).rect


def set_px(sheet, x, y, colour):
    def spoil(imgs):
        imgs[sheet][y, x] = colour
    return spoil


def centre_px(sheet, rect, colour):
    l, t, r, b = rect
    return set_px(sheet, (l + r) // 2, (t + b) // 2, colour)


def copy_rect(sheet, src, dst):
    def spoil(imgs):
        a = imgs[sheet]
        l, t, r, b = src
        L, T = dst[0], dst[1]
        a[T:T + b - t, L:L + r - l] = a[t:b, l:r].copy()
    return spoil


def mirror_rect(sheet, rect):
    def spoil(imgs):
        l, t, r, b = rect
        imgs[sheet][t:b, l:r] = imgs[sheet][t:b, l:r][:, ::-1].copy()
    return spoil


def fill_rect(sheet, rect, colour):
    def spoil(imgs):
        l, t, r, b = rect
        imgs[sheet][t:b, l:r] = colour
    return spoil


def column(sheet, x, rect, colour):
    def spoil(imgs):
        imgs[sheet][rect[1] + rect[3] >> 1, x] = colour
    return spoil


def hole_in_letter(imgs):
    # A black pixel where a letter's face is: first opaque pixel with opaque neighbours all round.
    l, t, r, b = pic("TEXTS_BMP", "MsgPause")
    a = imgs["TEXTS_BMP"][t:b, l:r]
    solid = a.any(axis=-1)
    core = solid[1:-1, 1:-1] & solid[:-2, 1:-1] & solid[2:, 1:-1] & solid[1:-1, :-2] & solid[1:-1, 2:]
    ys, xs = np.nonzero(core)
    a[ys[len(ys) // 2] + 1, xs[len(xs) // 2] + 1] = 0


# (what is spoiled, how, words the checker's report must contain)
CASES = [
    ("black pixel in the opaque bomb box", centre_px("SPRITES_BMP", tile(21), 0), "pure-black pixels"),
    ("see-through hole in the tank", centre_px("SPRITES_BMP", tile(2), 0), "see-through hole"),
    ("hole in a letter of PAUSE", hole_in_letter, "see-through hole"),
    ("colour in a cell the skins paint over", centre_px("SPRITES_BMP", tile(12), (90, 90, 90)),
     "expected all black"),
    ("colour outside every picture", set_px("TEXTS_BMP", 403, 5, (200, 0, 0)), "outside every picture"),
    ("unused sprite cell drawn on", centre_px("SPRITES_BMP", tile(46), (9, 9, 9)), "expected all black"),
    ("black pixel in the empty ground", set_px("SKINS_BMP", 200, 85, 0), "pure-black pixels"),
    ("near-black that 16 bits turns into the key", centre_px("SPRITES_BMP", tile(4), (4, 3, 6)),
     "turn into the black key"),
    ("earth tile mirrored", mirror_rect("SKINS_BMP", skin(2, 0)), "tile seamlessly"),
    ("two stones alike", copy_rect("SKINS_BMP", skin(1, 2), skin(1, 3)), "same outline"),
    ("ground as bright as the earth", copy_rect("SKINS_BMP", skin(3, 0), skin(3, 5)), "clearly darker"),
    ("two worlds with the same earth", lambda imgs: [copy_rect("SKINS_BMP", skin(0, c), skin(4, c))(imgs)
                                                     for c in (0, 1, 6, 7)], "different worlds"),
    ("tile 23 not the mushroom moved right", centre_px("SPRITES_BMP", tile(23), (255, 0, 0)),
     "moved one pixel right"),
    ("letters across the cut of GAME OVER!", column("TEXTS_BMP", 174, pic("TEXTS_BMP", "MsgGameOver"),
                                                    (255, 200, 0)), "where the picture is cut"),
    ("letters across the cut of START LEVEL", column("MAINMENU_BMP", 147, pic("MAINMENU_BMP", "StartLevelLabel"),
                                                     (255, 200, 0)), "where the picture is cut"),
    ("menu digit touching its neighbour", set_px("MAINMENU_BMP", 301, 230, (255, 255, 0)), "stay apart"),
    ("panel digit touching its neighbour", set_px("OTHER_BMP", 38, 12, (255, 255, 0)), "stay apart"),
    ("lit button the same as the plain one", copy_rect("MAINMENU_BMP", pic("MAINMENU_BMP", "HelpButton"),
                                                       pic("MAINMENU_BMP", "HelpButtonLit")), "expected them to differ"),
    ("frame fill not checkered", fill_rect("MAINMENU_BMP", pic("MAINMENU_BMP", "FramePiece 8"), (20, 30, 90)),
     "checkerboard"),
    ("panel icon running into the panel's edge", set_px("OTHER_BMP", 0, 40, (255, 0, 0)), "black border"),
    ("panel background not black", set_px("OTHER_BMP", 100, 150, (1, 1, 1)), "expected all black"),
    ("blast fire not reaching the cell's edge", set_px("SPRITES_BMP", 80, 180, 0), "out to the cell's edges"),
    ("blast fire stepping at the cell's edge", mirror_rect("SPRITES_BMP", (80, 160, 100, 200)), "run on into"),
    ("flash as dull as the smoke", copy_rect("SPRITES_BMP", tile(38), tile(32)), "white-hot"),
    ("stones the colour of their earth", lambda imgs: [fill_rect("SKINS_BMP", skin(3, c), (128, 120, 114))(imgs)
                                                       for c in layout.SKIN_STONES], "stand out"),
    ("empty message picture", fill_rect("TEXTS_BMP", pic("TEXTS_BMP", "MsgOutOfTime"), 0), "empty picture"),
]


def spoil_bytes(name, how):
    def spoil(datas):
        datas[name] = how(datas[name])
    return spoil


def wrong_size(data):
    img, _ = bmpio.decode_bmp(data)
    return bmpio.encode_bmp(img[:-1])


def thirty_two_bits(data):
    return data[:28] + struct.pack("<H", 32) + data[30:]


def compressed(data):
    return data[:30] + struct.pack("<I", 1) + data[34:]


def truncated(data):
    return data[:-100]


def top_down(data):
    h = struct.unpack_from("<i", data, 22)[0]
    return data[:22] + struct.pack("<i", -h) + data[26:]


FILE_CASES = [
    ("sheet one row short", spoil_bytes("OTHER_BMP", wrong_size), "expected 200x156"),
    ("32 bits per pixel", spoil_bytes("SPRITES_BMP", thirty_two_bits), "expected 24"),
    ("compressed", spoil_bytes("TEXTS_BMP", compressed), "compression"),
    ("truncated file", spoil_bytes("SKINS_BMP", truncated), "do not add up"),
    ("rows stored top-down", spoil_bytes("MAINMENU_BMP", top_down), "bottom-up"),
    ("sheet missing", lambda datas: datas.pop("SKINS_BMP"), "got no file"),
]


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: test_check_sheets.py SHEETDIR\n")
        return 2
    datas = check_sheets.read_dir(argv[1])
    passed = failed = 0
    base = check_sheets.check_all(datas)
    if base:
        print("FAIL the committed sheets themselves: " + "; ".join(base))
        failed += 1
    else:
        passed += 1
    images = {n: bmpio.decode_bmp(d)[0] for n, d in datas.items()}
    cases = [(label, spoil, words, False) for label, spoil, words in CASES]
    cases += [(label, spoil, words, True) for label, spoil, words in FILE_CASES]
    for label, spoil, words, on_bytes in cases:
        if on_bytes:
            spoilt = dict(datas)
            spoil(spoilt)
        else:
            imgs = {n: a.copy() for n, a in images.items()}
            spoil(imgs)
            spoilt = {n: bmpio.encode_bmp(a) for n, a in imgs.items()}
        problems = check_sheets.check_all(spoilt)
        if any(words in p for p in problems):
            passed += 1
        else:
            failed += 1
            print("FAIL %s: got %s, expected a problem saying '%s'" % (label, problems or "no problem", words))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
