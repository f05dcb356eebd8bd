#!/usr/bin/python3
"""Checks the five sprite sheets the game embeds.

usage: /usr/bin/python3 tools/art/check_sheets.py SHEETDIR

Checked: the file form (24-bit bottom-up BMP, BITMAPINFOHEADER, no compression) and size of
every sheet; black wherever a sheet is see-through (outside every picture, around the keyed
pictures, in the SPRITES_BMP cells the skins paint over); no black hole in any picture that
must show whole, and no colour that turns into the black key at 16 bits per pixel; and the
promises the drawing code relies on (tile 23, the word cuts, seamless earth, four different
stones, lit forms that differ, digits that do not run into each other).
Exits 1 and lists every problem when one is found.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402

import bmpio  # noqa: E402
import layout  # noqa: E402

# A hole smaller than this inside lettering is a stray pixel, not the counter of a letter.
MIN_COUNTER = 3


def black(a):
    return ~a.any(axis=-1)


def key_at_16_bits(a):
    """Pixels that are not black but become black when reduced to 5-6-5 bits."""
    r, g, b = (a[..., i].astype(int) for i in range(3))
    return ~black(a) & ((r >> 3) == 0) & ((g >> 2) == 0) & ((b >> 3) == 0)


def outside(mask_black):
    """Black pixels joined to the rectangle's edge through black pixels (4-neighbours)."""
    reach = np.zeros_like(mask_black)
    reach[0, :], reach[-1, :], reach[:, 0], reach[:, -1] = (mask_black[0, :], mask_black[-1, :],
                                                           mask_black[:, 0], mask_black[:, -1])
    while True:
        grown = reach.copy()
        grown[1:] |= reach[:-1]
        grown[:-1] |= reach[1:]
        grown[:, 1:] |= reach[:, :-1]
        grown[:, :-1] |= reach[:, 1:]
        grown &= mask_black
        if (grown == reach).all():
            return reach
        reach = grown


def components(mask):
    """Sizes and first pixels of the 4-connected components of a small boolean array."""
    seen = np.zeros_like(mask)
    out = []
    for y, x in zip(*np.nonzero(mask)):
        if seen[y, x]:
            continue
        stack, n = [(y, x)], 0
        seen[y, x] = True
        while stack:
            cy, cx = stack.pop()
            n += 1
            for ny, nx in ((cy - 1, cx), (cy + 1, cx), (cy, cx - 1), (cy, cx + 1)):
                if 0 <= ny < mask.shape[0] and 0 <= nx < mask.shape[1] and mask[ny, nx] and not seen[ny, nx]:
                    seen[ny, nx] = True
                    stack.append((ny, nx))
        out.append((n, (int(x), int(y))))
    return out


def crop(img, rect):
    l, t, r, b = rect
    return img[t:b, l:r]


def check_picture(sheet, pic, img, keyed, problems):
    a = crop(img, pic.rect)
    l, t = pic.rect[0], pic.rect[1]
    blk = black(a)

    def at(xy):
        return "(%d,%d)" % (l + xy[0], t + xy[1])

    where = "%s %s" % (sheet, pic.name)
    if pic.kind == "black":
        if not blk.all():
            ys, xs = np.nonzero(~blk)
            problems.append("%s: got a coloured pixel at %s, expected all black" % (where, at((xs[0], ys[0]))))
        return
    if blk.all():
        problems.append("%s: got an empty picture, expected something drawn" % where)
        return
    if pic.kind == "solid":
        if blk.any():
            ys, xs = np.nonzero(blk)
            problems.append("%s: got %d pure-black pixels (first at %s), expected none in an opaque picture"
                            % (where, int(blk.sum()), at((xs[0], ys[0]))))
        return
    if pic.kind == "icon":
        ring = np.concatenate([blk[0], blk[-1], blk[:, 0], blk[:, -1]])
        if not ring.all():
            problems.append("%s: got colour on the picture's edge, expected a black border to meet the "
                            "black panel" % where)
        return
    if pic.kind in ("sprite", "text"):
        holes = blk & ~outside(blk)
        for size, xy in components(holes):
            if pic.kind == "sprite" or size < MIN_COUNTER:
                problems.append("%s: got a see-through hole of %d pixels at %s, expected the picture whole"
                                % (where, size, at(xy)))
    if pic.kind == "frame" and pic.name == "FramePiece 8":
        yy, xx = np.mgrid[0:a.shape[0], 0:a.shape[1]]
        odd = (xx + yy + l + t) % 2 == 1
        if not ((blk == ~odd) | (blk == odd)).all() or blk[odd].any() == blk[~odd].any():
            problems.append("%s: got no checkerboard, expected dark blue and black pixels alternating" % where)
        else:
            c = a[~blk].astype(int)
            if not ((c[:, 2] > c[:, 0]) & (c[:, 2] > c[:, 1])).all():
                problems.append("%s: got fill pixels that are not blue" % where)


def check_sheet_form(name, data, problems):
    try:
        img, info = bmpio.decode_bmp(data)
    except bmpio.BmpError as e:
        problems.append("%s: %s" % (name, e))
        return None
    w, h, _ = layout.SHEETS[name]
    if (info["width"], info["height"]) != (w, h):
        problems.append("%s: got %dx%d, expected %dx%d" % (name, info["width"], info["height"], w, h))
        return None
    return img


def check_sheet(name, img, problems):
    w, h, keyed = layout.SHEETS[name]
    pics = layout.sheet_pics(name)
    covered = np.zeros((h, w), bool)
    for p in pics:
        l, t, r, b = p.rect
        covered[t:b, l:r] = True
        check_picture(name, p, img, keyed, problems)
    stray = ~covered & ~black(img)
    if stray.any():
        ys, xs = np.nonzero(stray)
        problems.append("%s: got %d coloured pixels outside every picture (first at (%d,%d)), expected black"
                        % (name, int(stray.sum()), xs[0], ys[0]))
    if keyed:
        lost = key_at_16_bits(img)
        if lost.any():
            ys, xs = np.nonzero(lost)
            problems.append("%s: got %d pixels so dark they turn into the black key at 16 bits (first at "
                            "(%d,%d)), expected them lifted" % (name, int(lost.sum()), xs[0], ys[0]))


def seam_ratio(block):
    """How much larger the step across the tile edges of a 2x2-tiled block is than inside."""
    big = np.tile(block.astype(float), (2, 2, 1))
    dx = np.abs(np.diff(big, axis=1)).mean(axis=(0, 2))   # per column boundary
    dy = np.abs(np.diff(big, axis=0)).mean(axis=(1, 2))
    seams_x = dx[[39, 79, 119]]
    seams_y = dy[[39, 79, 119]]
    inner_x = np.delete(dx, [39, 79, 119]).mean()
    inner_y = np.delete(dy, [39, 79, 119]).mean()
    return max(seams_x.max() / max(inner_x, 1e-6), seams_y.max() / max(inner_y, 1e-6))


def colour_histogram(a, bins=4):
    """Share of the pixels in each of bins^3 colour boxes."""
    q = (a.reshape(-1, 3).astype(int) * bins) // 256
    h = np.bincount(q[:, 0] * bins * bins + q[:, 1] * bins + q[:, 2], minlength=bins ** 3)
    return h / h.sum()


def pixel_luminance(a):
    return a.astype(float) @ np.array([0.299, 0.587, 0.114])


def luminance(a):
    return float(pixel_luminance(a).mean())


def check_promises(sheets, problems):
    sp, sk, mm, ot = (sheets.get(n) for n in ("SPRITES_BMP", "SKINS_BMP", "MAINMENU_BMP", "OTHER_BMP"))
    if sp is not None:
        t23, t29 = crop(sp, layout.tile_rect(23)), crop(sp, layout.tile_rect(29))
        if not (t23[:, 1:] == t29[:, :-1]).all() or not black(t23[:, :1]).all() \
                or not black(t29[:, -1:]).all():
            problems.append("SPRITES_BMP tile 23: got a picture that is not tile 29 moved one pixel right")
        # The fireball: a white-hot flash first, then fire that fills its cell and runs on
        # across the cell's edges into the blasts beside it.
        flash = crop(sp, layout.tile_rect(layout.BLAST_FLASH))
        smoke = [crop(sp, layout.tile_rect(i)) for i in layout.WISP_TILES]
        lit = pixel_luminance(flash[~black(flash)])
        smoky = max(pixel_luminance(t[~black(t)]).mean() for t in smoke)
        if lit.size == 0 or lit.max() < 250 or lit.mean() < smoky + 60:
            problems.append("SPRITES_BMP tile %d: got a flash no brighter than the smoke, expected it white-hot"
                            % layout.BLAST_FLASH)
        for i in layout.BLAST_FIRE:
            t = crop(sp, layout.tile_rect(i))
            if black(t).any():
                problems.append("SPRITES_BMP tile %d: got see-through pixels, expected fire out to the cell's "
                                "edges" % i)
            elif seam_ratio(np.tile(t, (2, 2, 1))) > 1.8:
                problems.append("SPRITES_BMP tile %d: got fire that steps at the cell's edges, expected it to run "
                                "on into the blasts beside it" % i)
    for sheet, name, cut in layout.WORD_SPLITS:
        img = sheets.get(sheet)
        if img is None:
            continue
        p = layout.find_pic(sheet, name)
        band = img[p.rect[1]:p.rect[3], cut - 2:cut + 2]
        if not black(band).all():
            problems.append("%s %s: got letters across column %d, expected a gap where the picture is cut"
                            % (sheet, name, cut))
    if sk is not None:
        earth_means = []
        for s in range(layout.SKIN_COUNT):
            cells = {c: crop(sk, layout.skin_cell_rect(s, c)) for c in range(12)}
            e = layout.SKIN_EARTH
            block = np.concatenate([np.concatenate([cells[e[0]], cells[e[1]]], 1),
                                    np.concatenate([cells[e[2]], cells[e[3]]], 1)], 0)
            ratio = seam_ratio(block)
            if ratio > 1.8:
                problems.append("SKINS_BMP skin %d: got earth tiles whose edges step %.1f times more than "
                                "their insides, expected them to tile seamlessly" % (s, ratio))
            earth_means.append(colour_histogram(block))
            if luminance(cells[layout.SKIN_GROUND]) > luminance(block) - 20:
                problems.append("SKINS_BMP skin %d: got empty ground about as bright as the earth, "
                                "expected dug-out ground clearly darker" % s)
            stones = np.concatenate([cells[c][~black(cells[c])] for c in layout.SKIN_STONES])
            if np.linalg.norm(stones.mean(axis=0) - block.reshape(-1, 3).mean(axis=0)) < 45:
                problems.append("SKINS_BMP skin %d: got stones close to the colour of the earth, expected them "
                                "to stand out" % s)
            masks = [~black(cells[c]) for c in layout.SKIN_STONES]
            for i in range(4):
                for j in range(i + 1, 4):
                    if (masks[i] ^ masks[j]).sum() < 40:
                        problems.append("SKINS_BMP skin %d: stones %d and %d got the same outline, expected "
                                        "four different looks" % (s, i, j))
        for i in range(len(earth_means)):
            for j in range(i + 1, len(earth_means)):
                shared = np.minimum(earth_means[i], earth_means[j]).sum()
                if shared > 0.5:
                    problems.append("SKINS_BMP: skins %d and %d got earth sharing %d%% of its colours, expected "
                                    "different worlds" % (i, j, round(100 * shared)))
    if mm is not None:
        for a, b in (("StartButton", "StartButtonLit"), ("HelpButton", "HelpButtonLit"),
                     ("ExitButton", "ExitButtonLit"), ("ArrowLeft", "ArrowLeftLit"),
                     ("ArrowRight", "ArrowRightLit"), ("PointerRed", "PointerGreen")):
            pa, pb = crop(mm, layout.find_pic("MAINMENU_BMP", a).rect), crop(mm, layout.find_pic("MAINMENU_BMP", b).rect)
            if pa.shape == pb.shape and np.abs(pa.astype(int) - pb.astype(int)).mean() < 10:
                problems.append("MAINMENU_BMP %s and %s: got nearly the same picture, expected them to differ"
                                % (a, b))
    for sheet, img, prefix in (("MAINMENU_BMP", mm, "MenuDigit"), ("OTHER_BMP", ot, "SmallDigit")):
        if img is None:
            continue
        for d in range(10):
            a = crop(img, layout.find_pic(sheet, "%s %d" % (prefix, d)).rect)
            if not (black(a[:, 0]).all() and black(a[:, -1]).all()):
                problems.append("%s %s %d: got ink in its first or last column, expected a gap so that "
                                "digits drawn side by side stay apart" % (sheet, prefix, d))


def check_all(datas):
    """datas: sheet name -> file bytes (or None when missing). Returns the list of problems."""
    problems = []
    sheets = {}
    for name in layout.SHEET_ORDER:
        data = datas.get(name)
        if data is None:
            problems.append("%s: got no file, expected %s.bmp" % (name, name))
            continue
        img = check_sheet_form(name, data, problems)
        if img is not None:
            sheets[name] = img
            check_sheet(name, img, problems)
    check_promises(sheets, problems)
    return problems


def read_dir(sheetdir):
    datas = {}
    for name in layout.SHEET_ORDER:
        path = os.path.join(sheetdir, name + ".bmp")
        if os.path.exists(path):
            with open(path, "rb") as f:
                datas[name] = f.read()
    return datas


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: check_sheets.py SHEETDIR\n")
        return 2
    problems = check_all(read_dir(argv[1]))
    count = sum(len(layout.sheet_pics(n)) for n in layout.SHEET_ORDER)
    for p in problems:
        print("FAIL " + p)
    if problems:
        print("%d problems in the sheets of %s" % (len(problems), argv[1]))
        return 1
    print("ok: %d pictures on %d sheets in %s" % (count, len(layout.SHEET_ORDER), argv[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
