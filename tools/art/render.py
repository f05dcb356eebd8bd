"""Small software renderer for the sheets: height fields lit from the upper left.

Every picture is built at SS times its size as layers (coverage, albedo, height, gloss, glow),
lit with one fixed light and reduced to sheet pixels. Randomness comes only from the integer
hash below, so the output depends on nothing but this code.
"""
import numpy as np

SS = 4

# Direction towards the light: left (-x), up (-y, rows grow downwards) and out of the screen.
LIGHT = np.array([-1.0, -1.0, 1.45])
LIGHT /= np.linalg.norm(LIGHT)
HALFWAY = LIGHT + np.array([0.0, 0.0, 1.0])
HALFWAY /= np.linalg.norm(HALFWAY)

RIM = np.array([0.7, 0.7, 0.2])
RIM /= np.linalg.norm(RIM)
RIM_COLOUR = np.array([0.75, 0.85, 1.0])

# At 16 bits per pixel a colour below this in every channel turns into the black key.
MIN_VISIBLE = 8


def rgb(*c):
    return np.array(c, float) / 255.0


# --- randomness and noise ----------------------------------------------------------------------

def hash01(ix, iy, seed):
    """Deterministic pseudo-random value in [0, 1) for integer lattice points."""
    h = (np.asarray(ix).astype(np.int64).astype(np.uint64) * np.uint64(0x9E3779B1)
         + np.asarray(iy).astype(np.int64).astype(np.uint64) * np.uint64(0x85EBCA77)
         + np.uint64(seed & 0xFFFFFFFF) * np.uint64(0xC2B2AE3D)) & np.uint64(0xFFFFFFFF)
    h ^= h >> np.uint64(15)
    h = (h * np.uint64(0x2C1B3C6D)) & np.uint64(0xFFFFFFFF)
    h ^= h >> np.uint64(12)
    h = (h * np.uint64(0x297A2D39)) & np.uint64(0xFFFFFFFF)
    h ^= h >> np.uint64(15)
    return h.astype(np.float64) / 4294967296.0


class Rand:
    """A tiny seeded generator for picking shapes (not for textures)."""

    def __init__(self, seed):
        self.seed = seed
        self.n = 0

    def __call__(self, lo=0.0, hi=1.0):
        self.n += 1
        return lo + (hi - lo) * float(hash01(self.n, 7919, self.seed))


def _smooth(t):
    return t * t * (3.0 - 2.0 * t)


def value_noise(X, Y, cell, seed, period=None):
    """Smooth noise in [0, 1) on a lattice of `cell` pixels; periodic when period is given."""
    u, v = X / cell, Y / cell
    i0, j0 = np.floor(u), np.floor(v)
    fu, fv = _smooth(u - i0), _smooth(v - j0)
    i0, j0 = i0.astype(np.int64), j0.astype(np.int64)
    i1, j1 = i0 + 1, j0 + 1
    if period is not None:
        p = int(round(period / cell))
        i0, i1, j0, j1 = i0 % p, i1 % p, j0 % p, j1 % p
    a = hash01(i0, j0, seed)
    b = hash01(i1, j0, seed)
    c = hash01(i0, j1, seed)
    d = hash01(i1, j1, seed)
    return (a * (1 - fu) + b * fu) * (1 - fv) + (c * (1 - fu) + d * fu) * fv


def fbm(X, Y, cell, seed, octaves=4, period=None, gain=0.5):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total = total + amp * value_noise(X, Y, cell, seed + 101 * o, period)
        norm += amp
        amp *= gain
        cell = cell / 2.0
    return total / norm


def worley(X, Y, cell, seed, period=None, jitter=0.9):
    """Distances to the nearest and second-nearest feature points (F1, F2), in pixels."""
    u, v = X / cell, Y / cell
    i0, j0 = np.floor(u).astype(np.int64), np.floor(v).astype(np.int64)
    p = int(round(period / cell)) if period is not None else None
    f1 = np.full(X.shape, 1e9)
    f2 = np.full(X.shape, 1e9)
    idx = np.zeros(X.shape, np.int64)
    for dj in (-1, 0, 1):
        for di in (-1, 0, 1):
            ci, cj = i0 + di, j0 + dj
            hi, hj = (ci % p, cj % p) if p else (ci, cj)
            px = ci + 0.5 + jitter * (hash01(hi, hj, seed) - 0.5)
            py = cj + 0.5 + jitter * (hash01(hi, hj, seed + 17) - 0.5)
            d = np.hypot(u - px, v - py) * cell
            nearer = d < f1
            f2 = np.where(nearer, f1, np.minimum(f2, d))
            idx = np.where(nearer, hi * 7919 + hj, idx)
            f1 = np.where(nearer, d, f1)
    return f1, f2, idx


def ramp(t, stops):
    """Colour gradient: stops is a list of (position, rgb 0..1)."""
    t = np.clip(t, stops[0][0], stops[-1][0])
    out = np.zeros(np.shape(t) + (3,))
    for (p0, c0), (p1, c1) in zip(stops[:-1], stops[1:]):
        m = (t >= p0) & (t <= p1)
        f = ((t - p0) / max(p1 - p0, 1e-9))[..., None]
        out = np.where(m[..., None], np.asarray(c0) * (1 - f) + np.asarray(c1) * f, out)
    return out


# --- shapes (signed distances in sheet pixels; negative inside) ---------------------------------

def sd_circle(X, Y, cx, cy, r):
    return np.hypot(X - cx, Y - cy) - r


def sd_ellipse(X, Y, cx, cy, rx, ry):
    # Not exact, but close enough for masks and bevels of moderate eccentricity.
    k = np.hypot((X - cx) / rx, (Y - cy) / ry)
    return (k - 1.0) * min(rx, ry)


def sd_box(X, Y, cx, cy, hw, hh, r=0.0):
    qx = np.abs(X - cx) - (hw - r)
    qy = np.abs(Y - cy) - (hh - r)
    return np.hypot(np.maximum(qx, 0), np.maximum(qy, 0)) + np.minimum(np.maximum(qx, qy), 0) - r


def sd_segment(X, Y, ax, ay, bx, by, r):
    px, py = X - ax, Y - ay
    dx, dy = bx - ax, by - ay
    h = np.clip((px * dx + py * dy) / (dx * dx + dy * dy), 0, 1)
    return np.hypot(px - dx * h, py - dy * h) - r


def sd_polygon(X, Y, pts):
    """Exact signed distance to a simple polygon."""
    pts = [tuple(map(float, p)) for p in pts]
    d = np.full(X.shape, 1e9)
    inside = np.zeros(X.shape, bool)
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        d = np.minimum(d, sd_segment(X, Y, ax, ay, bx, by, 0.0))
        cond = (ay > Y) != (by > Y)
        xint = (bx - ax) * (Y - ay) / ((by - ay) if by != ay else 1e-9) + ax
        inside ^= cond & (X < xint)
    return np.where(inside, -d, d)


def bevel(sd, width, height):
    """Height of a flat-topped shape whose edge rounds off over `width` pixels."""
    t = np.clip(-sd / width, 0, 1)
    return height * np.sqrt(1 - (1 - t) ** 2)


def dome(sd, radius, height):
    t = np.clip(-sd / radius, 0, 1)
    return height * np.sqrt(np.clip(1 - (1 - t) ** 2, 0, 1))


# --- a picture under construction ---------------------------------------------------------------

class Scene:
    def __init__(self, w, h, ss=SS, ox=0.0, oy=0.0):
        self.w, self.h, self.ss = w, h, ss
        xs = (np.arange(w * ss) + 0.5) / ss + ox
        ys = (np.arange(h * ss) + 0.5) / ss + oy
        self.X, self.Y = np.meshgrid(xs, ys)
        shape = self.X.shape
        self.cov = np.zeros(shape)
        self.alb = np.zeros(shape + (3,))
        self.z = np.zeros(shape)
        self.gloss = np.zeros(shape)
        self.shine = np.full(shape, 24.0)
        self.glow = np.zeros(shape + (3,))
        self.flat = np.zeros(shape)   # 1: shown as its albedo, unlit
        self.ambient = 0.36
        self.diffuse = 0.86
        self.rim = 0.08   # a faint bounce light from the lower right that lifts dark edges
        # Mapping of model coordinates to sheet pixels (see model_scene).
        self.mscale, self.mx0, self.my0 = 1.0, ox, oy

    def put(self, mask, alb, z=None, gloss=0.0, shine=24.0, glow=None, flat=0.0):
        m = np.asarray(mask, bool)
        if not m.any():
            return
        self.cov[m] = 1.0
        a = np.broadcast_to(np.asarray(alb, float), self.alb.shape)
        self.alb[m] = a[m]
        if z is not None:
            self.z[m] = np.broadcast_to(z, self.z.shape)[m]
        self.gloss[m] = np.broadcast_to(gloss, self.z.shape)[m]
        self.shine[m] = np.broadcast_to(shine, self.z.shape)[m]
        g = np.zeros(3) if glow is None else glow
        self.glow[m] = np.broadcast_to(np.asarray(g, float), self.glow.shape)[m]
        self.flat[m] = np.broadcast_to(flat, self.z.shape)[m]

    def erase(self, mask):
        m = np.asarray(mask, bool)
        self.cov[m] = 0
        self.alb[m] = 0
        self.z[m] = 0
        self.glow[m] = 0

    def rotated(self, k):
        """The same layers turned by k quarter turns counter-clockwise (before lighting)."""
        s = Scene.__new__(Scene)
        s.__dict__.update(self.__dict__)
        for name in ("cov", "alb", "z", "gloss", "shine", "glow", "flat"):
            setattr(s, name, np.ascontiguousarray(np.rot90(getattr(self, name), k, axes=(0, 1))))
        return s

    def shifted(self, dx_px):
        s = Scene.__new__(Scene)
        s.__dict__.update(self.__dict__)
        n = dx_px * self.ss
        for name in ("cov", "alb", "z", "gloss", "shine", "glow", "flat"):
            a = getattr(self, name)
            b = np.zeros_like(a) if name != "shine" else np.full_like(a, 24.0)
            b[:, n:] = a[:, :-n]
            setattr(s, name, b)
        return s

    # lighting -----------------------------------------------------------------------------------

    def shadow(self, reach_px=10.0, periodic=False):
        """1 where the height field hides the light, from marching towards the light."""
        z = self.z * self.mscale
        ss = self.ss
        tan_elev = LIGHT[2] / np.hypot(LIGHT[0], LIGHT[1])
        sh = np.zeros(z.shape)
        steps = int(reach_px * ss / np.sqrt(2))
        H, W = z.shape
        for k in range(1, steps + 1):
            if periodic:
                blocker = np.roll(z, (k, k), axis=(0, 1))
            else:
                blocker = np.zeros_like(z)
                blocker[k:, k:] = z[:-k, :-k]
            rise = k * np.sqrt(2) / ss * tan_elev
            sh = np.maximum(sh, np.clip((blocker - z - rise) * 2.0, 0, 1))
        return sh

    def shade(self, shadows=True, periodic=False):
        z = self.z * self.mscale
        if periodic:
            gx = (np.roll(z, -1, 1) - np.roll(z, 1, 1)) * self.ss / 2
            gy = (np.roll(z, -1, 0) - np.roll(z, 1, 0)) * self.ss / 2
        else:
            gy, gx = np.gradient(z, 1.0 / self.ss)
        n = np.stack([-gx, -gy, np.ones_like(z)], -1)
        n /= np.linalg.norm(n, axis=-1, keepdims=True)
        diff = np.clip(n @ LIGHT, 0, 1)
        specular = np.clip(n @ HALFWAY, 0, 1) ** self.shine * self.gloss
        if shadows:
            sh = self.shadow(periodic=periodic)
            diff = diff * (1 - 0.7 * sh)
            specular = specular * (1 - sh)
        rim = np.clip(n @ RIM, 0, 1) ** 3 * self.rim * (z > 0)
        lit = self.alb * (self.ambient + self.diffuse * diff)[..., None] + specular[..., None] \
            + (rim[..., None] * RIM_COLOUR)
        flat = self.flat[..., None]
        return lit * (1 - flat) + self.alb * flat + self.glow

    def render(self, shadows=True, periodic=False):
        """-> (colour 0..1 (h, w, 3), coverage 0..1 (h, w)) at sheet resolution."""
        col = self.shade(shadows, periodic) * self.cov[..., None]
        return reduce(col, self.ss), reduce(self.cov, self.ss)


def model_scene(w, h, scale=1.0, cx=None, cy=None):
    """A w x h picture whose coordinates are those of a 40-pixel tile, scaled by `scale` about
    the tile's centre, which lands on (cx, cy)."""
    sc = Scene(w, h)
    cx = w / 2.0 if cx is None else cx
    cy = h / 2.0 if cy is None else cy
    sc.X = (sc.X - cx) / scale + 20.0
    sc.Y = (sc.Y - cy) / scale + 20.0
    sc.mscale = scale
    sc.mx0 = 20.0 - cx / scale
    sc.my0 = 20.0 - cy / scale
    return sc


def reduce(a, ss):
    h, w = a.shape[0] // ss, a.shape[1] // ss
    return a.reshape(h, ss, w, ss, *a.shape[2:]).mean(axis=(1, 3))


def box_blur(a, r, wrap=False):
    """Separable box blur of radius r (array pixels), twice, which is close to a Gaussian."""
    if r <= 0:
        return a
    k = 2 * r + 1
    out = a
    for _ in range(2):
        for axis in (0, 1):
            pad = [(0, 0)] * out.ndim
            pad[axis] = (r + 1, r)
            c = np.cumsum(np.pad(out, pad, mode="wrap" if wrap else "edge"), axis=axis)
            hi = np.take(c, np.arange(k, c.shape[axis]), axis=axis)
            lo = np.take(c, np.arange(0, c.shape[axis] - k), axis=axis)
            out = (hi - lo) / k
    return out


def dilate(mask, r):
    """Disc dilation of a boolean array by r array pixels."""
    out = mask.copy()
    ri = int(np.ceil(r))
    H, W = mask.shape
    for dy in range(-ri, ri + 1):
        for dx in range(-ri, ri + 1):
            if dx * dx + dy * dy > r * r + 1e-9 or (dx == 0 and dy == 0):
                continue
            src = mask[max(0, -dy):H - max(0, dy), max(0, -dx):W - max(0, dx)]
            out[max(0, dy):H - max(0, -dy), max(0, dx):W - max(0, -dx)] |= src
    return out


# --- from rendered layers to sheet pixels --------------------------------------------------------

def to_u8(col):
    return np.clip(np.round(col * 255.0), 0, 255).astype(np.uint8)


def keyed(col, cov, edge=(0.08, 0.07, 0.06), threshold=0.5):
    """Colour-keyed pixels: opaque where at least half covered, the rest pure black.

    Part-covered edge pixels lean towards a dark edge colour, which reads as a soft outline
    on the dark ground instead of a ragged one.
    """
    a = cov[..., None]
    safe = np.where(a > 1e-6, a, 1.0)
    c = col / safe
    c = c * a + np.asarray(edge) * (1 - a)
    out = to_u8(c)
    opaque = cov >= threshold
    out[~opaque] = 0
    return visible(out, opaque)


def visible(out, opaque):
    """Lift opaque pixels that would fall into the black key (also after reduction to 16 bits)."""
    dark = opaque & (out.max(axis=-1) < MIN_VISIBLE)
    out[dark] = MIN_VISIBLE
    return out


def solid(col):
    out = to_u8(col)
    return visible(out, np.ones(out.shape[:2], bool))


def over_black(col, cov=None):
    """A picture drawn opaque on black (the status panel): its edges simply fade into black."""
    return to_u8(col)


def shift(a, dx, dy):
    """a moved by (dx, dy) array pixels, filled with zeros."""
    out = np.zeros_like(a)
    H, W = a.shape[:2]
    out[max(0, dy):H - max(0, -dy), max(0, dx):W - max(0, -dx)] = \
        a[max(0, -dy):H - max(0, dy), max(0, -dx):W - max(0, dx)]
    return out
