"""Bold lettering: glyph masks from DejaVu Sans Bold, lit as raised, outlined letters."""
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from render import box_blur, dilate, ramp, rgb, shift

FONT_DIRS = ["/usr/share/fonts/truetype/dejavu"]
BOLD = "DejaVuSans-Bold.ttf"
REF_SIZE = 240


def font_path(name=BOLD):
    for d in FONT_DIRS:
        p = os.path.join(d, name)
        if os.path.exists(p):
            return p
    raise SystemExit("font %s not found: install the Debian package fonts-dejavu-core" % name)


_fonts = {}


def font(size=REF_SIZE, name=BOLD):
    key = (name, size)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(font_path(name), size)
    return _fonts[key]


def cap_metrics():
    f = font()
    l, t, r, b = f.getbbox("H")
    return t, b - t


def word_mask(text, track=0.0):
    """Glyph coverage of `text` at the reference size, cropped to the ink horizontally and to
    the cap band (with room for overshoot) vertically. Returns (mask float 0..1, cap top row)."""
    f = font()
    cap_top, cap_h = cap_metrics()
    pad = int(0.12 * cap_h)
    width = int(f.getlength(text) + len(text) * track * REF_SIZE + REF_SIZE)
    img = Image.new("L", (width, REF_SIZE * 2), 0)
    d = ImageDraw.Draw(img)
    x = REF_SIZE // 4
    for ch in text:
        d.text((x, REF_SIZE // 2), ch, font=f, fill=255)
        x += f.getlength(ch) + track * REF_SIZE
    a = np.asarray(img, float) / 255.0
    top = REF_SIZE // 2 + cap_top - pad
    a = a[top: top + cap_h + 2 * pad]
    cols = np.nonzero(a.max(axis=0) > 0)[0]
    a = a[:, cols[0]: cols[-1] + 1]
    return a, pad


def scaled_mask(text, cap_px, ss, hscale=1.0, track=0.0):
    """Glyph coverage at ss times sheet size whose capitals are cap_px sheet pixels high.
    Returns (mask, offset of the cap top in mask rows)."""
    a, pad = word_mask(text, track)
    cap_h = cap_metrics()[1]
    s = cap_px * ss / cap_h
    h = max(1, int(round(a.shape[0] * s)))
    w = max(1, int(round(a.shape[1] * s * hscale)))
    img = Image.fromarray(np.round(a * 255).astype(np.uint8)).resize((w, h), Image.LANCZOS)
    return np.asarray(img, float) / 255.0, int(round(pad * s))


def natural_width(text, cap_px, track=0.0):
    a, _ = word_mask(text, track)
    return a.shape[1] * cap_px / cap_metrics()[1]


class Style:
    def __init__(self, stops, outline, shadow=None, outline_px=2.0, shadow_px=(2, 2),
                 relief=2.2, gloss=0.55, shine=30.0, band=None):
        self.stops = stops            # gradient down the letters, positions 0 (cap top) .. 1
        self.outline = outline        # rgb of the outline
        self.shadow = shadow          # rgb of the drop shadow, or None
        self.outline_px = outline_px
        self.shadow_px = shadow_px
        self.relief = relief          # height of the letter faces, sheet pixels
        self.gloss = gloss
        self.shine = shine


def letters(scene, text, x, cap_top, cap_px, style, hscale=1.0, track=0.0, align="left", width=None):
    """Draw raised letters into the scene with their cap band starting at row cap_top.

    Positions and sizes are in the scene's model units (sheet pixels unless it is scaled)."""
    ss = scene.ss
    k = scene.mscale
    m, pad = scaled_mask(text, cap_px * k, ss, hscale, track)
    H, W = scene.X.shape
    px = (x - scene.mx0) * k
    x0 = int(round(px * ss))
    if align == "center":
        x0 = int(round((px + width * k / 2.0) * ss - m.shape[1] / 2.0))
    y0 = int(round((cap_top - scene.my0) * k * ss)) - pad
    full = np.zeros((H, W))
    ys, xs = max(0, y0), max(0, x0)
    ye, xe = min(H, y0 + m.shape[0]), min(W, x0 + m.shape[1])
    full[ys:ye, xs:xe] = m[ys - y0: ye - y0, xs - x0: xe - x0]
    glyph = full >= 0.5
    paint_letters(scene, glyph, full, cap_top, cap_px, style)
    return glyph


def paint_letters(scene, glyph, soft, cap_top, cap_px, style):
    ss = scene.ss * scene.mscale
    ring = dilate(glyph, style.outline_px * ss)
    if style.shadow is not None:
        dx, dy = (int(round(v * ss)) for v in style.shadow_px)
        sh = shift(ring, dx, dy)
        scene.put(sh & ~ring, style.shadow, z=0.0, flat=1.0)
    scene.put(ring, style.outline, z=0.0)
    t = (scene.Y - cap_top) / cap_px
    alb = ramp(t, style.stops)
    # The faces rise from the outline with a rounded edge: blur the glyph to get the slope.
    z = box_blur(glyph.astype(float), max(1, int(0.9 * ss))) * style.relief
    scene.put(glyph, alb, z=z, gloss=style.gloss, shine=style.shine)


GOLD = Style(
    stops=[(0.0, rgb(255, 252, 205)), (0.38, rgb(255, 214, 60)), (0.62, rgb(247, 150, 20)),
           (1.0, rgb(190, 60, 8))],
    outline=rgb(58, 18, 4), shadow=rgb(22, 10, 4))
