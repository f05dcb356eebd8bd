"""Lettering and interface pictures: TEXTS_BMP, MAINMENU_BMP and OTHER_BMP."""
import numpy as np

import lettering as L
from lettering import Style
from render import (Scene, bevel, dome, keyed, over_black, ramp, rgb, sd_box, sd_circle, sd_ellipse,
                    sd_polygon, sd_segment)
import layout
import skins
import sprites

GOLD = L.GOLD
RED = Style(
    stops=[(0.0, rgb(255, 236, 210)), (0.4, rgb(255, 120, 70)), (0.7, rgb(228, 40, 20)),
           (1.0, rgb(140, 0, 10))],
    outline=rgb(52, 4, 4), shadow=rgb(20, 4, 4))
BLUE = Style(
    stops=[(0.0, rgb(226, 248, 255)), (0.35, rgb(110, 190, 255)), (0.7, rgb(36, 100, 236)),
           (1.0, rgb(16, 44, 170))],
    outline=rgb(6, 16, 60), shadow=rgb(4, 8, 30), outline_px=2.4, shadow_px=(2.5, 2.5), relief=2.8,
    gloss=0.8, shine=36)
YELLOW = Style(
    stops=[(0.0, rgb(255, 255, 215)), (0.45, rgb(255, 236, 40)), (1.0, rgb(222, 150, 0))],
    outline=rgb(70, 40, 0), shadow=rgb(26, 14, 0), outline_px=1.6, shadow_px=(1.5, 1.5))
LABEL = Style(stops=GOLD.stops, outline=GOLD.outline, shadow=GOLD.shadow, outline_px=1.6,
              shadow_px=(1.5, 1.5))
CYAN_WORD = Style(
    stops=[(0.0, rgb(255, 255, 255)), (0.5, rgb(170, 250, 255)), (1.0, rgb(40, 190, 230))],
    outline=rgb(0, 40, 70), shadow=None, outline_px=1.6)
PINK_WORD = Style(
    stops=[(0.0, rgb(255, 255, 255)), (0.5, rgb(255, 190, 236)), (1.0, rgb(240, 80, 190))],
    outline=rgb(80, 0, 50), shadow=None, outline_px=1.6)
PANEL_DIGITS = Style(
    stops=[(0.0, rgb(236, 255, 214)), (0.45, rgb(130, 236, 70)), (1.0, rgb(40, 150, 24))],
    outline=rgb(10, 50, 6), shadow=None, outline_px=1.1, relief=1.6)


def words_in(sc, text, x0, x1, cap_top, cap, style, align="center", hmax=1.3, track=0.0):
    """Letters fitted between x0 and x1 (outline included)."""
    margin = style.outline_px + (style.shadow_px[0] if style.shadow is not None else 0) * 0.5 + 0.3
    nat = L.natural_width(text, cap, track)
    hs = min(hmax, (x1 - x0 - 2 * margin) / nat)
    width = nat * hs
    if align == "center":
        x = (x0 + x1) / 2.0 - width / 2.0
    elif align == "right":
        x = x1 - margin - width
    else:
        x = x0 + margin
    L.letters(sc, text, x, cap_top, cap, style, hscale=hs, track=track)


def keyed_scene(sc, edge, pinholes=True):
    col, cov = sc.render(shadows=False)
    img = keyed(col, cov, edge=edge)
    if pinholes:
        close_pinholes(img, edge)
    return img


def close_pinholes(img, colour, max_size=6):
    """Fill the tiny see-through pockets that outlines leave between close strokes; real letter
    counters are bigger and stay open."""
    import check_sheets
    blk = ~img.any(axis=-1)
    holes = blk & ~check_sheets.outside(blk)
    if not holes.any():
        return
    fill = np.round(np.asarray(colour) * 255).astype(np.uint8)
    for size, (x, y) in check_sheets.components(holes):
        if size < max_size:
            seen = np.zeros_like(holes)
            stack = [(y, x)]
            while stack:
                cy, cx = stack.pop()
                if 0 <= cy < holes.shape[0] and 0 <= cx < holes.shape[1] and holes[cy, cx] and not seen[cy, cx]:
                    seen[cy, cx] = True
                    img[cy, cx] = fill
                    stack += [(cy - 1, cx), (cy + 1, cx), (cy, cx - 1), (cy, cx + 1)]


def digit(w, h, d, cap, cap_top, style, keyed=True):
    """One digit centred in its own cell, leaving a free column at both sides so that digits
    drawn side by side never touch."""
    sc = Scene(w, h)
    shadow = style.shadow_px[0] if style.shadow is not None else 0.0
    room = w - 2 * style.outline_px - shadow - 2.4
    nat = L.natural_width(str(d), cap)
    hs = float(np.clip(room / nat, 0.6, 1.5 if d == 0 else 1.35))
    L.letters(sc, str(d), 0, cap_top, cap, style, hscale=hs, align="center", width=w - shadow)
    if keyed:
        return keyed_scene(sc, style.outline)
    col, cov = sc.render(shadows=False)
    return over_black(col, cov)


# --- TEXTS_BMP ---------------------------------------------------------------------------------

def texts_sheet():
    sheet = np.zeros((220, 404, 3), np.uint8)

    def place(name, img):
        l, t, r, b = layout.find_pic("TEXTS_BMP", name).rect
        sheet[t:b, l:r] = img

    def line(name, text, style, cap, cap_top):
        p = layout.find_pic("TEXTS_BMP", name)
        sc = Scene(p.width, p.height)
        words_in(sc, text, 0, p.width, cap_top, cap, style)
        place(name, keyed_scene(sc, style.outline))

    line("MsgDroidTerminated", "DROID TERMINATED", RED, 24, 2.5)
    line("MsgEnemiesDestroyed", "ENEMIES DESTROYED", GOLD, 23, 2.5)
    line("MsgOutOfTime", "OUT OF TIME", RED, 23, 2.5)
    line("MsgPause", "PAUSE", GOLD, 33, 2.5)

    # GAME is also shown on its own before COMPLETE!, so both lines share size and baseline and
    # the word gap is the same in GAME OVER! and GAME COMPLETE!.
    go = layout.find_pic("TEXTS_BMP", "MsgGameOver")
    split = layout.find_pic("TEXTS_BMP", "MsgGame").width
    sc = Scene(go.width, go.height)
    words_in(sc, "GAME", 0, split - 6, 2.5, 33, GOLD, align="right")
    words_in(sc, "OVER!", split + 4, go.width, 2.5, 33, GOLD, align="left")
    place("MsgGameOver", keyed_scene(sc, GOLD.outline))
    p = layout.find_pic("TEXTS_BMP", "MsgComplete")
    sc = Scene(p.width, p.height)
    words_in(sc, "COMPLETE!", 4, p.width, 2.5, 33, GOLD, align="left")
    place("MsgComplete", keyed_scene(sc, GOLD.outline))
    return sheet


# --- MAINMENU_BMP ------------------------------------------------------------------------------

def button(w, h, word, lit):
    sc = Scene(w, h)
    X, Y = sc.X, sc.Y
    cx, cy = w / 2.0, h / 2.0
    rx, ry = w / 2.0 - 1.0, h / 2.0 - 1.0
    sd = sd_ellipse(X, Y, cx, cy, rx, ry)
    ring_w = 5.0
    ring = (sd < 0) & (sd > -ring_w)
    if lit:
        ring_col = ramp((Y - 1) / (h - 2), [(0, rgb(255, 200, 240)), (0.5, rgb(246, 90, 200)),
                                             (1, rgb(160, 30, 120))])
        inner_top, inner_bot = rgb(110, 20, 90), rgb(40, 6, 40)
        glow = rgb(60, 0, 40)
        word_style = PINK_WORD
    else:
        ring_col = ramp((Y - 1) / (h - 2), [(0, rgb(200, 255, 255)), (0.5, rgb(40, 200, 236)),
                                             (1, rgb(10, 100, 160))])
        inner_top, inner_bot = rgb(20, 50, 110), rgb(6, 14, 44)
        glow = rgb(0, 30, 50)
        word_style = CYAN_WORD
    t = np.clip((Y - 1) / (h - 2), 0, 1)
    inner = ramp(t, [(0, inner_top), (1, inner_bot)])
    sc.put(sd < 0, inner, z=1.0, gloss=0.0)
    # A glassy sheen across the upper half of the face.
    sheen = sd_ellipse(X, Y, cx, cy - ry * 0.42, rx * 0.78, ry * 0.42)
    face = sd < -ring_w
    sc.alb = np.where(((sheen < 0) & face)[..., None], np.minimum(sc.alb + 0.12, 1), sc.alb)
    tube = 1.0 + 2.4 * np.sqrt(np.clip(1 - ((sd + ring_w / 2) / (ring_w / 2)) ** 2, 0, 1))
    sc.put(ring, ring_col, z=tube, gloss=0.9, shine=40, glow=glow)
    words_in(sc, word, 17, w - 17, h / 2.0 - 11.5, 23, word_style, hmax=1.1)
    return keyed_scene(sc, edge=(0.02, 0.05, 0.1))


def pointer(green):
    w, h = 34, 36
    sc = Scene(w, h)
    X, Y = sc.X, sc.Y
    ax, ay = 1.2, 1.2               # the tip sits on the pointer's hot spot
    bx, by, R = 21.0, 22.5, 11.0    # centre and radius of the base
    dx, dy = bx - ax, by - ay
    length = np.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    t = ((X - ax) * ux + (Y - ay) * uy) / length
    s = (-(X - ax) * uy + (Y - ay) * ux)
    half = np.clip(t, 0, 1) * R
    side = (t >= 0) & (t <= 1) & (np.abs(s) <= half)
    z = np.sqrt(np.clip(1 - (s / np.maximum(half, 1e-3)) ** 2, 0, 1)) * half
    if green:
        body = ramp(t, [(0, rgb(200, 255, 190)), (0.5, rgb(60, 220, 60)), (1, rgb(20, 130, 30))])
        base = rgb(30, 110, 30)
    else:
        body = ramp(t, [(0, rgb(255, 210, 190)), (0.5, rgb(240, 50, 40)), (1, rgb(150, 10, 10))])
        base = rgb(130, 20, 16)
    # The base is a disc facing away from the tip: an ellipse seen at an angle.
    be = ((X - bx) * ux + (Y - by) * uy) / (R * 0.45)
    bs = (-(X - bx) * uy + (Y - by) * ux) / R
    disc = be * be + bs * bs <= 1
    sc.put(disc, base, z=R * 0.5, gloss=0.3)
    sc.put(side, body, z=z, gloss=0.9, shine=40)
    return keyed_scene(sc, edge=(0.05, 0.05, 0.05))


def arrow(w, h, right, lit):
    sc = Scene(w, h)
    X, Y = sc.X, sc.Y
    if right:
        pts = [(3.0, 2.5), (w - 2.5, h / 2.0), (3.0, h - 2.5)]
    else:
        pts = [(w - 3.0, 2.5), (2.5, h / 2.0), (w - 3.0, h - 2.5)]
    sd = sd_polygon(X, Y, pts) - 1.5   # rounded corners
    if lit:
        stops = [(0, rgb(255, 220, 246)), (0.5, rgb(250, 96, 204)), (1, rgb(170, 30, 130))]
        outline = rgb(70, 0, 44)
    else:
        stops = [(0, rgb(200, 236, 255)), (0.5, rgb(60, 140, 250)), (1, rgb(20, 50, 180))]
        outline = rgb(4, 16, 60)
    ring = sd < 1.2
    sc.put(ring, outline, z=0.0)
    alb = ramp((Y - 2) / (h - 4), stops)
    sc.put(sd < 0, alb, z=bevel(sd, 3.0, 3.5), gloss=0.8, shine=36)
    return keyed_scene(sc, edge=outline)


def frame_pieces():
    """The nine 10x10 pieces of the options panel frame, cut from one small model panel."""
    S = 30
    sc = Scene(S, S)
    X, Y = sc.X, sc.Y
    sd = sd_box(X, Y, S / 2, S / 2, S / 2 - 0.5, S / 2 - 0.5, 7.0)
    bar = (sd < 0) & (sd > -6.0)
    # Checkered fill: dark blue on every other pixel, black (see-through) on the rest.
    fill_col = rgb(18, 30, 96)
    tube = 0.6 + 2.6 * np.sqrt(np.clip(1 - ((sd + 3.0) / 3.0) ** 2, 0, 1))
    bar_col = ramp(np.clip(-sd / 6.0, 0, 1), [(0, rgb(40, 90, 200)), (0.5, rgb(120, 200, 255)),
                                               (1, rgb(40, 90, 200))])
    sc.put(bar, bar_col, z=tube, gloss=0.8, shine=30)
    col, cov = sc.render(shadows=False)
    img = keyed(col, cov, edge=(0.02, 0.05, 0.2))
    fill = (sd_box(X, Y, S / 2, S / 2, S / 2 - 0.5, S / 2 - 0.5, 7.0) < -6.0)
    fill_px = fill.reshape(S, 4, S, 4).all(axis=(1, 3))
    cpx = np.fromfunction(lambda y, x: (x + y) % 2 == 1, (S, S))
    img[fill_px & cpx] = np.round(fill_col * 255).astype(np.uint8)
    img[fill_px & ~cpx] = 0
    cells = {4: (0, 0), 1: (1, 0), 5: (2, 0), 0: (0, 1), 8: (1, 1), 2: (2, 1), 7: (0, 2), 3: (1, 2), 6: (2, 2)}
    return {k: img[cy * 10:cy * 10 + 10, cx * 10:cx * 10 + 10] for k, (cx, cy) in cells.items()}


def times_sign(w, h):
    """Two crossed bars at the digits' mid-height, in the digits' style."""
    sc = Scene(w, h)
    X, Y = sc.X, sc.Y
    cx, cy, r = (w - 1.5) / 2.0, 2.5 + 11.5, 7.2
    glyph = (sd_segment(X, Y, cx - r, cy - r, cx + r, cy + r, 2.1) < 0) | \
            (sd_segment(X, Y, cx - r, cy + r, cx + r, cy - r, 2.1) < 0)
    L.paint_letters(sc, glyph, None, 2.5, 23, YELLOW)
    return keyed_scene(sc, YELLOW.outline)


def mainmenu_sheet():
    sheet = np.zeros((314, 512, 3), np.uint8)

    def place(name, img):
        l, t, r, b = layout.find_pic("MAINMENU_BMP", name).rect
        sheet[t:b, l:r] = img

    def pic(name):
        return layout.find_pic("MAINMENU_BMP", name)

    for word in ("Start", "Help", "Exit"):
        p = pic(word + "Button")
        place(word + "Button", button(p.width, p.height, word.upper(), False))
        place(word + "ButtonLit", button(p.width, p.height, word.upper(), True))
    place("PointerRed", pointer(False))
    place("PointerGreen", pointer(True))

    p = pic("TitleLogo")
    sc = Scene(p.width, p.height)
    words_in(sc, "GRAVELORN", 0, p.width, 2.8, 34, BLUE, hmax=1.45, track=0.07)
    place("TitleLogo", keyed_scene(sc, BLUE.outline))

    for k, img in frame_pieces().items():
        l, t, r, b = layout.frame_piece_rect(k)
        sheet[t:b, l:r] = img

    # START LEVEL: LEVEL alone is the first part of the level banner, followed by menu digits.
    p = pic("StartLevelLabel")
    lw = pic("LevelWord")
    cut = lw.rect[0] - p.rect[0]
    sc = Scene(p.width, p.height)
    words_in(sc, "START", 0, cut - 10, 2.5, 23, LABEL, align="right")
    words_in(sc, "LEVEL", cut + 1.2, cut + lw.width, 2.5, 23, LABEL, align="left")
    place("StartLevelLabel", keyed_scene(sc, LABEL.outline))
    for name, text in (("GameSpeedLabel", "GAME SPEED"), ("ResolutionLabel", "RESOLUTION")):
        p = pic(name)
        sc = Scene(p.width, p.height)
        words_in(sc, text, 0, p.width, 2.5, 23 if p.height >= 30 else 22, LABEL)
        place(name, keyed_scene(sc, LABEL.outline))

    for d in range(10):
        p = pic("MenuDigit %d" % d)
        sc = Scene(p.width, p.height)
        place("MenuDigit %d" % d, digit(p.width, p.height, d, 23, 2.5, YELLOW, keyed=True))

    p = pic("TimesSign")
    place("TimesSign", times_sign(p.width, p.height))
    p = pic("PercentSign")
    sc = Scene(p.width, p.height)
    words_in(sc, "%", 0, p.width - 1, 2.5, 23, YELLOW, hmax=1.1)
    place("PercentSign", keyed_scene(sc, YELLOW.outline))

    for right in (False, True):
        for lit in (False, True):
            name = "Arrow" + ("Right" if right else "Left") + ("Lit" if lit else "")
            p = pic(name)
            place(name, arrow(p.width, p.height, right, lit))
    return sheet


# --- OTHER_BMP ---------------------------------------------------------------------------------

def on_black(sc, shadows=True):
    col, cov = sc.render(shadows=shadows)
    return over_black(col, cov)


def clock_icon(w, h):
    sc = Scene(w, h)
    X, Y = sc.X, sc.Y
    cx, cy, R = w / 2.0, h / 2.0 + 3.0, 19.0
    # Winding crown and two bells.
    sdc = sd_box(X, Y, cx, cy - R - 2.2, 3.0, 2.4, 0.8)
    sc.put(sdc < 0, rgb(190, 190, 196), z=3.0 + bevel(sdc, 1, 1), gloss=0.9, shine=40)
    for side in (-1, 1):
        a = np.deg2rad(-90 + side * 42)
        sdb = sd_circle(X, Y, cx + np.cos(a) * (R + 0.5), cy + np.sin(a) * (R + 0.5), 4.6)
        sc.put(sdb < 0, rgb(220, 60, 40), z=2.0 + dome(sdb, 4.6, 3.0), gloss=0.9, shine=40)
    sdr = sd_circle(X, Y, cx, cy, R)
    sc.put(sdr < 0, rgb(214, 50, 34), z=dome(sdr, 6.0, 6.0), gloss=0.9, shine=40)
    sdf = sd_circle(X, Y, cx, cy, R - 3.5)
    sc.put(sdf < 0, rgb(250, 248, 236), z=4.0 + 0.0 * X, gloss=0.3)
    ang = np.arctan2(Y - cy, X - cx)
    dist = np.hypot(X - cx, Y - cy)
    tick = (np.abs(((ang / (2 * np.pi) * 12) + 0.5) % 1 - 0.5) < 0.1) & (dist > R - 7.5) & (dist < R - 4.5)
    sc.put(tick, rgb(40, 40, 50), z=4.0)
    sdh = sd_segment(X, Y, cx, cy, cx + 7.0, cy - 7.0, 1.2)
    sc.put(sdh < 0, rgb(30, 30, 40), z=4.5, gloss=0.5)
    sdm = sd_segment(X, Y, cx, cy, cx - 2.0, cy - 11.0, 0.9)
    sc.put(sdm < 0, rgb(30, 30, 40), z=4.6, gloss=0.5)
    sdp = sd_circle(X, Y, cx, cy, 1.8)
    sc.put(sdp < 0, rgb(200, 40, 30), z=5.0 + dome(sdp, 1.8, 1.0), gloss=1.0, shine=50)
    return on_black(sc)


def other_sheet():
    sheet = np.zeros((156, 200, 3), np.uint8)

    def place(name, img):
        l, t, r, b = layout.find_pic("OTHER_BMP", name).rect
        sheet[t:b, l:r] = img

    def pic(name):
        return layout.find_pic("OTHER_BMP", name)

    for d in range(10):
        p = pic("SmallDigit %d" % d)
        sc = Scene(p.width, p.height)
        place("SmallDigit %d" % d, digit(p.width, p.height, d, 19, 2.6, PANEL_DIGITS, keyed=False))

    p = pic("PanelClock")
    place("PanelClock", clock_icon(p.width, p.height))

    p = pic("PanelFuel")
    sc = sprites.fuel_barrel_scene(p.width, p.height, scale=1.25)
    place("PanelFuel", on_black(sc))

    p = pic("PanelBomb")
    sc = skins.bomb_scene(rgb(40, 44, 54), band=rgb(150, 40, 30), w=p.width, h=p.height, scale=0.98,
                          cx=16.0, cy=p.height / 2.0 + 2.0, spark=True)
    place("PanelBomb", on_black(sc))

    p = pic("PanelPurpleMutant")
    sc = sprites.purple_scene(w=p.width, h=p.height, cx=p.width / 2.0, cy=p.height / 2.0, scale=1.08)
    place("PanelPurpleMutant", on_black(sc))
    p = pic("PanelYellowMutant")
    sc = sprites.yellow_scene(w=p.width, h=p.height, cx=p.width / 2.0, cy=p.height / 2.0, scale=1.0)
    place("PanelYellowMutant", on_black(sc))
    p = pic("PanelTank")
    sc = sprites.tank_scene(w=p.width, h=p.height, cx=p.width / 2.0, cy=p.height / 2.0, scale=1.02)
    place("PanelTank", on_black(sc))
    return sheet
