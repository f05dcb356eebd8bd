#!/usr/bin/python3
"""Spectrograms of sound files, drawn by sox and laid out on one page, to look at what the
clips and the mixes hold: where their energy lies in frequency and how it dies away.

usage: /usr/bin/python3 tools/sound/spectrograms.py OUT.png TITLE FILE...
Each file gets a panel with its name; stereo files are folded to mono first. Needs sox and
python3-pil.
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

COLUMNS = 3


def spectrogram(path, out, width, height):
    name = os.path.splitext(os.path.basename(path))[0]
    subprocess.run(["sox", path, "-n", "remix", "-", "spectrogram", "-x", str(width), "-y", str(height),
                    "-t", name, "-o", out], check=True)
    return Image.open(out).convert("RGB")


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    out, title, files = argv[1], argv[2], argv[3:]
    few = len(files) <= 4
    columns = min(2 if few else COLUMNS, len(files))
    width, height = (640, 200) if few else (420, 160)
    with tempfile.TemporaryDirectory() as tmp:
        panels = [spectrogram(f, os.path.join(tmp, "%d.png" % i), width, height) for i, f in enumerate(files)]
    pw = max(p.width for p in panels)
    ph = max(p.height for p in panels)
    rows = (len(panels) + columns - 1) // columns
    page = Image.new("RGB", (pw * columns, ph * rows + 24), (0, 0, 0))
    ImageDraw.Draw(page).text((8, 6), title, fill=(230, 230, 230))
    for i, p in enumerate(panels):
        page.paste(p, ((i % columns) * pw, 24 + (i // columns) * ph))
    page.save(out, optimize=True)
    print("wrote", out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
