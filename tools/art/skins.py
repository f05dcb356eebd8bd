"""The five skins of SKINS_BMP: earth, stones, walls, empty ground and bomb for each world.

0 loam and granite boulders, 1 desert sand and sandstone, 2 snow and ice,
3 volcanic ash and basalt over lava, 4 moss and pink granite.
Earth is drawn as one 80x80 periodic block and cut in four, so the tiles 16..19 meet
seamlessly in their 2x2 pattern.
"""
import numpy as np

from render import (Rand, Scene, model_scene, bevel, dome, fbm, hash01, keyed, ramp, rgb, sd_box,
                    sd_circle, sd_polygon, sd_segment, solid, value_noise, worley)

P = 80  # period of the earth pattern: the 2x2 block of earth tiles


def periodic(w):
    return Scene(w, w)


def pebbles(X, Y, cell, seed, period, density, rmin, rmax, height=0.8):
    """Scattered little domes: (mask, height, per-pebble random 0..1)."""
    f1, _, idx = worley(X, Y, cell, seed, period, jitter=0.7)
    pick = hash01(idx, 3, seed)
    radius = rmin + (rmax - rmin) * hash01(idx, 5, seed)
    m = (f1 < radius) & (pick < density)
    z = np.where(m, height * radius * np.sqrt(np.clip(1 - (f1 / radius) ** 2, 0, 1)), 0.0)
    return m, z, hash01(idx, 9, seed)


def cut_block(block):
    """80x80 earth block -> tiles for skin cells 0, 1, 6, 7 (tiles 16, 17, 18, 19)."""
    return [block[:40, :40], block[:40, 40:], block[40:, :40], block[40:, 40:]]


# --- earth -------------------------------------------------------------------------------------

def earth_loam():
    sc = periodic(P)
    X, Y = sc.X, sc.Y
    n = fbm(X, Y, 20, 1001, 5, P)
    wx = X + 5.0 * (fbm(X, Y, 10, 1006, 2, P) - 0.5)
    wy = Y + 5.0 * (fbm(X, Y, 10, 1007, 2, P) - 0.5)
    f1, f2, idx = worley(wx, wy, 8, 1002, P)
    clod = np.clip(1 - f1 / 6.5, 0, 1) ** 0.8
    crack = np.clip(1 - (f2 - f1) / 0.9, 0, 1) * (fbm(X, Y, 8, 1008, 2, P) > 0.4)
    z = 3.0 * n + 1.4 * clod - 0.6 * crack
    fine = fbm(X, Y, 2.0, 1003, 2, P)
    alb = ramp(n + 0.15 * (hash01(idx, 1, 1004) - 0.5),
               [(0.15, rgb(86, 52, 26)), (0.5, rgb(136, 88, 46)), (0.85, rgb(172, 120, 66))])
    alb = alb * (0.86 + 0.26 * fine)[..., None] * (1 - 0.18 * crack)[..., None]
    sc.put(np.ones_like(X, bool), alb, z=z, gloss=0.08)
    m, zp, r = pebbles(X, Y, 7, 1005, P, 0.35, 1.0, 2.1)
    palb = ramp(r, [(0, rgb(120, 110, 96)), (0.5, rgb(170, 150, 120)), (1, rgb(110, 84, 60))])
    sc.put(m, palb, z=z + zp, gloss=0.3, shine=20)
    return sc


def earth_sand():
    sc = periodic(P)
    X, Y = sc.X, sc.Y
    # Two systems of small wind ripples (each wave number whole per 80 pixels, so the block
    # still tiles), bent by the wind and fading in and out in patches: no stripe, blotch or
    # pebble stands out enough for the eye to find the block repeating across the board.
    warp = fbm(X, Y, 20, 2001, 3, P)
    warp2 = fbm(X, Y, 16, 2005, 3, P)
    patch = np.clip((fbm(X, Y, 20, 2006, 3, P) - 0.3) * 2.2, 0, 1)
    ripple = patch * np.sin(2 * np.pi * (2 * X + 11 * Y) / P + 9.0 * warp) \
        + (1 - patch) * 0.7 * np.sin(2 * np.pi * (-3 * X + 10 * Y) / P + 8.0 * warp2)
    n = fbm(X, Y, 10, 2002, 4, P)
    grain = value_noise(X, Y, 0.5, 2003, P)
    z = 0.45 * ripple + 1.0 * n
    alb = ramp(0.5 + 0.55 * (n - 0.5) + 0.05 * ripple,
               [(0.2, rgb(212, 164, 90)), (0.5, rgb(230, 188, 110)), (0.8, rgb(242, 206, 134))])
    alb = alb * (0.92 + 0.14 * grain)[..., None]
    sc.put(np.ones_like(X, bool), alb, z=z, gloss=0.1, shine=12)
    m, zp, r = pebbles(X, Y, 6, 2004, P, 0.12, 0.45, 0.9)
    sc.put(m, ramp(r, [(0, rgb(184, 130, 76)), (1, rgb(214, 170, 120))]), z=z + zp, gloss=0.2)
    return sc


def earth_snow():
    sc = periodic(P)
    X, Y = sc.X, sc.Y
    n = fbm(X, Y, 20, 3001, 5, P)
    f1, f2, _ = worley(X, Y, 13, 3002, P)
    drift = np.clip(1 - f1 / 11, 0, 1) ** 1.5
    z = 3.5 * n + 2.5 * drift
    alb = ramp(n, [(0.2, rgb(176, 204, 232)), (0.55, rgb(222, 236, 250)), (0.9, rgb(248, 252, 255))])
    sc.put(np.ones_like(X, bool), alb, z=z, gloss=0.25, shine=18)
    # Glittering crystals.
    m, zp, r = pebbles(X, Y, 5, 3003, P, 0.25, 0.35, 0.7, height=1.0)
    sc.put(m, rgb(255, 255, 255), z=z + zp, gloss=1.0, shine=60, glow=rgb(30, 40, 50))
    return sc


def earth_ash():
    sc = periodic(P)
    X, Y = sc.X, sc.Y
    # Pale, soft volcanic ash in low drifts, strewn with dark cinders; here and there a speck
    # still glows. Calm, so that the dark basalt stones and the glowing ground stand out.
    n = fbm(X, Y, 14, 4001, 5, P)
    drift = fbm(X, Y, 26, 4002, 2, P)
    fine = fbm(X, Y, 1.5, 4004, 2, P)
    z = 1.6 * n + 1.4 * drift
    alb = ramp(0.5 + 0.6 * (n - 0.5) + 0.3 * (drift - 0.5),
               [(0.15, rgb(102, 92, 88)), (0.5, rgb(134, 122, 114)), (0.85, rgb(162, 150, 138))])
    alb = alb * (0.88 + 0.2 * fine)[..., None] * (0.86 + 0.2 * drift)[..., None]
    sc.put(np.ones_like(X, bool), alb, z=z, gloss=0.06)
    m, zp, r = pebbles(X, Y, 5, 4005, P, 0.2, 0.45, 1.0)
    sc.put(m, ramp(r, [(0, rgb(44, 40, 42)), (1, rgb(74, 66, 64))]), z=z + zp, gloss=0.4, shine=30)
    e, ze, re = pebbles(X, Y, 9, 4006, P, 0.12, 0.3, 0.55)
    sc.put(e, ramp(re, [(0, rgb(200, 70, 10)), (1, rgb(255, 170, 60))]), z=z + ze, flat=0.6,
           glow=rgb(120, 40, 0))
    return sc


def earth_moss():
    sc = periodic(P)
    X, Y = sc.X, sc.Y
    n = fbm(X, Y, 20, 5001, 5, P)
    wx = X + 4.0 * (fbm(X, Y, 10, 5006, 2, P) - 0.5)
    wy = Y + 4.0 * (fbm(X, Y, 10, 5007, 2, P) - 0.5)
    f1, f2, idx = worley(wx, wy, 5, 5002, P)
    tuft = np.clip(1 - f1 / 4.0, 0, 1) * (0.6 + 0.4 * fbm(X, Y, 1.2, 5008, 2, P))
    z = 2.6 * n + 1.6 * tuft ** 0.7
    fine = fbm(X, Y, 1.0, 5003, 2, P)
    hue = hash01(idx, 1, 5004)
    alb = ramp(n * 0.7 + 0.3 * tuft + 0.12 * (hue - 0.5),
               [(0.1, rgb(38, 70, 24)), (0.45, rgb(76, 124, 38)), (0.8, rgb(128, 172, 60)),
                (1.0, rgb(170, 200, 90))])
    alb = alb * (0.82 + 0.3 * fine)[..., None]
    sc.put(np.ones_like(X, bool), alb, z=z, gloss=0.12, shine=14)
    # Tiny flowers and seed heads.
    m, zp, r = pebbles(X, Y, 11, 5005, P, 0.3, 0.6, 1.1, height=1.2)
    fl = ramp(r, [(0, rgb(255, 250, 220)), (0.5, rgb(255, 220, 60)), (1, rgb(230, 140, 200))])
    sc.put(m, fl, z=z + zp + 0.5, gloss=0.4)
    return sc


# --- empty ground ------------------------------------------------------------------------------

def ground(seed, stops, speck, relief=1.2, glow=None):
    sc = periodic(40)
    X, Y = sc.X, sc.Y
    n = fbm(X, Y, 10, seed, 4, 40)
    fine = fbm(X, Y, 2.0, seed + 1, 2, 40)
    z = relief * n
    alb = ramp(n, stops) * (0.88 + 0.22 * fine)[..., None]
    g = None
    if glow is not None:
        f1, f2, _ = worley(X, Y, 10, seed + 2, 40)
        crack = np.clip(1 - (f2 - f1) / 1.0, 0, 1) * fbm(X, Y, 8, seed + 3, 2, 40)
        g = ramp(crack, [(0, rgb(0, 0, 0)), (0.5, glow * 0.3), (1.0, glow)])
    sc.put(np.ones_like(X, bool), alb, z=z, gloss=0.05, glow=g)
    m, zp, r = pebbles(X, Y, 6, seed + 4, 40, 0.2, 0.5, 1.2)
    sc.put(m, speck * (0.8 + 0.4 * r)[..., None], z=z + zp, gloss=0.2)
    return sc


# --- stones ------------------------------------------------------------------------------------

STONE_SHAPES = [
    # centre, radii, lumps (harmonic, amplitude, phase)
    dict(cx=20.0, cy=21.0, rx=16.8, ry=16.2, lumps=[(3, 0.04, 0.3), (5, 0.025, 1.0)]),
    dict(cx=20.0, cy=23.2, rx=18.4, ry=14.0, lumps=[(2, 0.03, 0.5), (3, 0.05, 1.7), (7, 0.015, 0.2)]),
    dict(cx=20.0, cy=20.6, rx=14.6, ry=17.8, lumps=[(2, 0.05, 0.9), (4, 0.035, 0.1)]),
    dict(cx=20.0, cy=21.4, rx=17.2, ry=16.2, lumps=[(3, 0.085, 0.0), (4, 0.045, 2.0), (6, 0.03, 1.2)]),
]


def stone_geometry(sc, look, facets=0):
    s = STONE_SHAPES[look]
    u, v = sc.X - s["cx"], sc.Y - s["cy"]
    th = np.arctan2(v, u)
    rr = 1.0 + sum(a * np.cos(k * th + ph) for k, a, ph in s["lumps"])
    k = np.hypot(u / s["rx"], v / s["ry"]) / rr
    rmin = min(s["rx"], s["ry"])
    sd = (k - 1.0) * rmin
    if facets:
        # Upper surface of a cut gem: the lowest of a set of tangent planes of the ellipsoid.
        r = Rand(7000 + look)
        pu, pv = u / (s["rx"] * rr), v / (s["ry"] * rr)
        z = np.full(u.shape, 1e9)
        pts = [(0.0, 0.0)] + [(r(-0.85, 0.85), r(-0.85, 0.85)) for _ in range(facets)]
        for (a, b) in pts:
            if a * a + b * b > 0.8:
                continue
            c = np.sqrt(1 - a * a - b * b)
            z = np.minimum(z, (1 - a * pu - b * pv) / c)
        z = np.clip(z, 0, None) * rmin * 0.85
        z = np.where(k < 1, np.minimum(z, rmin * 0.85 * 1.2), 0)
    else:
        z = np.sqrt(np.clip(1 - k * k, 0, 1)) * rmin * 0.88
    return sd, z, u, v


def stone_cell(look, texture, facets=0, edge=(0.1, 0.1, 0.1), crack_glow=None):
    sc = Scene(40, 40)
    sd, z, u, v = stone_geometry(sc, look, facets)
    inside = sd < 0
    alb, bump, gloss, shine, glow = texture(sc, look, u, v)
    # Marks that tell the looks apart at a glance: a pale vein across look 2, a crack in look 3.
    if look == 2:
        vein = (np.abs(v - 0.45 * u + 2.0 + 1.6 * np.sin(u / 3.5)) < 0.9) & (sd < -1.5)
        alb = np.where(vein[..., None], np.minimum(alb * 1.25 + 0.1, 1), alb)
        bump = bump + 0.3 * vein
    if look == 3:
        crack = (np.abs(u + 0.35 * v - 4.0 + 1.8 * np.sin(v / 3.0)) < 0.6) & (v < 9) & (sd < -1.0)
        alb = np.where(crack[..., None], alb * 0.4, alb)
        bump = bump - 1.2 * crack
        if crack_glow is not None:
            g = np.zeros(alb.shape) if glow is None else glow
            glow = np.where(crack[..., None], crack_glow, g)
    # Darken towards the bottom: the stone's underside gets little light from anywhere.
    s = STONE_SHAPES[look]
    under = np.clip((v / s["ry"] - 0.2) * 0.7, 0, 0.45)
    alb = alb * (1 - under)[..., None]
    sc.put(inside, alb, z=z + bump, gloss=gloss, shine=shine, glow=glow)
    col, cov = sc.render(shadows=True)
    return keyed(col, cov, edge=edge)


def tex_granite_grey(sc, look, u, v):
    X, Y = sc.X, sc.Y
    seed = 6100 + 10 * look
    n = fbm(X, Y, 9, seed, 4)
    speck = value_noise(X, Y, 0.7, seed + 1)
    base = [rgb(120, 122, 128), rgb(150, 146, 140), rgb(112, 116, 112), rgb(134, 128, 124)][look]
    alb = base * (0.78 + 0.42 * n)[..., None]
    alb = np.where((speck > 0.82)[..., None], alb * 0.55, alb)
    alb = np.where((speck < 0.1)[..., None], np.minimum(alb * 1.35, 1), alb)
    bump = 1.4 * fbm(X, Y, 5, seed + 2, 3)
    return alb, bump, 0.25, 16.0, None


def tex_sandstone(sc, look, u, v):
    X, Y = sc.X, sc.Y
    seed = 6200 + 10 * look
    warp = fbm(X, Y, 12, seed, 3)
    tilt = [0.15, -0.1, 0.3, -0.25][look]
    layer = np.sin((Y + tilt * X) * 2 * np.pi / 7.0 + 6.0 * warp) * 0.45
    n = fbm(X, Y, 6, seed + 1, 3)
    stops = [
        [(-1, rgb(176, 92, 44)), (0, rgb(216, 140, 72)), (1, rgb(240, 190, 120))],
        [(-1, rgb(160, 70, 40)), (0, rgb(200, 110, 60)), (1, rgb(232, 160, 100))],
        [(-1, rgb(186, 120, 60)), (0, rgb(222, 168, 96)), (1, rgb(246, 214, 150))],
        [(-1, rgb(150, 80, 50)), (0, rgb(196, 124, 74)), (1, rgb(226, 176, 120))],
    ][look]
    alb = ramp(layer * 0.8 + (n - 0.5), stops)
    bump = 0.8 * layer + 1.2 * n
    return alb, bump, 0.12, 12.0, None


def tex_ice(sc, look, u, v):
    X, Y = sc.X, sc.Y
    seed = 6300 + 10 * look
    n = fbm(X, Y, 8, seed, 4)
    f1, f2, _ = worley(X, Y, 9, seed + 1)
    crack = np.clip(1 - (f2 - f1) / 0.7, 0, 1) * (n > 0.45)
    s = STONE_SHAPES[look]
    depth = np.clip(np.hypot(u / s["rx"], v / s["ry"]), 0, 1)
    base = [rgb(150, 214, 246), rgb(176, 226, 250), rgb(130, 196, 240), rgb(160, 232, 240)][look]
    alb = base * (0.85 + 0.25 * n)[..., None]
    # Light seems to come through the edges of the ice.
    alb = alb * (0.75 + 0.4 * depth)[..., None]
    alb = np.where((crack > 0.5)[..., None], np.minimum(alb * 1.3 + 0.1, 1), alb)
    glow = rgb(20, 40, 60) * depth[..., None]
    return alb, 0.2 * n, 0.9, 50.0, glow


def tex_basalt(sc, look, u, v):
    # Glassy black basalt: darker than the ash it lies in, with a bright sheen on top and the
    # lava below lighting its underside red, so every stone reads at a glance.
    X, Y = sc.X, sc.Y
    seed = 6400 + 10 * look
    n = fbm(X, Y, 8, seed, 4)
    m_f1, _, idx = worley(X, Y, 2.6, seed + 1)
    pit = (m_f1 < 0.5 + 0.35 * hash01(idx, 1, seed)) & (hash01(idx, 2, seed) < 0.25)
    base = [rgb(52, 50, 60), rgb(62, 56, 58), rgb(46, 48, 60), rgb(58, 52, 50)][look]
    alb = base * (0.8 + 0.45 * n)[..., None]
    alb = np.where(pit[..., None], alb * 0.55, alb)
    s = STONE_SHAPES[look]
    low = np.clip(v / s["ry"], 0, 1) ** 1.5
    glow = rgb(150, 40, 0) * low[..., None]
    bump = 0.7 * n - 0.7 * pit
    return alb, bump, 0.45, 30.0, glow


def tex_granite_pink(sc, look, u, v):
    X, Y = sc.X, sc.Y
    seed = 6500 + 10 * look
    n = fbm(X, Y, 9, seed, 4)
    speck = value_noise(X, Y, 0.6, seed + 1)
    speck2 = value_noise(X, Y, 0.9, seed + 2)
    base = [rgb(196, 150, 140), rgb(180, 160, 156), rgb(206, 164, 146), rgb(168, 140, 140)][look]
    alb = base * (0.82 + 0.32 * n)[..., None]
    alb = np.where((speck > 0.8)[..., None], rgb(50, 46, 50), alb)
    alb = np.where((speck2 > 0.86)[..., None], rgb(240, 236, 230), alb)
    # A patch of moss on the top of some stones.
    moss = (fbm(X, Y, 5, seed + 3, 3) > 0.55) & (v < -6 + 3 * look % 4)
    alb = np.where(moss[..., None], rgb(90, 140, 40) * (0.8 + 0.4 * n)[..., None], alb)
    bump = 1.0 * n + 0.6 * moss
    return alb, bump, 0.3, 20.0, None


# --- walls -------------------------------------------------------------------------------------

def bricks(sc, rows, length, mortar, palette, mortar_col, seed, rough=1.0, glow=None, round_px=1.4,
           height=3.0):
    """A running bond of `rows` courses per 40 pixels, each brick `length` long."""
    X, Y = sc.X, sc.Y
    hgt = 40.0 / rows
    row = np.floor(Y / hgt)
    off = (row % 2) * (length / 2)
    col = np.floor((X + off) / length)
    lx = (X + off) - (col + 0.5) * length
    ly = Y - (row + 0.5) * hgt
    sd = sd_box(lx, ly, 0, 0, length / 2 - mortar / 2, hgt / 2 - mortar / 2, round_px)
    bid = (col % (80 // length)) * 31 + row
    pick = hash01(bid.astype(np.int64), 1, seed)
    n = fbm(X, Y, 4, seed + 1, 3, 40)
    alb = ramp(pick * 0.7 + 0.3 * n, palette)
    z = bevel(sd, 1.6, height) + rough * 0.8 * n
    sc.put(np.ones_like(X, bool), mortar_col * (0.8 + 0.4 * n)[..., None], z=0.3 * n, gloss=0.05,
           glow=glow)
    sc.put(sd < 0, alb, z=z, gloss=0.15, shine=14)
    return sd


def plate(sc, stops, seed, rivets=True, gloss=0.5, tread=False, emboss=None):
    """A bevelled block filling the cell."""
    X, Y = sc.X, sc.Y
    sd = sd_box(X, Y, 20, 20, 20, 20, 0.0)
    n = fbm(X, Y, 8, seed, 4, 40)
    brushed = fbm(X * 0.2, Y * 4, 3, seed + 1, 3)
    alb = ramp(0.6 * n + 0.4 * brushed, stops)
    z = bevel(sd, 3.4, 4.5) + 0.3 * brushed
    if tread:
        # Diamond-plate bumps.
        a = (X + Y) * np.pi / 4.0
        b = (X - Y) * np.pi / 4.0
        m = (np.abs(np.sin(a)) * np.abs(np.sin(b)) > 0.55) & (sd < -5)
        z = z + 0.7 * m
    sc.put(np.ones_like(X, bool), alb, z=z, gloss=gloss, shine=26)
    if emboss is not None:
        emboss(sc, z)
    if rivets:
        for rx in (5.0, 35.0):
            for ry in (5.0, 35.0):
                sdr = sd_circle(X, Y, rx, ry, 1.8)
                sc.put(sdr < 0, stops[-1][1] * 1.05, z=4.5 + dome(sdr, 1.8, 1.2), gloss=0.9, shine=40)


def hard_wall_steel():
    sc = Scene(40, 40)
    plate(sc, [(0, rgb(92, 100, 112)), (0.5, rgb(128, 136, 148)), (1, rgb(160, 168, 178))], 7101, tread=True)
    return solid(sc.render()[0])


def brick_wall_red():
    sc = Scene(40, 40)
    bricks(sc, 4, 20, 1.6, [(0, rgb(130, 44, 30)), (0.5, rgb(168, 66, 40)), (1, rgb(196, 96, 60))],
           rgb(150, 140, 120), 7201)
    return solid(sc.render()[0])


def hard_wall_sandstone():
    """A dressed sandstone block: chisel-pocked face, bevelled edges, dark joints."""
    sc = Scene(40, 40)
    X, Y = sc.X, sc.Y
    sd = sd_box(X, Y, 20, 20, 19.4, 19.4, 1.5)
    n = fbm(X, Y, 8, 7301, 4, 40)
    f1, _, idx = worley(X, Y, 2.4, 7302, 40)
    pock = (f1 < 0.8) & (hash01(idx, 1, 7303) < 0.3)
    layer = np.sin(Y * 2 * np.pi / 13.3 + 2.0 * n)
    alb = ramp(0.7 * n + 0.15 * layer, [(0, rgb(178, 112, 58)), (0.5, rgb(212, 156, 92)),
                                         (1, rgb(240, 204, 140))])
    alb = np.where(pock[..., None], alb * 0.82, alb)
    sc.put(np.ones_like(X, bool), rgb(92, 56, 30), z=0.0)
    sc.put(sd < 0, alb, z=bevel(sd, 3.2, 5.0) + 0.5 * layer + 0.9 * n - 0.4 * pock, gloss=0.08)
    # A carved groove splits the face into two courses, as in ashlar masonry.
    groove = (np.abs(Y - 20) < 0.9) & (sd < -3)
    sc.z = np.where(groove, sc.z - 1.4, sc.z)
    sc.alb = np.where(groove[..., None], sc.alb * 0.7, sc.alb)
    return solid(sc.render()[0])


def brick_wall_adobe():
    sc = Scene(40, 40)
    bricks(sc, 4, 20, 2.0, [(0, rgb(146, 70, 42)), (0.5, rgb(176, 96, 58)), (1, rgb(204, 124, 76))],
           rgb(214, 186, 136), 7401, rough=1.6, round_px=2.4)
    return solid(sc.render()[0])


def hard_wall_ice():
    sc = Scene(40, 40)
    X, Y = sc.X, sc.Y
    sd = sd_box(X, Y, 20, 20, 19.6, 19.6, 2.0)
    n = fbm(X, Y, 10, 7501, 4, 40)
    f1, f2, _ = worley(X, Y, 12, 7502, 40)
    crack = np.clip(1 - (f2 - f1) / 0.8, 0, 1)
    d = np.clip(-sd / 14, 0, 1)
    alb = ramp(d + 0.3 * (n - 0.5), [(0, rgb(150, 200, 240)), (0.5, rgb(70, 130, 210)),
                                      (1, rgb(40, 86, 170))])
    alb = alb * (1 + 0.6 * crack)[..., None]
    sc.put(np.ones_like(X, bool), rgb(30, 50, 90), z=0.0)
    sc.put(sd < 0, np.clip(alb, 0, 1), z=bevel(sd, 4.0, 5.0) + 0.3 * n, gloss=0.9, shine=50,
           glow=rgb(10, 30, 60) * (1 - d)[..., None])
    return solid(sc.render()[0])


def brick_wall_ice():
    sc = Scene(40, 40)
    bricks(sc, 4, 20, 1.6, [(0, rgb(170, 210, 236)), (0.5, rgb(196, 228, 248)), (1, rgb(224, 244, 255))],
           rgb(90, 130, 180), 7601, rough=0.5)
    sc.gloss[:] = 0.7
    sc.shine[:] = 40
    return solid(sc.render()[0])


def hard_wall_obsidian():
    """The end of a basalt column: a glassy hexagon in a dark block, lava glowing in the joints."""
    sc = Scene(40, 40)
    X, Y = sc.X, sc.Y
    sd_all = sd_box(X, Y, 20, 20, 19.5, 19.5, 1.0)
    sc.put(np.ones_like(X, bool), rgb(90, 20, 0), z=0.0, glow=rgb(170, 50, 0))
    n = fbm(X, Y, 7, 7701, 4, 40)
    alb = ramp(n, [(0, rgb(40, 38, 48)), (0.5, rgb(58, 54, 66)), (1, rgb(78, 72, 86))])
    sc.put(sd_all < 0, alb, z=bevel(sd_all, 2.5, 3.5) + 0.4 * n, gloss=0.3, shine=20)
    hexagon = [(20 + 15.5 * np.cos(a), 20 + 15.5 * np.sin(a)) for a in np.arange(6) * np.pi / 3]
    sdh = sd_polygon(X, Y, hexagon)
    sc.put(sdh < 0.6, rgb(22, 20, 28), z=3.3)
    glass = ramp(np.clip((X + Y - 10) / 50, 0, 1), [(0, rgb(70, 66, 96)), (1, rgb(26, 24, 36))])
    sc.put(sdh < 0, glass, z=3.5 + bevel(sdh, 2.6, 2.6) + 0.2 * n, gloss=1.0, shine=60)
    return solid(sc.render()[0])


def brick_wall_basalt():
    sc = Scene(40, 40)
    bricks(sc, 4, 20, 1.8, [(0, rgb(54, 48, 50)), (0.5, rgb(76, 68, 68)), (1, rgb(100, 90, 86))],
           rgb(255, 120, 20), 7801, rough=1.2, glow=rgb(150, 40, 0))
    return solid(sc.render()[0])


def hard_wall_granite():
    sc = Scene(40, 40)
    X, Y = sc.X, sc.Y
    sd = sd_box(X, Y, 20, 20, 19.6, 19.6, 1.5)
    n = fbm(X, Y, 8, 7901, 4, 40)
    speck = value_noise(X, Y, 0.8, 7902, 40)
    alb = rgb(156, 138, 138) * (0.84 + 0.3 * n)[..., None]
    alb = np.where((speck > 0.88)[..., None], rgb(70, 62, 66), alb)
    alb = np.where((speck < 0.06)[..., None], rgb(226, 214, 208), alb)
    moss = ((sd > -4.5) & (fbm(X, Y, 4, 7903, 3, 40) > 0.5))
    alb = np.where(moss[..., None], rgb(70, 120, 36) * (0.8 + 0.4 * n)[..., None], alb)
    sc.put(np.ones_like(X, bool), rgb(40, 60, 24), z=0.0)
    sc.put(sd < 0, alb, z=bevel(sd, 4.0, 5.0) + 0.5 * n + 0.8 * moss, gloss=0.25, shine=20)
    return solid(sc.render()[0])


def brick_wall_cobble():
    sc = Scene(40, 40)
    X, Y = sc.X, sc.Y
    f1, f2, idx = worley(X, Y, 10, 8001, 40, jitter=0.6)
    gap = (f2 - f1)
    sdc = 1.2 - gap
    n = fbm(X, Y, 5, 8002, 3, 40)
    pick = hash01(idx, 1, 8003)
    alb = ramp(pick, [(0, rgb(104, 110, 100)), (0.5, rgb(134, 138, 124)), (1, rgb(160, 158, 140))])
    alb = alb * (0.85 + 0.3 * n)[..., None]
    sc.put(np.ones_like(X, bool), rgb(50, 80, 30) * (0.7 + 0.6 * n)[..., None], z=0.5 * n)
    sc.put(sdc < 0, alb, z=bevel(sdc, 2.5, 3.5) + 0.7 * n, gloss=0.2, shine=16)
    return solid(sc.render(periodic=True)[0])


# --- bombs -------------------------------------------------------------------------------------

def bomb_scene(shell, fuse=rgb(206, 164, 100), band=None, w=40, h=40, scale=1.0, cx=None, cy=None,
               spark=False):
    sc = model_scene(w, h, scale, cx, cy)
    X, Y = sc.X, sc.Y
    cx, cy, R = 19.0, 23.5, 13.2
    sd = sd_circle(X, Y, cx, cy, R)
    z = dome(sd, R, R)
    sc.rim = 0.35
    sc.put(sd < 0, shell, z=z, gloss=1.5, shine=40)
    if band is not None:
        sdb = np.abs(Y - cy - 0.35 * (X - cx) + 2.0) - 1.2
        sc.put((sdb < 0) & (sd < 0), band, z=z + 0.3, gloss=0.7, shine=40)
    # The neck where the fuse goes in, up and to the right.
    a = np.deg2rad(-52)
    nx, ny = cx + np.cos(a) * (R - 1.0), cy + np.sin(a) * (R - 1.0)
    tx, ty = cx + np.cos(a) * (R + 2.4), cy + np.sin(a) * (R + 2.4)
    sdn = sd_segment(X, Y, nx, ny, tx, ty, 3.4)
    zn = R * 0.62 + 3.0 * np.clip(-sdn / 3.4, 0, 1) ** 0.5
    sc.put(sdn < 0, rgb(150, 150, 158), z=zn, gloss=0.9, shine=40)
    sdr = sd_segment(X, Y, tx - 0.3 * np.cos(a), ty - 0.3 * np.sin(a), tx, ty, 3.7)
    sc.put(sdr < 0, rgb(180, 180, 188), z=zn + 0.4, gloss=0.9, shine=40)
    # A twisted fuse curling up out of the neck.
    pts = []
    for i in range(9):
        t = i / 8.0
        px = tx + 0.5 + 5.0 * t - 2.2 * np.sin(np.pi * t)
        py = ty - 1.0 - 9.5 * t
        pts.append((px, py))
    for (ax, ay), (bx, by) in zip(pts[:-1], pts[1:]):
        sdf = sd_segment(X, Y, ax, ay, bx, by, 1.3)
        twist = 0.5 + 0.5 * np.sin((X + Y) * 3.0)
        sc.put(sdf < 0, fuse * (0.75 + 0.4 * twist)[..., None], z=R * 0.62 + 4.0 + dome(sdf, 1.3, 0.9),
               gloss=0.2)
    ex, ey = pts[-1]
    sde = sd_circle(X, Y, ex, ey, 1.5)
    sc.put(sde < 0, rgb(240, 226, 190), z=R * 0.62 + 5.0, gloss=0.2)
    if spark:
        # The panel's bomb is lit: a star of sparks at the end of the fuse.
        ang = np.arctan2(Y - ey, X - ex)
        dist = np.hypot(X - ex, Y - ey)
        star = dist < 2.0 + 2.6 * np.abs(np.cos(ang * 4)) ** 3
        core = ramp(dist / 4.6, [(0, rgb(255, 255, 230)), (0.5, rgb(255, 220, 60)), (1, rgb(255, 100, 0))])
        sc.put(star, core, z=R * 0.62 + 6.0, flat=1.0)
    return sc


def bomb_cell(shell, edge, fuse=rgb(168, 130, 80), band=None):
    col, cov = bomb_scene(shell, fuse, band).render(shadows=True)
    return keyed(col, cov, edge=edge)


# --- the five worlds ---------------------------------------------------------------------------

class Skin:
    def __init__(self, name, earth, ground, stone_tex, facets, hard, brick, bomb, edge, crack_glow=None):
        self.name = name
        self.crack_glow = crack_glow
        self.earth, self.ground, self.stone_tex, self.facets = earth, ground, stone_tex, facets
        self.hard, self.brick, self.bomb, self.edge = hard, brick, bomb, edge


SKINS = [
    Skin("loam and grey granite",
         earth_loam,
         lambda: ground(9001, [(0, rgb(34, 24, 18)), (0.5, rgb(52, 38, 28)), (1, rgb(70, 52, 38))],
                        rgb(84, 70, 58)),
         tex_granite_grey, 0, hard_wall_steel, brick_wall_red,
         lambda e: bomb_cell(rgb(40, 44, 54), e, band=rgb(150, 40, 30)), (0.2, 0.15, 0.11)),
    Skin("desert sand and sandstone",
         earth_sand,
         lambda: ground(9101, [(0, rgb(58, 34, 20)), (0.5, rgb(82, 52, 30)), (1, rgb(104, 70, 42))],
                        rgb(130, 96, 60)),
         tex_sandstone, 0, hard_wall_sandstone, brick_wall_adobe,
         lambda e: bomb_cell(rgb(52, 40, 34), e, band=rgb(200, 160, 60)), (0.32, 0.2, 0.12)),
    Skin("snow and ice",
         earth_snow,
         lambda: ground(9201, [(0, rgb(12, 22, 48)), (0.5, rgb(22, 38, 72)), (1, rgb(34, 56, 96))],
                        rgb(90, 120, 170), relief=1.6),
         tex_ice, 14, hard_wall_ice, brick_wall_ice,
         lambda e: bomb_cell(rgb(58, 58, 66), e, band=rgb(230, 240, 255)), (0.09, 0.15, 0.28)),
    Skin("volcanic ash and basalt",
         earth_ash,
         lambda: ground(9301, [(0, rgb(22, 12, 10)), (0.5, rgb(36, 20, 16)), (1, rgb(52, 30, 22))],
                        rgb(70, 50, 44), glow=rgb(160, 40, 0)),
         tex_basalt, 9, hard_wall_obsidian, brick_wall_basalt,
         lambda e: bomb_cell(rgb(64, 24, 20), e, band=rgb(255, 170, 30)), (0.14, 0.07, 0.05),
         crack_glow=rgb(255, 120, 20)),
    Skin("moss and pink granite",
         earth_moss,
         lambda: ground(9401, [(0, rgb(22, 26, 12)), (0.5, rgb(36, 40, 20)), (1, rgb(52, 54, 28))],
                        rgb(74, 66, 46)),
         tex_granite_pink, 0, hard_wall_granite, brick_wall_cobble,
         lambda e: bomb_cell(rgb(52, 48, 58), e, band=rgb(220, 200, 60)), (0.14, 0.15, 0.08)),
]


def skin_cells(index):
    """-> dict SkinCell number -> 40x40x3 uint8."""
    sk = SKINS[index]
    cells = {}
    block = solid(sk.earth().render(periodic=True)[0])
    for c, t in zip([0, 1, 6, 7], cut_block(block)):
        cells[c] = t
    cells[5] = solid(sk.ground().render(periodic=True)[0])
    for look, c in enumerate([2, 3, 8, 9]):
        cells[c] = stone_cell(look, sk.stone_tex, sk.facets, edge=sk.edge, crack_glow=sk.crack_glow)
    cells[4] = sk.hard()
    cells[10] = sk.brick()
    cells[11] = sk.bomb(sk.edge)
    return cells
