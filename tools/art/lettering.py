"""The game's own lettering: a heavy, chamfered display face drawn from strokes, lit as raised,
outlined letters.

Every glyph is a set of centre lines in cap-height units (0 at the cap top, 1 at the baseline)
traced with an octagonal pen, so straight, slanted and cut-off corners all share one weight and
the letters look machined rather than typeset. DejaVu is only used for the labels of the
contact sheet, which is documentation, not game art.
"""
import os

import numpy as np
from PIL import Image

from render import box_blur, dilate, ramp, rgb, shift

FONT_DIRS = ["/usr/share/fonts/truetype/dejavu"]
BOLD = "DejaVuSans-Bold.ttf"

CAP = 200            # raster size of one cap height when a word is first drawn
WEIGHT = 0.2         # stroke width, in cap heights
CHAMFER = 0.2        # how far a cut corner reaches along each side
GAP = 0.13           # room between the ink of neighbouring letters
SPACE = 0.34         # advance of a space
OVERSHOOT = 0.12     # rows kept above and below the cap band


def font_path(name=BOLD):
    for d in FONT_DIRS:
        p = os.path.join(d, name)
        if os.path.exists(p):
            return p
    raise SystemExit("font %s not found: install the Debian package fonts-dejavu-core" % name)


def _glyphs():
    h = WEIGHT / 2
    y0, y1, ym = h, 1 - h, 0.5
    c = CHAMFER
    g = {}

    def glyph(ch, width, *paths):
        g[ch] = (width, [list(p) for p in paths])

    def box(x0, x1, top, bottom, k=c):
        """A closed octagon: the cut-cornered bowl of O, D, 0 and 8."""
        return [(x0 + k, top), (x1 - k, top), (x1, top + k), (x1, bottom - k), (x1 - k, bottom),
                (x0 + k, bottom), (x0, bottom - k), (x0, top + k), (x0 + k, top)]

    def X(width):
        return h, width - h, width / 2

    x0, x1, xm = X(0.8)
    glyph("A", 0.8, [(x0, y1), (x0, y0 + c), (x0 + c, y0), (x1 - c, y0), (x1, y0 + c), (x1, y1)],
          [(x0, 0.57), (x1, 0.57)])
    x0, x1, xm = X(0.76)
    glyph("B", 0.76, [(x0, y1), (x0, y0), (x1 - c - 0.05, y0), (x1 - 0.05, y0 + c), (x1 - 0.05, ym - 0.1),
                      (x1 - 0.15, ym)],
          [(x0, ym), (x1 - c, ym), (x1, ym + c), (x1, y1 - c), (x1 - c, y1), (x0, y1)])
    x0, x1, xm = X(0.74)
    glyph("C", 0.74, [(x1, y0), (x0 + c, y0), (x0, y0 + c), (x0, y1 - c), (x0 + c, y1), (x1, y1)])
    x0, x1, xm = X(0.8)
    glyph("D", 0.8, [(x0, y0), (x1 - c, y0), (x1, y0 + c), (x1, y1 - c), (x1 - c, y1), (x0, y1), (x0, y0)])
    x0, x1, xm = X(0.68)
    glyph("E", 0.68, [(x1, y0), (x0, y0), (x0, y1), (x1, y1)], [(x0, ym), (x1 - 0.1, ym)])
    glyph("F", 0.66, [(x1, y0), (x0, y0), (x0, y1)], [(x0, ym), (x1 - 0.1, ym)])
    x0, x1, xm = X(0.8)
    glyph("G", 0.8, [(x1, y0), (x0 + c, y0), (x0, y0 + c), (x0, y1 - c), (x0 + c, y1), (x1, y1), (x1, 0.54),
                     (xm, 0.54)])
    glyph("H", 0.8, [(x0, y0), (x0, y1)], [(x1, y0), (x1, y1)], [(x0, ym), (x1, ym)])
    glyph("I", 2 * h, [(h, y0), (h, y1)])
    x0, x1, xm = X(0.64)
    glyph("L", 0.64, [(x0, y0), (x0, y1), (x1, y1)])
    x0, x1, xm = X(0.98)
    glyph("M", 0.98, [(x0, y1), (x0, y0), (xm, 0.6), (x1, y0), (x1, y1)])
    x0, x1, xm = X(0.82)
    glyph("N", 0.82, [(x0, y1), (x0, y0), (x1, y1), (x1, y0)])
    glyph("O", 0.82, box(x0, x1, y0, y1))
    x0, x1, xm = X(0.74)
    glyph("P", 0.74, [(x0, y1), (x0, y0), (x1 - c, y0), (x1, y0 + c), (x1, 0.55 - 0.14), (x1 - 0.14, 0.55),
                      (x0, 0.55)])
    x0, x1, xm = X(0.78)
    glyph("R", 0.78, [(x0, y1), (x0, y0), (x1 - c, y0), (x1, y0 + c), (x1, 0.55 - 0.14), (x1 - 0.14, 0.55),
                      (x0, 0.55)], [(x0 + 0.3, 0.55), (x1, y1)])
    x0, x1, xm = X(0.74)
    glyph("S", 0.74, [(x1, y0), (x0 + c, y0), (x0, y0 + c), (x0, ym - 0.1), (x0 + 0.1, ym), (x1 - 0.1, ym),
                      (x1, ym + 0.1), (x1, y1 - c), (x1 - c, y1), (x0, y1)])
    x0, x1, xm = X(0.76)
    glyph("T", 0.76, [(x0, y0), (x1, y0)], [(xm, y0), (xm, y1)])
    x0, x1, xm = X(0.8)
    glyph("U", 0.8, [(x0, y0), (x0, y1 - c), (x0 + c, y1), (x1 - c, y1), (x1, y1 - c), (x1, y0)])
    x0, x1, xm = X(0.84)
    glyph("V", 0.84, [(x0, y0), (x0, 0.45), (xm, y1), (x1, 0.45), (x1, y0)])
    x0, x1, xm = X(0.8)
    glyph("X", 0.8, [(x0, y0), (x1, y1)], [(x0, y1), (x1, y0)])
    x0, x1, xm = X(0.82)
    glyph("Y", 0.82, [(x0, y0), (x0, 0.26), (xm, 0.56), (x1, 0.26), (x1, y0)], [(xm, 0.56), (xm, y1)])
    glyph("!", 2 * h, [(h, y0), (h, 0.6)], [(h, y1 - 0.03), (h, y1)])
    x0, x1, xm = X(0.92)
    glyph("%", 0.92, box(x0, x0 + 0.3, y0, y0 + 0.3, 0.1), box(x1 - 0.3, x1, y1 - 0.3, y1, 0.1),
          [(x1 - 0.06, y0), (x0 + 0.06, y1)])
    # Digits: one width but for 1, like a counter's.
    x0, x1, xm = X(0.72)
    glyph("0", 0.72, box(x0, x1, y0, y1))
    glyph("1", 0.5, [(h, 0.3), (0.5 - h, y0), (0.5 - h, y1)])
    glyph("2", 0.72, [(x0, y0), (x1 - c, y0), (x1, y0 + c), (x1, 0.42), (x0, 0.8), (x0, y1), (x1, y1)])
    glyph("3", 0.72, [(x0, y0), (x1 - c, y0), (x1, y0 + c), (x1, ym - 0.1), (x1 - 0.1, ym), (x0 + 0.14, ym)],
          [(x1 - 0.1, ym), (x1, ym + 0.1), (x1, y1 - c), (x1 - c, y1), (x0, y1)])
    glyph("4", 0.72, [(x1 - 0.08, y1), (x1 - 0.08, y0), (x0, 0.66), (x1, 0.66)])
    glyph("5", 0.72, [(x1, y0), (x0, y0), (x0, 0.47), (x1 - c, 0.47), (x1, 0.47 + c), (x1, y1 - c),
                      (x1 - c, y1), (x0, y1)])
    glyph("6", 0.72, [(x1, y0), (x0 + c, y0), (x0, y0 + c), (x0, y1 - c), (x0 + c, y1), (x1 - c, y1),
                      (x1, y1 - c), (x1, 0.5 + 0.12), (x1 - 0.12, 0.5), (x0, 0.5)])
    glyph("7", 0.72, [(x0, y0), (x1, y0), (x1, y0 + 0.14), (x0 + 0.2, y1)])
    glyph("8", 0.72, [(x0 + 0.1, ym), (x0, ym - 0.1), (x0, y0 + c), (x0 + c, y0), (x1 - c, y0), (x1, y0 + c),
                      (x1, ym - 0.1), (x1 - 0.1, ym), (x0 + 0.1, ym), (x0, ym + 0.1), (x0, y1 - c),
                      (x0 + c, y1), (x1 - c, y1), (x1, y1 - c), (x1, ym + 0.1), (x1 - 0.1, ym)])
    glyph("9", 0.72, [(x0, y1), (x1 - c, y1), (x1, y1 - c), (x1, y0 + c), (x1 - c, y0), (x0 + c, y0),
                      (x0, y0 + c), (x0, 0.5 - 0.12), (x0 + 0.12, 0.5), (x1, 0.5)])
    return g


GLYPHS = _glyphs()


def advance(ch):
    return SPACE if ch == " " else GLYPHS[ch][0] + GAP


def _pen_distance(X, Y, ax, ay, bx, by):
    """Distance from a segment measured with an octagonal pen (in its own units)."""
    px, py = X - ax, Y - ay
    dx, dy = bx - ax, by - ay
    t = np.clip((px * dx + py * dy) / max(dx * dx + dy * dy, 1e-12), 0, 1)
    ox, oy = np.abs(px - dx * t), np.abs(py - dy * t)
    return np.maximum(np.maximum(ox, oy), (ox + oy) * np.sqrt(0.5))


def cap_metrics():
    return 0, CAP


def word_mask(text, track=0.0):
    """Coverage of `text` drawn at CAP pixels per cap height, cropped to the ink horizontally and
    to the cap band with room for overshoot vertically. Returns (mask float 0..1, rows above the
    cap top)."""
    pad = int(round(OVERSHOOT * CAP))
    width = sum(advance(ch) + track for ch in text)
    W = int(np.ceil(width * CAP)) + 2 * pad
    H = CAP + 2 * pad
    ys = (np.arange(H) + 0.5 - pad) / CAP
    a = np.zeros((H, W))
    x = 0.0
    for ch in text:
        if ch != " ":
            w, paths = GLYPHS[ch]
            l = int(np.floor(x * CAP)) + pad - 2
            r = min(W, int(np.ceil((x + w) * CAP)) + pad + 2)
            xs = (np.arange(l, r) + 0.5 - pad) / CAP - x
            gx, gy = np.meshgrid(xs, ys)
            d = np.full(gx.shape, 1e9)
            for path in paths:
                for (ax, ay), (bx, by) in zip(path[:-1], path[1:]):
                    d = np.minimum(d, _pen_distance(gx, gy, ax, ay, bx, by))
            cov = np.clip((WEIGHT / 2 - d) * CAP + 0.5, 0, 1)
            a[:, l:r] = np.maximum(a[:, l:r], cov)
        x += advance(ch) + track
    cols = np.nonzero(a.max(axis=0) > 0)[0]
    return a[:, cols[0]: cols[-1] + 1], pad


def scaled_mask(text, cap_px, ss, hscale=1.0, track=0.0):
    """Glyph coverage at ss times sheet size whose capitals are cap_px sheet pixels high.
    Returns (mask, offset of the cap top in mask rows)."""
    a, pad = word_mask(text, track)
    s = cap_px * ss / CAP
    h = max(1, int(round(a.shape[0] * s)))
    w = max(1, int(round(a.shape[1] * s * hscale)))
    img = Image.fromarray(np.round(a * 255).astype(np.uint8)).resize((w, h), Image.LANCZOS)
    return np.asarray(img, float) / 255.0, int(round(pad * s))


def natural_width(text, cap_px, track=0.0):
    a, _ = word_mask(text, track)
    return a.shape[1] * cap_px / CAP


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
