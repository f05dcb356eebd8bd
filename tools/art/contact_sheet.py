#!/usr/bin/python3
"""Contact sheet of the five sprite sheets: each at twice its size, every named rectangle
outlined and labelled.

usage: /usr/bin/python3 tools/art/contact_sheet.py [SHEETDIR [OUT.png]]
(defaults: resources/bitmaps and docs/art/contact-sheet.png under the repository)
"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(HERE))

from PIL import Image, ImageDraw, ImageFont  # noqa: E402

import bmpio  # noqa: E402
import layout  # noqa: E402
import lettering  # noqa: E402

ZOOM = 2
GAP = 24
COLOURS = [(255, 0, 255), (0, 255, 255), (255, 255, 0), (80, 255, 80), (255, 140, 0), (120, 160, 255)]


def short_label(sheet, pic):
    n = pic.name
    if sheet == "SPRITES_BMP":
        i = int(n.split()[1])
        return "%d %s" % (i, layout.TILE_NAMES.get(i, "")) if i < layout.TILE_COUNT else ""
    if sheet == "SKINS_BMP":
        s, c = int(n.split()[1]), int(n.split()[3])
        return "s%d c%d %s" % (s, c, layout.SKIN_CELL_NAMES[c])
    if n.startswith("SmallDigit") or n.startswith("MenuDigit"):
        return n.split()[1]
    if n.startswith("FramePiece"):
        return "F" + n.split()[1]
    return n


def load(sheetdir, name):
    with open(os.path.join(sheetdir, name + ".bmp"), "rb") as f:
        return bmpio.decode_bmp(f.read())[0]


def draw_sheet(name, img, font):
    h, w, _ = img.shape
    big = Image.fromarray(img).resize((w * ZOOM, h * ZOOM), Image.NEAREST)
    d = ImageDraw.Draw(big)
    pics = [p for p in layout.sheet_pics(name) if short_label(name, p)]
    # Pictures that are part of a larger one get their label at the bottom.
    inner = set()
    for p in pics:
        for q in pics:
            if p is not q and q.rect[0] <= p.rect[0] and q.rect[1] <= p.rect[1] and \
                    q.rect[2] >= p.rect[2] and q.rect[3] >= p.rect[3]:
                inner.add(p.name)
    for k, p in enumerate(pics):
        col = COLOURS[k % len(COLOURS)]
        l, t, r, b = (v * ZOOM for v in p.rect)
        d.rectangle([l, t, r - 1, b - 1], outline=col)
        text = short_label(name, p)
        tw = d.textlength(text, font=font)
        if p.width * ZOOM < tw + 4 and p.height * ZOOM < 30:
            text = text.split()[0]
        y = b - 12 if p.name in inner else t + 1
        d.text((l + 2, y), text, font=font, fill=col, stroke_width=1, stroke_fill=(0, 0, 0))
    return big


def main(argv):
    sheetdir = argv[1] if len(argv) > 1 else os.path.join(ROOT, "resources", "bitmaps")
    out = argv[2] if len(argv) > 2 else os.path.join(ROOT, "docs", "art", "contact-sheet.png")
    font = ImageFont.truetype(lettering.font_path("DejaVuSans.ttf"), 10)
    title_font = ImageFont.truetype(lettering.font_path(), 14)
    shown = {n: draw_sheet(n, load(sheetdir, n), font) for n in layout.SHEET_ORDER}
    rows = [["SPRITES_BMP", "MAINMENU_BMP"], ["TEXTS_BMP", "OTHER_BMP", "SKINS_BMP"]]
    head = 22
    width = max(sum(shown[n].width for n in row) + GAP * (len(row) + 1) for row in rows)
    height = sum(max(shown[n].height for n in row) + head + GAP for row in rows) + GAP
    canvas = Image.new("RGB", (width, height), (48, 48, 56))
    d = ImageDraw.Draw(canvas)
    y = GAP
    for row in rows:
        x = GAP
        for n in row:
            w, h, keyed = layout.SHEETS[n]
            note = "black is see-through" if keyed else "drawn opaque"
            d.text((x, y), "%s  %dx%d, shown at %dx; %s" % (n, w, h, ZOOM, note), font=title_font,
                   fill=(235, 235, 235))
            canvas.paste(shown[n], (x, y + head))
            x += shown[n].width + GAP
        y += max(shown[n].height for n in row) + head + GAP
    os.makedirs(os.path.dirname(out), exist_ok=True)
    canvas.save(out, optimize=True)
    print("wrote %s (%d bytes)" % (out, os.path.getsize(out)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
