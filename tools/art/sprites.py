"""The pictures of SPRITES_BMP that no skin changes: tank, mutants, pickups, mushrooms, blasts.

Movers are modelled facing right, seen from above, and turned before they are lit, so the
light stays in the upper left whichever way they face.
"""
import numpy as np

from render import (Rand, Scene, bevel, dome, fbm, hash01, keyed, model_scene, ramp, rgb, sd_box, sd_circle,
                    sd_ellipse, sd_polygon, sd_segment, solid, worley)
import lettering

# Quarter turns (counter-clockwise) from facing right to facing left, up, right, down.
TURNS = {0: 2, 1: 1, 2: 0, 3: 3}


def render_keyed(scene, edge=(0.07, 0.07, 0.06), shadows=True):
    col, cov = scene.render(shadows=shadows)
    return keyed(col, cov, edge=edge)


# --- tank --------------------------------------------------------------------------------------

TANK_HULL = rgb(100, 150, 60)
TANK_TRIM = rgb(222, 196, 60)


def tank_scene(size=40, w=None, h=None, cx=None, cy=None, scale=1.0, hull=TANK_HULL, trim=TANK_TRIM):
    w = w or size
    h = h or size
    sc = Scene(w, h)
    X, Y = sc.X, sc.Y
    cx = w / 2.0 if cx is None else cx
    cy = h / 2.0 if cy is None else cy
    u = (X - cx) / scale   # model units: the 40-pixel tile spans -20..20
    v = (Y - cy) / scale

    # Tracks: dark rubber with cleats across the direction of travel.
    for side in (-1, 1):
        sd = sd_box(u, v, -1.0, side * 12.0, 16.5, 5.2, 3.5)
        cleat = 0.5 + 0.5 * np.cos((u + 30) * 2 * np.pi / 3.4)
        z = bevel(sd, 2.0, 4.0) + 0.9 * cleat * (sd < -0.8)
        alb = rgb(58, 56, 52) * (0.75 + 0.35 * cleat)[..., None]
        sc.put(sd < 0, alb, z=z * scale, gloss=0.25, shine=14)
        # Drive sprockets at both ends of each track.
        for wx in (-15.2, 13.2):
            sw = sd_circle(u, v, wx, side * 12.0, 2.4)
            sc.put(sw < 0, rgb(96, 96, 90), z=(4.2 + dome(sw, 2.4, 0.9)) * scale, gloss=0.6, shine=30)
            sh = sd_circle(u, v, wx, side * 12.0, 0.9)
            sc.put(sh < 0, rgb(150, 150, 140), z=(5.2) * scale, gloss=0.8, shine=40)

    # Hull: a bevelled slab with a sloped front.
    hull_pts = [(-17, -8.5), (12, -8.5), (17.5, -5), (17.5, 5), (12, 8.5), (-17, 8.5)]
    sd = sd_polygon(u, v, hull_pts)
    noise = fbm(X, Y, 6.0, 11, 3)
    alb = hull * (0.9 + 0.2 * noise)[..., None]
    sc.put(sd < 0, alb, z=(3.0 + bevel(sd, 2.6, 3.6)) * scale, gloss=0.35, shine=22)
    # Engine deck at the back: a grille of slats.
    sdg = sd_box(u, v, -12.5, 0, 3.0, 6.0, 0.8)
    slat = 0.5 + 0.5 * np.cos(v * 2 * np.pi / 2.0)
    sc.put(sdg < 0, hull * 0.55 * (0.7 + 0.5 * slat)[..., None], z=(6.0 + 0.5 * slat) * scale,
           gloss=0.2)
    # Yellow trim stripes along the hull sides.
    for side in (-1, 1):
        sds = sd_box(u, v, -2.0, side * 7.3, 12.0, 0.7, 0.3)
        sc.put(sds < 0, trim, z=6.6 * scale, gloss=0.5, shine=30)

    # Gun barrel with a muzzle ring.
    sdb = sd_segment(u, v, 2.0, 0.0, 19.0, 0.0, 1.5)
    zb = 9.0 + dome(sdb, 1.5, 1.5)
    sc.put(sdb < 0, rgb(80, 96, 60), z=zb * scale, gloss=0.8, shine=40)
    sdm = sd_segment(u, v, 16.6, 0.0, 19.3, 0.0, 2.1)
    sc.put(sdm < 0, rgb(70, 80, 54), z=(9.5 + dome(sdm, 2.1, 1.6)) * scale, gloss=0.8, shine=40)
    # Turret: a flattened dome with a hatch.
    sdt = sd_ellipse(u, v, -1.5, 0.0, 8.6, 7.6)
    zt = 7.0 + dome(sdt, 5.5, 4.5)
    sc.put(sdt < 0, hull * 1.08 * (0.92 + 0.15 * noise)[..., None], z=zt * scale, gloss=0.55, shine=26)
    sdh = sd_circle(u, v, -3.5, -2.0, 2.6)
    sc.put(sdh < 0, hull * 0.8, z=(zt + 0.6 * (sdh < -0.8)) * scale, gloss=0.7, shine=40)
    # A signal lamp on the turret: the droid's eye.
    sdl = sd_circle(u, v, 3.2, 3.0, 1.1)
    sc.put(sdl < 0, rgb(255, 60, 40), z=(zt + 0.4) * scale, gloss=1.0, shine=60,
           glow=rgb(120, 10, 0))
    return sc


def tank_tiles():
    base = tank_scene()
    return [render_keyed(base.rotated(TURNS[d])) for d in range(4)]


def extra_tank_tile():
    """The extra-life pickup: a small golden tank on a round glowing token."""
    tank = tank_scene(scale=0.66, cy=20.5, hull=rgb(222, 176, 52), trim=rgb(250, 250, 235))
    sc = Scene(40, 40)
    X, Y = sc.X, sc.Y
    sdr = sd_circle(X, Y, 20, 20.5, 18.6)
    t = np.clip(np.hypot(X - 20, Y - 20.5) / 18.6, 0, 1)
    face = ramp(t, [(0, rgb(10, 70, 90)), (0.75, rgb(20, 120, 150)), (0.9, rgb(120, 230, 255)),
                    (1, rgb(40, 150, 190))])
    sc.put(sdr < 0, face, z=bevel(sdr, 2.6, 2.0), gloss=0.9, shine=40, glow=rgb(0, 30, 40))
    m = tank.cov > 0
    sc.put(m, tank.alb, z=tank.z + 2.0, gloss=tank.gloss, shine=tank.shine, glow=tank.glow)
    return render_keyed(sc)


# --- yellow mutant: a dome with eyes ----------------------------------------------------------

def yellow_scene(w=40, h=40, cx=20, cy=20, scale=1.0):
    sc = Scene(w, h)
    u = (sc.X - cx) / scale
    v = (sc.Y - cy) / scale
    # A darker skirt where the dome meets the ground.
    sdk = sd_circle(u, v, 0, 0, 17.0)
    sc.put(sdk < 0, rgb(170, 110, 10), z=bevel(sdk, 1.5, 2.0) * scale, gloss=0.3)
    # Eight little feet peeping out of the skirt.
    for k in range(8):
        a = (k + 0.5) * np.pi / 4
        fx, fy = 16.5 * np.cos(a), 16.5 * np.sin(a)
        sdf = sd_circle(u, v, fx, fy, 2.3)
        sc.put(sdf < 0, rgb(190, 120, 20), z=(1.0 + dome(sdf, 2.3, 1.5)) * scale, gloss=0.3)
    sdd = sd_circle(u, v, -0.5, 0, 14.6)
    n = fbm(sc.X, sc.Y, 5.0, 23, 3)
    alb = ramp(np.hypot(u + 0.5, v) / 14.6, [(0.0, rgb(255, 238, 80)), (0.7, rgb(250, 200, 20)),
                                               (1.0, rgb(220, 150, 0))])
    alb = alb * (0.93 + 0.12 * n)[..., None]
    zd = 2.0 + dome(sdd, 14.6, 13.0)
    sc.put(sdd < 0, alb, z=zd * scale, gloss=0.85, shine=34)
    # Spots on the shell.
    for (sx, sy, r) in [(-6, -6, 2.2), (-8, 5, 1.8), (-2, 9, 1.5), (-10, -1, 1.4), (1, -10, 1.6)]:
        sds = sd_circle(u, v, sx, sy, r)
        sc.put(sds < 0, rgb(226, 150, 10), z=(zd - 0.4) * scale, gloss=0.6, shine=30)
    # Two eyes at the front, on stalks of the dome.
    for side in (-1, 1):
        ex, ey = 8.0, side * 5.0
        sde = sd_circle(u, v, ex, ey, 3.8)
        ze = 2.0 + dome(sdd, 14.6, 13.0)
        sc.put(sde < 0, rgb(250, 250, 245), z=(ze + dome(sde, 3.8, 2.5)) * scale, gloss=0.9, shine=50)
        sdp = sd_circle(u, v, ex + 1.5, ey, 1.9)
        sc.put(sdp < 0, rgb(30, 20, 60), z=(ze + dome(sde, 3.8, 2.5)) * scale, gloss=1.0, shine=60)
    # A grumpy mouth at the very front, with two fangs.
    sdm = sd_box(u, v, 12.6, 0, 1.1, 4.2, 1.0)
    sc.put(sdm < 0, rgb(90, 16, 10), z=(zd - 0.8) * scale, gloss=0.3)
    for side in (-1, 1):
        sdt = sd_box(u, v, 12.6, side * 2.0, 0.9, 0.6, 0.2)
        sc.put(sdt < 0, rgb(250, 250, 240), z=(zd - 0.5) * scale, gloss=0.5)
    return sc


def yellow_tiles():
    base = yellow_scene()
    return [render_keyed(base.rotated(TURNS[d])) for d in range(4)]


# --- purple mutant: a horned wedge with one glaring eye and a grin of teeth -------------------

def purple_scene(w=40, h=40, cx=20, cy=20, scale=1.0):
    sc = Scene(w, h)
    u = (sc.X - cx) / scale
    v = (sc.Y - cy) / scale
    # Six stubby clawed legs, three a side, scuttling under the wedge.
    for lx, spread in ((-9.0, -1.5), (-1.0, 0.0), (7.0, 1.5)):
        for side in (-1, 1):
            sdl = sd_segment(u, v, lx, side * 8.0, lx + spread, side * 15.2, 1.7)
            sc.put(sdl < 0, rgb(88, 30, 96), z=(1.0 + dome(sdl, 1.7, 1.6)) * scale, gloss=0.5, shine=30)
            sdc = sd_circle(u, v, lx + spread * 1.1, side * 15.8, 1.1)
            sc.put(sdc < 0, rgb(236, 214, 120), z=(1.6 + dome(sdc, 1.1, 0.6)) * scale, gloss=0.6)
    # The wedge: narrow at the snout, broad and high at the back, rounded off.
    pts = [(-15.0, -10.0), (-8, -11.8), (9, -8.4), (16.5, -3.4), (16.5, 3.4), (9, 8.4), (-8, 11.8), (-15.0, 10.0)]
    sd = sd_polygon(u, v, pts) - 0.8
    slope = np.clip((17.0 - u) / 32.0, 0, 1)
    z = 2.5 + (3.0 + slope * 9.0) * np.clip(-sd / 5.5, 0, 1) ** 0.6
    n = fbm(sc.X, sc.Y, 3.0, 41, 3)
    skin = ramp(slope, [(0.0, rgb(236, 112, 232)), (0.55, rgb(184, 58, 200)), (1.0, rgb(120, 32, 150))])
    sc.put(sd < 0, skin * (0.9 + 0.16 * n)[..., None], z=z * scale, gloss=0.6, shine=26)
    # Two plates across the back, each edged darker, like a beetle's.
    for px in (-10.5, -4.5):
        band = np.abs(u - px + 0.09 * v * v) < 0.6
        sc.put(band & (sd < -1.5), rgb(104, 24, 128), z=(z - 0.3) * scale, gloss=0.4)
    # Feelers on the snout, with glowing knobs.
    for side in (-1, 1):
        sdf = sd_segment(u, v, 13.0, side * 3.0, 17.8, side * 7.4, 0.8)
        sc.put(sdf < 0, rgb(160, 50, 170), z=(z + 0.8) * scale, gloss=0.7, shine=40)
        sdk = sd_circle(u, v, 18.0, side * 7.8, 1.4)
        sc.put(sdk < 0, rgb(250, 250, 140), z=(6.0 + dome(sdk, 1.4, 1.0)) * scale, gloss=0.9, shine=50,
               glow=rgb(90, 90, 20))
    # One big glaring eye: a yellow-green iris with a slit pupil, under a heavy frowning brow.
    ex, ey, er = 3.6, 0.0, 5.3
    sde = sd_circle(u, v, ex, ey, er)
    ze = z + dome(sde, er, 2.4)
    sc.put(sde < 0, rgb(252, 250, 236), z=ze * scale, gloss=0.9, shine=60)
    sdi = sd_circle(u, v, ex + 1.3, ey, 3.0)
    iris = ramp(np.hypot(u - ex - 1.3, v - ey) / 3.0, [(0.0, rgb(250, 255, 120)), (1.0, rgb(70, 170, 20))])
    sc.put(sdi < 0, iris, z=ze * scale, gloss=1.0, shine=70, glow=rgb(30, 50, 0))
    sdp = sd_ellipse(u, v, ex + 1.7, ey, 0.9, 2.4)
    sc.put(sdp < 0, rgb(20, 10, 24), z=ze * scale, gloss=1.0, shine=70)
    brow = (sde < 0.9) & (u - ex < -2.6 + 0.22 * np.abs(v - ey) ** 1.3)
    sc.put(brow & (sd < 0), rgb(110, 26, 130), z=(ze + 0.9) * scale, gloss=0.6, shine=30)
    # A wide grin across the snout, its corners turned back, with a row of teeth.
    curve = u + 0.09 * v * v
    mouth = (np.abs(curve - 12.4) < 1.7) & (np.abs(v) < 6.6) & (sd < -0.3)
    sc.put(mouth, rgb(80, 8, 26), z=(z - 0.6) * scale, gloss=0.3, flat=0.4)
    tooth = 1.0 - np.abs(((v + 7.0) % 2.2) / 1.1 - 1.0)  # a zigzag of points
    teeth = mouth & (curve < 11.0 + 1.5 * tooth) & (np.abs(v) < 5.8)
    sc.put(teeth, rgb(255, 252, 236), z=(z - 0.2) * scale, gloss=0.6, flat=0.5)
    return sc


def purple_tiles():
    base = purple_scene()
    return [render_keyed(base.rotated(TURNS[d])) for d in range(4)]


# --- mushrooms ---------------------------------------------------------------------------------

MUSHROOM_CAPS = [
    # cap top, cap rim, spots
    (rgb(150, 240, 90), rgb(40, 140, 30), rgb(235, 255, 200)),    # green
    (rgb(255, 248, 110), rgb(220, 170, 0), rgb(255, 255, 230)),   # yellow
    (rgb(255, 190, 90), rgb(225, 100, 10), rgb(255, 240, 200)),   # orange
    (rgb(255, 110, 100), rgb(190, 20, 20), rgb(255, 250, 245)),   # red
]


def mushroom_scene(look):
    top, rim, spot = MUSHROOM_CAPS[look]
    sc = Scene(40, 40)
    X, Y = sc.X, sc.Y
    # Stem: a slightly tapered cylinder.
    half = 4.2 + 0.09 * (Y - 20)
    sds = np.maximum(np.abs(X - 20) - half, np.maximum(19 - Y, Y - 35.5))
    cyl = np.sqrt(np.clip(1 - ((X - 20) / np.maximum(half, 1)) ** 2, 0, 1))
    sc.put(sds < 0, rgb(238, 228, 200) * (0.9 + 0.1 * fbm(X, Y, 3, 5, 2))[..., None],
           z=4.0 * cyl + 0.5, gloss=0.2)
    # Base bulb.
    sdb = sd_ellipse(X, Y, 20, 35.0, 7.0, 2.8)
    sc.put(sdb < 0, rgb(214, 200, 168), z=dome(sdb, 2.5, 2.0), gloss=0.1)
    # Gills under the cap.
    sdg = sd_ellipse(X, Y, 20, 20.5, 15.0, 3.2)
    gill = 0.5 + 0.5 * np.cos((X - 20) * 2 * np.pi / 1.6)
    sc.put((sdg < 0) & (Y > 19.5), rgb(180, 160, 130) * (0.7 + 0.3 * gill)[..., None], z=5.0)
    # Cap: a dome, bright on top and darker to the rim.
    sdc = np.maximum(sd_ellipse(X, Y, 20, 20.0, 17.0, 15.0), Y - 20.6)
    t = np.clip(np.hypot((X - 20) / 17.0, (Y - 20.0) / 15.0), 0, 1)
    alb = ramp(t, [(0.0, top), (0.75, (top + rim) / 2), (1.0, rim)])
    zc = 4.0 + dome(sd_ellipse(X, Y, 20, 20.0, 17.0, 15.0), 15.0, 11.0)
    sc.put(sdc < 0, alb, z=zc, gloss=0.75, shine=30)
    for (sx, sy, r) in [(14, 11, 2.4), (23, 8.5, 2.0), (28, 14, 2.2), (12, 17.5, 1.6), (20, 15, 1.7),
                        (31, 18.5, 1.3), (17, 6.8, 1.2)]:
        sdp = sd_circle(X, Y, sx, sy, r)
        sc.put((sdp < 0) & (sdc < 0), spot, z=zc + 0.3, gloss=0.4)
    return sc


def mushroom_tiles():
    return [render_keyed(mushroom_scene(k)) for k in range(4)]


# --- explosions --------------------------------------------------------------------------------

P = 40.0  # the tile's period: full frames repeat across the cell edge, so neighbours join up

FIRE = [(0.0, rgb(70, 14, 8)), (0.2, rgb(150, 28, 6)), (0.38, rgb(214, 64, 8)), (0.55, rgb(248, 130, 18)),
        (0.72, rgb(255, 196, 50)), (0.88, rgb(255, 240, 150)), (1.0, rgb(255, 255, 236))]


def billows(X, Y, seed, cell=10.0):
    """Heights of rolling puffs that repeat every 40 pixels: inverted cellular noise plus detail."""
    f1, f2, _ = worley(X, Y, cell, seed, period=P, jitter=0.8)
    puff = np.clip(1.0 - f1 / (cell * 0.75), 0, 1) ** 0.7
    return puff + 0.35 * fbm(X, Y, 5.0, seed + 3, 3, period=P)


def rim_noise(angle, seed):
    """Smooth noise along a circle, so that an outline drawn by it has no holes inside."""
    return fbm(20.0 + 9.0 * np.cos(angle), 20.0 + 9.0 * np.sin(angle), 4.0, seed, 3)


def embers(X, Y, seed, count_cell, size, share):
    """Glowing specks on a lattice that repeats every 40 pixels; returns their strength 0..1."""
    i, j = np.floor(X / count_cell), np.floor(Y / count_cell)
    p = int(P / count_cell)
    ii, jj = i % p, j % p
    on = hash01(ii, jj, seed) < share
    cx = (i + 0.2 + 0.6 * hash01(ii, jj, seed + 1)) * count_cell
    cy = (j + 0.2 + 0.6 * hash01(ii, jj, seed + 2)) * count_cell
    d = np.hypot(X - cx, Y - cy)
    return on * np.clip(1.0 - d / size, 0, 1)


def explosion_tile(frame):
    """The fireball in the order the game shows it (tiles 32 to 39): a white-hot flash, the
    billow swelling out of it, fire filling the cell to its edges, then smoke and embers
    thinning out. From frame 2 on the pictures repeat across the cell edges, so the blasts of
    neighbouring cells join into one fireball."""
    sc = Scene(40, 40)
    X, Y = sc.X, sc.Y
    d = np.hypot(X - 20, Y - 20)
    if frame == 0:
        # The flash: a white-hot core, a yellow corona and short rays.
        a = np.arctan2(Y - 20, X - 20)
        rays = np.clip(np.cos(a * 8 + 0.4) * 0.5 + 0.5, 0, 1) ** 6
        reach = 13.0 + 6.5 * rays + 2.5 * (rim_noise(a, 901) - 0.5)
        t = 1.08 - 0.6 * (d / reach) ** 1.5
        mask = d < reach
        col = ramp(t, FIRE)
        sc.put(mask, col, z=0, flat=1.0, glow=col * 0.1)
        return keyed(*sc.render(shadows=False), edge=(0.6, 0.3, 0.05))
    if frame == 1:
        # The billow swells out of the flash, still hot at its heart.
        turb = fbm(X, Y, 5.0, 902, 4)
        puffs = billows(X, Y, 912, 8.0)
        R = 16.5 * (1.0 + 0.22 * (rim_noise(np.arctan2(Y - 20, X - 20), 902) - 0.5))
        mask = d < R
        t = 0.52 + 0.6 * np.clip(1 - d / R, 0, 1) + 0.22 * (turb - 0.5) + 0.12 * puffs
        col = ramp(t, FIRE)
        sc.put(mask, col, z=puffs * 4.0, flat=0.65, glow=col * 0.12)
        return keyed(*sc.render(shadows=False), edge=(0.5, 0.12, 0.02))
    # From frame 2 on the fire fills the cell to its edges and repeats across them.
    puffs = billows(X, Y, 920 + frame, 10.0)
    turb = fbm(X, Y, 10.0, 930 + frame, 4, period=P)
    centre = np.clip(1 - d / 28.0, 0, 1)  # symmetric, so both sides of an edge agree
    heat = {2: 0.56, 3: 0.45, 4: 0.36, 5: 0.28, 6: 0.22, 7: 0.15}[frame]
    t = heat + 0.3 * (turb - 0.5) + 0.14 * centre + 0.38 * (puffs - 0.55)
    fire = ramp(t, FIRE)
    # Smoke rises on the puffs as the fire cools; it is lit, the fire glows.
    smoke_share = {2: 0.0, 3: 0.0, 4: 0.55, 5: 0.8, 6: 0.9, 7: 0.95}[frame]
    smoky = np.clip((puffs - (1.15 - 1.2 * smoke_share)) * 3.0, 0, 1) * (smoke_share > 0)
    grey = ramp(turb, [(0.0, rgb(46, 38, 36)), (1.0, rgb(108, 96, 90))])
    col = fire * (1 - smoky[..., None]) + grey * smoky[..., None]
    flat = 0.55 * (1 - smoky)
    cover = {2: 2.0, 3: 2.0, 4: 0.92, 5: 0.62, 6: 0.42, 7: 0.26}[frame]
    density = 0.6 * puffs + 0.4 * turb
    mask = density < cover if cover > 1.5 else density > (1.0 - cover)
    glow = fire * (1 - smoky[..., None]) * 0.2
    if frame >= 4:
        # Embers of all sizes, some still bright, most dull red.
        e = np.maximum(embers(X, Y, 940 + frame, 8.0, 1.3, 0.5), 0.7 * embers(X, Y, 950 + frame, 5.0, 0.8, 0.35))
        hot = e > 0
        ember_col = ramp(0.3 + 0.6 * e * (1.2 - 0.1 * frame), FIRE)
        col = np.where(hot[..., None], ember_col, col)
        glow = np.where(hot[..., None], ember_col * 0.3, glow)
        flat = np.where(hot, 1.0, flat)
        mask = mask | hot
    sc.put(mask, col, z=puffs * 5.0, flat=flat, glow=glow)
    return keyed(*sc.render(shadows=False, periodic=True), edge=(0.2, 0.1, 0.06))


def explosion_tiles():
    return [explosion_tile(k) for k in range(8)]


# --- supplies ----------------------------------------------------------------------------------

def bomb_box_tile():
    """A wooden supply crate filling its whole cell, stencilled BOMBS."""
    sc = Scene(40, 40)
    X, Y = sc.X, sc.Y
    grain = fbm(X * 0.35, Y * 3.0, 4.0, 303, 4)
    plank = np.floor(Y / 10.0)
    wood = ramp(grain + 0.08 * (plank % 2), [(0.0, rgb(120, 72, 30)), (0.5, rgb(170, 112, 52)),
                                             (1.0, rgb(205, 150, 80))])
    seam = np.abs(((Y + 5) % 10) - 5)
    zwood = 2.0 + 0.4 * grain - 1.2 * np.clip(1.0 - seam / 0.7, 0, 1)
    sc.put(np.ones_like(X, bool), wood, z=zwood, gloss=0.15)
    # Frame boards around the edge and a diagonal brace.
    frame = sd_box(X, Y, 20, 20, 20, 20, 0)
    inner = sd_box(X, Y, 20, 20, 15.5, 15.5, 0)
    fr = (inner > 0)
    fwood = ramp(fbm(X * 2.0, Y * 2.0, 4.0, 307, 3), [(0.0, rgb(130, 80, 34)), (1.0, rgb(196, 138, 70))])
    zf = 4.0 + bevel(frame, 1.2, 1.2) - 4.0 * (frame > -0.35)
    sc.put(fr, fwood, z=np.maximum(zf, 0.3), gloss=0.2)
    # Nail heads in the corners.
    for nx in (2.3, 37.7):
        for ny in (2.3, 37.7):
            sdn = sd_circle(X, Y, nx, ny, 1.0)
            sc.put(sdn < 0, rgb(170, 170, 170), z=5.0 + dome(sdn, 1.0, 0.5), gloss=0.9, shine=40)
    # A paper label with a bomb and the word.
    sdl = sd_box(X, Y, 20, 20, 14.5, 13.0, 1.0)
    sc.put(sdl < 0, rgb(232, 216, 170) * (0.94 + 0.1 * fbm(X, Y, 2.0, 311, 2))[..., None],
           z=2.6 + bevel(sdl, 0.6, 0.3), gloss=0.1)
    sdb = sd_circle(X, Y, 20, 14.0, 5.2)
    sc.put(sdb < 0, rgb(40, 40, 48), z=2.9 + dome(sdb, 5.2, 3.0), gloss=0.9, shine=40)
    sdf = sd_segment(X, Y, 22.5, 9.6, 25.5, 7.2, 0.6)
    sc.put(sdf < 0, rgb(140, 110, 70), z=3.2)
    sdsp = sd_circle(X, Y, 26.2, 6.8, 1.2)
    sc.put(sdsp < 0, rgb(255, 200, 60), z=3.3, glow=rgb(80, 40, 0))
    label_style = lettering.Style(stops=[(0, rgb(200, 30, 20)), (1, rgb(150, 10, 10))],
                                  outline=rgb(232, 216, 170), shadow=None, outline_px=0.01, relief=0.6,
                                  gloss=0.2)
    hs = min(1.0, 26.0 / lettering.natural_width("BOMBS", 7.0))
    lettering.letters(sc, "BOMBS", 0, 22.5, 7.0, label_style, hscale=hs, align="center", width=40)
    col, cov = sc.render(shadows=True)
    return solid(col)


def fuel_barrel_scene(w=40, h=40, scale=1.0):
    """A red oil drum with FUEL stencilled across it."""
    sc = model_scene(w, h, scale)
    X, Y = sc.X, sc.Y
    hw = 12.5
    body = np.maximum(np.abs(X - 20) - hw, np.maximum(5.5 - Y, Y - 36.5))
    cyl = np.sqrt(np.clip(1 - ((X - 20) / hw) ** 2, 0, 1))
    rib = np.exp(-((Y - 14.0) / 0.9) ** 2) + np.exp(-((Y - 28.0) / 0.9) ** 2)
    lid = np.exp(-((Y - 6.6) / 1.0) ** 2) + np.exp(-((Y - 35.4) / 1.0) ** 2)
    paint = rgb(206, 36, 26) * (0.92 + 0.1 * fbm(X, Y, 3.0, 501, 3))[..., None]
    z = 6.0 * cyl + 0.9 * rib + 1.0 * lid
    sc.put(body < 0, paint, z=z, gloss=0.8, shine=36)
    # Top rim seen just over the edge, with the bung.
    sdt = sd_ellipse(X, Y, 20, 6.0, hw, 2.2)
    sc.put(sdt < 0, rgb(170, 30, 24), z=6.5 + dome(sdt, 1.0, 0.6), gloss=0.6)
    sdb = sd_ellipse(X, Y, 25.5, 5.8, 2.2, 1.0)
    sc.put(sdb < 0, rgb(200, 200, 200), z=7.5, gloss=0.9, shine=40)
    # A pale band for the word.
    band = (np.abs(Y - 21.0) < 4.8) & (body < 0)
    sc.put(band, rgb(242, 220, 120), z=z + 0.1, gloss=0.6, shine=30)
    style = lettering.Style(stops=[(0, rgb(40, 30, 20)), (1, rgb(30, 20, 12))], outline=rgb(242, 220, 120),
                            shadow=None, outline_px=0.01, relief=0.3, gloss=0.2)
    hs = min(1.1, 21.0 / lettering.natural_width("FUEL", 6.6))
    glyph = lettering.letters(sc, "FUEL", 0, 17.7, 6.6, style, hscale=hs, align="center", width=40)
    # Letters follow the drum's curve in their shading.
    sc.z = np.where(glyph, 6.0 * cyl + 0.25, sc.z)
    return sc


def fuel_barrel_tile():
    return render_keyed(fuel_barrel_scene(), edge=(0.15, 0.02, 0.02))
