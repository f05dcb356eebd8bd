#!/usr/bin/python3
"""Draws the desktop icon: the game's tank in the tunnel it has dug through a slab of loam.

usage: /usr/bin/python3 tools/art/make_icons.py OUTDIR
writes OUTDIR/hicolor/NxN/apps/gravelorn.png for N in 16, 24, 32, 48, 64, 128, 256
(the committed copies live in data/icons).

The tank and the earth are the sprite sheets' own models (sprites.tank_scene, skins.earth_loam
and the first skin's dug ground), drawn straight at icon size rather than scaled from the
40-pixel tiles, and lit by the same light. From 32 pixels up the tank drives diagonally out
of its tunnel; at 16 and 24 a diagonal tank smears into a blob, so those two show a plainer
tank facing right, its edges on whole pixels.

The same code gives the same bytes on every run.
"""
import io
import math
import os
import sys
from contextlib import contextmanager

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import skins  # noqa: E402
import sprites  # noqa: E402
from render import (Scene, bevel, dome, rgb, sd_box, sd_circle, sd_ellipse, sd_polygon,  # noqa: E402
                    sd_segment, to_u8)

SIZES = (16, 24, 32, 48, 64, 128, 256)
SMALL = (16, 24)

# The tank faces up and to the right: 45 degrees counter-clockwise from its model's "right".
DIAGONAL = 45.0
# In the diagonal picture a 40-unit tile spans this fraction of the icon, and the tank's centre
# sits here (fractions of the icon): pushed towards the upper right so that the tunnel behind
# it shows.
DIAGONAL_FILL = 0.62
DIAGONAL_CENTRE = (0.55, 0.45)
TUNNEL_HALF_WIDTH = 19.5   # model units: a little wider than the tracks
TUNNEL_DEPTH = 7.0         # model units the earth stands above the tunnel floor


@contextmanager
def replaced(module, name, value):
    """module.name is value for the duration: how the sheet models are drawn on icon scenes."""
    old = getattr(module, name)
    setattr(module, name, value)
    try:
        yield
    finally:
        setattr(module, name, old)


def icon_scene(size, scale, angle, centre, model_centre):
    """A size x size scene whose X, Y are model coordinates: `scale` icon pixels per model unit,
    the model turned by `angle` degrees counter-clockwise, model_centre landing on centre."""
    sc = Scene(size, size)
    a = math.radians(angle)
    c, s = math.cos(a), math.sin(a)
    dx, dy = sc.X - centre[0], sc.Y - centre[1]
    sc.X = model_centre[0] + (c * dx - s * dy) / scale
    sc.Y = model_centre[1] + (s * dx + c * dy) / scale
    # Heights are in model units; the lighting scales them back to pixels.
    sc.mscale = scale
    return sc


def sheet_tank(size, scale, angle, centre):
    """sprites.tank_scene drawn on an icon scene. tank_scene scales heights itself and centres
    the tank on its own (w/2, h/2), so the scene it builds is handed unscaled model pixels."""
    def scene(w, h):
        return icon_scene(size, 1.0, angle, centre, (w / 2.0, h / 2.0))
    with replaced(sprites, "Scene", scene):
        return sprites.tank_scene(size=40, scale=scale)


def plain_tank(size, scale, centre):
    """The tank with what cannot show at 16 or 24 pixels left out (cleats, sprockets, grille,
    trim, hatch) and the barrel thickened so that it stays a line."""
    sc = icon_scene(size, 1.0, 0.0, centre, (0.0, 0.0))
    u, v = sc.X / scale, sc.Y / scale
    hull = sprites.TANK_HULL
    for side in (-1, 1):
        sd = sd_box(u, v, -1.0, side * 12.0, 16.5, 5.2, 3.5)
        sc.put(sd < 0, rgb(66, 64, 60), z=bevel(sd, 3.0, 4.0) * scale, gloss=0.3, shine=14)
    sd = sd_polygon(u, v, [(-17, -8.5), (12, -8.5), (17.5, -5), (17.5, 5), (12, 8.5), (-17, 8.5)])
    sc.put(sd < 0, hull, z=(3.0 + bevel(sd, 3.0, 3.6)) * scale, gloss=0.35, shine=22)
    sdb = sd_segment(u, v, 2.0, 0.0, 19.5, 0.0, 2.4)
    sc.put(sdb < 0, rgb(80, 96, 60), z=(9.0 + dome(sdb, 2.4, 1.5)) * scale, gloss=0.8, shine=40)
    sdt = sd_ellipse(u, v, -2.5, 0.0, 9.5, 8.2)
    zt = 7.0 + dome(sdt, 6.0, 4.5)
    sc.put(sdt < 0, hull * 1.1, z=zt * scale, gloss=0.55, shine=26)
    if size >= 24:
        sdl = sd_circle(u, v, 3.2, 3.0, 1.6)
        sc.put(sdl < 0, rgb(255, 60, 40), z=(zt + 0.4) * scale, gloss=1.0, shine=60,
               glow=rgb(120, 10, 0))
    return sc


def earth_layers(size, scale):
    """The first skin's earth and dug ground, on icon scenes at the tank's scale."""
    centre = (size / 2.0, size / 2.0)
    with replaced(skins, "periodic", lambda w: icon_scene(size, scale, 0.0, centre, (40.0, 40.0))):
        return skins.earth_loam(), skins.SKINS[0].ground()


def layout_of(size):
    """-> (scale in icon pixels per model unit, tank centre in icon pixels, angle)."""
    if size in SMALL:
        # Tracks 12 (16) or 18 (24) pixels across, from track edge to track edge (34.4 units),
        # with the track edges and the rear of the tank on pixel boundaries.
        across = {16: 12, 24: 18}[size]
        scale = across / 34.4
        rear = {16: 1, 24: 2}[size]
        return scale, (rear + 17.5 * scale, size / 2.0), 0.0
    scale = size / 40.0 * DIAGONAL_FILL
    return scale, (size * DIAGONAL_CENTRE[0], size * DIAGONAL_CENTRE[1]), DIAGONAL


def icon(size):
    """-> RGBA uint8 array (size, size, 4)."""
    scale, tc, angle = layout_of(size)
    small = size in SMALL
    tank = plain_tank(size, scale, tc) if small else sheet_tank(size, scale, angle, tc)
    earth, floor = earth_layers(size, scale)

    sc = Scene(size, size)
    X, Y = sc.X, sc.Y
    margin = 0.0 if size <= 32 else round(0.06 * size)
    half = size / 2.0 - margin
    slab = sd_box(X, Y, size / 2.0, size / 2.0, half, half, 0.2 * size)
    inside = slab < 0
    rim = bevel(slab, max(1.0, 0.03 * size), 3.0 * scale)

    if small:
        sc.put(inside, earth.alb, z=earth.z * scale + rim, gloss=0.08)
    else:
        # The tunnel runs from behind the tank to the slab's edge; its walls slope over a few
        # units, so the light catches one side and the other falls into shadow.
        a = math.radians(angle)
        c, s = math.cos(a), math.sin(a)
        dx, dy = X - tc[0], Y - tc[1]
        u, v = (c * dx - s * dy) / scale, (s * dx + c * dy) / scale
        tunnel = sd_box(u, v, -40.0, 0.0, 58.0, TUNNEL_HALF_WIDTH, 8.0)
        wall = TUNNEL_DEPTH * np.clip(tunnel / 2.5, 0.0, 1.0)
        sc.put(inside & (tunnel >= 0), earth.alb, z=(earth.z + wall) * scale + rim, gloss=0.08)
        sc.put(inside & (tunnel < 0), floor.alb, z=floor.z * scale, gloss=0.05)

    on = tank.cov > 0
    sc.put(on, tank.alb, z=tank.z + 0.5 * scale, gloss=tank.gloss, shine=tank.shine,
           glow=tank.glow)
    col, cov = sc.render()
    straight = col / np.where(cov > 1e-6, cov, 1.0)[..., None]
    img = np.dstack([to_u8(straight), to_u8(cov)])
    img[img[..., 3] == 0] = 0   # nothing hidden in the see-through pixels
    assert img.shape == (size, size, 4)
    return img


def png_bytes(img):
    buf = io.BytesIO()
    # No metadata and fixed compression: the bytes depend on the pixels only.
    Image.fromarray(img, "RGBA").save(buf, format="PNG", compress_level=9)
    return buf.getvalue()


def icon_path(outdir, size):
    return os.path.join(outdir, "hicolor", "%dx%d" % (size, size), "apps", "gravelorn.png")


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_icons.py OUTDIR\n")
        return 2
    for size in SIZES:
        path = icon_path(argv[1], size)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = png_bytes(icon(size))
        with open(path, "wb") as f:
            f.write(data)
        print("wrote %s (%d bytes)" % (path, len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
