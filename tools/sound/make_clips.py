#!/usr/bin/python3
"""Synthesises Gravelorn's fifteen sound clips as RIFF WAVE files.

Usage:
    /usr/bin/python3 tools/sound/make_clips.py OUTDIR          write 133.wav ... 147.wav
    /usr/bin/python3 tools/sound/make_clips.py --check DIR     regenerate in memory and
                                                               compare with DIR byte for byte

Everything is made from code: oscillators, a hash-based noise source with fixed seeds and a
few filters. No samples are read, so the output is the same on every run.

The format and the exact number of sample bytes of each clip are fixed by the game's sound
bank, which reserves its buffers from them; the sizes in CLIPS must not change.
"""

import struct
import sys
from pathlib import Path

import numpy as np

TAU = 2.0 * np.pi


# ---------------------------------------------------------------------------------------------
# Sources


def noise(n, seed):
    """White noise in [-1, 1): a 32-bit integer hash of (index, seed), so no global state."""
    x = np.arange(n, dtype=np.uint32) * np.uint32(0x9E3779B9) + np.uint32(seed * 0x85EBCA6B & 0xFFFFFFFF)
    x ^= x >> np.uint32(16)
    x *= np.uint32(0x7FEB352D)
    x ^= x >> np.uint32(15)
    x *= np.uint32(0x846CA68B)
    x ^= x >> np.uint32(16)
    return (x >> np.uint32(8)).astype(np.float64) / float(1 << 23) - 1.0


def uniform(n, seed, lo=0.0, hi=1.0):
    return lo + (noise(n, seed) + 1.0) * 0.5 * (hi - lo)


def times(n, rate):
    return np.arange(n, dtype=np.float64) / rate


def modes(n, rate, partials, start=0.0):
    """Sum of exponentially decaying sines: (frequency Hz, amplitude, decay time s) each."""
    t = times(n, rate) - start
    out = np.zeros(n)
    on = t >= 0.0
    for freq, amp, decay in partials:
        out[on] += amp * np.exp(-t[on] / decay) * np.sin(TAU * freq * t[on])
    return out


def chirp(n, rate, f_start, f_end, glide):
    """A sine whose frequency glides exponentially from f_start toward f_end."""
    t = times(n, rate)
    freq = f_end + (f_start - f_end) * np.exp(-t / glide)
    return np.sin(TAU * np.cumsum(freq) / rate)


def tone(n, rate, freq, harmonics):
    """Band-limited additive tone: harmonics is a list of (multiple, amplitude)."""
    t = times(n, rate)
    out = np.zeros(n)
    for mult, amp in harmonics:
        if freq * mult < rate * 0.45:
            out += amp * np.sin(TAU * freq * mult * t)
    return out


def envelope(n, rate, attack, decay, start=0.0):
    """Linear attack then exponential decay; zero before start."""
    t = times(n, rate) - start
    env = np.where(t < attack, np.clip(t / attack, 0.0, 1.0), np.exp(-(t - attack) / decay))
    env[t < 0.0] = 0.0
    return env


def fade_out(x, rate, length):
    """Raised-cosine fade over the last `length` seconds, ending on exact silence."""
    k = min(len(x), max(2, int(length * rate)))
    x = x.copy()
    x[-k:] *= 0.5 + 0.5 * np.cos(np.linspace(0.0, np.pi, k))
    return x


# ---------------------------------------------------------------------------------------------
# Filters


def biquad(x, rate, kind, freq, q):
    """Second-order filter (lowpass, highpass, bandpass with 0 dB peak) run sample by sample."""
    w = TAU * freq / rate
    alpha = np.sin(w) / (2.0 * q)
    c = np.cos(w)
    if kind == "low":
        b = [(1 - c) / 2, 1 - c, (1 - c) / 2]
    elif kind == "high":
        b = [(1 + c) / 2, -(1 + c), (1 + c) / 2]
    else:
        b = [alpha, 0.0, -alpha]
    a0, a1, a2 = 1 + alpha, -2 * c, 1 - alpha
    b0, b1, b2 = b[0] / a0, b[1] / a0, b[2] / a0
    a1, a2 = a1 / a0, a2 / a0
    y = np.zeros(len(x))
    x1 = x2 = y1 = y2 = 0.0
    for i, xi in enumerate(x):
        yi = b0 * xi + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, xi, y1, yi
        y[i] = yi
    return y


def sweep_filter(x, rate, cutoff, q, kind):
    """State-variable filter whose cutoff (an array, Hz) changes every sample."""
    g = np.tan(np.pi * np.minimum(cutoff, rate * 0.45) / rate)
    k = 1.0 / q
    y = np.zeros(len(x))
    s1 = s2 = 0.0
    for i, xi in enumerate(x):
        gi = g[i]
        hp = (xi - (k + gi) * s1 - s2) / (1.0 + k * gi + gi * gi)
        bp = gi * hp + s1
        s1 = gi * hp + bp
        lp = gi * bp + s2
        s2 = gi * bp + lp
        y[i] = lp if kind == "low" else bp
    return y


def circular_filter(x, rate, response):
    """Filters a loop as one period of an endless signal, so the seam stays continuous."""
    spectrum = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(len(x), 1.0 / rate)
    return np.fft.irfft(spectrum * response(freqs), len(x))


def lowpass_response(cutoff, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (f / cutoff) ** (2 * order))


def band_response(centre, width):
    return lambda f: 1.0 / np.sqrt(1.0 + ((f - centre) / width) ** 2) * (f > 20.0)


# ---------------------------------------------------------------------------------------------
# Engine loops: every component repeats a whole number of times in the clip, and decaying
# bursts wrap around the end, so the last sample leads into the first like any other pair.


def place(n, positions, amplitudes, kernels):
    """Adds a kernel at each position of a loop of n samples, wrapping at the end; with several
    kernels they take turns, so repeated hits do not all have the same colour."""
    kernels = kernels if isinstance(kernels, list) else [kernels]
    out = np.zeros(n)
    for i, (pos, amp) in enumerate(zip(positions, amplitudes)):
        kernel = kernels[i % len(kernels)]
        np.add.at(out, (int(np.floor(pos)) + np.arange(len(kernel))) % n, amp * kernel)
    return out


def firing(n, count, seed, pattern, jitter):
    """Positions and strengths of `count` evenly spaced strokes with a little unsteadiness."""
    # Half a period in, so that the seam falls in the quiet between two strokes.
    base = (np.arange(count) + 0.5) * (n / count)
    positions = base + uniform(count, seed, -jitter, jitter)
    strengths = np.resize(np.asarray(pattern, dtype=np.float64), count)
    strengths *= uniform(count, seed + 1, 0.88, 1.0)
    return positions, strengths


def stroke_kernel(rate, freq, decay, grit, seed, length=0.06, bark=0.0):
    """One combustion stroke: a dropping thump with a burst of exhaust noise; `bark` adds the
    crack of the exhaust in the middle band, which is what a small speaker plays of an engine."""
    n = int(length * rate)
    t = times(n, rate)
    thump = np.sin(TAU * np.cumsum(freq * (1.0 + 0.6 * np.exp(-t / 0.004))) / rate)
    burst = biquad(noise(n, seed), rate, "low", 900.0, 0.7) * np.exp(-t / (decay * 0.5))
    crack = biquad(noise(n, seed + 1), rate, "band", 750.0, 1.1) + 0.6 * biquad(noise(n, seed + 2), rate, "band", 1500.0, 1.4)
    crack *= np.exp(-t / (decay * 0.45))
    return (thump + grit * burst + bark * crack) * np.exp(-t / decay) * np.minimum(1.0, t / 0.0008)


def clank_kernel(rate, seed, length=0.03):
    """A track link striking the sprocket: short, metallic."""
    n = int(length * rate)
    ring = modes(n, rate, [(1630.0, 0.7, 0.006), (2390.0, 0.5, 0.004), (3170.0, 0.35, 0.003)])
    hit = noise(n, seed) * np.exp(-times(n, rate) / 0.0015)
    return ring + 0.5 * hit


def engine(n, rate, seed, strokes, stroke_freq, stroke_decay, grit, lowpass, pattern, bark=1.0):
    pos, amp = firing(n, strokes, seed, pattern, jitter=2.5)
    kernel = stroke_kernel(rate, stroke_freq, stroke_decay, grit, seed + 7, bark=bark)
    body = place(n, pos, amp, kernel)
    return circular_filter(body, rate, lowpass_response(lowpass))


def periodic_sine(n, rate, cycles, phase=0.0):
    return np.sin(TAU * cycles * np.arange(n) / n + phase)


def loop_idle(n, rate):
    # About 30 strokes a second: a slow, even four-cylinder tick-over, each stroke with the
    # bark of its exhaust, the valves ticking over it and a low hum under it.
    x = engine(n, rate, 500, 40, 110.0, 0.009, 0.7, 2400.0, [1.0, 0.8, 0.93, 0.76], bark=6.0)
    pos, amp = firing(n, 20, 520, [1.0, 0.6], jitter=3.0)
    valves = place(n, pos + 0.25 * n / 20, amp, clank_kernel(rate, 530, length=0.012))
    hum = circular_filter(noise(n, 510), rate, lowpass_response(180.0, 3))
    return x + 0.12 * valves + 0.15 * hum


def loop_driving(n, rate):
    # Higher revs and the clatter of the tracks, about eleven links a second.
    x = engine(n, rate, 600, 64, 140.0, 0.006, 1.0, 1400.0, [1.0, 0.86, 0.95, 0.82])
    pos, amp = firing(n, 14, 620, [1.0, 0.7], jitter=6.0)
    tracks = place(n, pos, amp, clank_kernel(rate, 630))
    rumble = circular_filter(noise(n, 640), rate, lowpass_response(260.0, 3))
    rumble *= 0.8 + 0.2 * periodic_sine(n, rate, 14)
    return x + 0.35 * tracks + 0.4 * rumble


def loop_pushing(n, rate):
    # Labouring engine and a stone scraping along: heavier strokes, a grinding band of noise
    # that swells and fades three times per loop.
    x = engine(n, rate, 700, 52, 95.0, 0.009, 1.3, 1000.0, [1.0, 0.9, 0.97, 0.85])
    scrape = circular_filter(noise(n, 710), rate, band_response(520.0, 260.0))
    scrape *= 0.65 + 0.35 * periodic_sine(n, rate, 3) + 0.1 * periodic_sine(n, rate, 11, 1.0)
    whine = 0.18 * periodic_sine(n, rate, 293) + 0.08 * periodic_sine(n, rate, 586, 0.5)
    whine *= 0.7 + 0.3 * periodic_sine(n, rate, 3, 0.8)
    pos, amp = firing(n, 8, 720, [1.0, 0.75], jitter=8.0)
    tracks = place(n, pos, amp, clank_kernel(rate, 730))
    return x + 0.8 * scrape + whine + 0.25 * tracks


def loop_digging(n, rate):
    # The engine under load and earth crunching away in scoops, six per loop.
    x = engine(n, rate, 800, 60, 125.0, 0.007, 1.1, 1200.0, [1.0, 0.84, 0.96, 0.8])
    grains = 420
    pos = uniform(grains, 810, 0.0, n)
    amp = uniform(grains, 811, 0.2, 1.0) ** 2
    size = int(0.008 * rate)
    decay = np.exp(-times(size, rate) / 0.002)
    kinds = [biquad(noise(size, 830 + k), rate, "band", 900.0 + 190.0 * k, 1.2) * decay for k in range(7)]
    crunch = place(n, pos, amp, kinds)
    scoop = 0.45 + 0.55 * (0.5 + 0.5 * periodic_sine(n, rate, 6, -np.pi / 2)) ** 1.5
    soil = circular_filter(noise(n, 820), rate, band_response(300.0, 200.0))
    return x + (2.2 * crunch + 0.5 * soil) * scoop


# ---------------------------------------------------------------------------------------------
# One-shot clips


def menu_click(n, rate):
    # A crisp switch click, over in 8 ms.
    hit = biquad(noise(n, 100), rate, "high", 2500.0, 0.7) * np.exp(-times(n, rate) / 0.0006)
    ring = modes(n, rate, [(2300.0, 1.0, 0.0014), (5100.0, 0.5, 0.0007)])
    return fade_out(ring + 0.6 * hit, rate, 0.002)


def page_switch(n, rate):
    # A paper-like swish that rises in pitch, with a small upward blip for the screen change.
    t = times(n, rate)
    length = n / rate
    cutoff = 1200.0 * (5.0 ** (t / length))
    swish = sweep_filter(noise(n, 110), rate, cutoff, 2.5, "band")
    swish *= np.sin(np.pi * np.clip(t / length, 0.0, 1.0)) ** 1.5
    blip = chirp(n, rate, 700.0, 1500.0, -0.05) * envelope(n, rate, 0.002, 0.012)
    return fade_out(swish + 0.35 * blip, rate, 0.006)


def dialog_button(n, rate):
    # Two quick notes, B5 then E6; the first leans left, the second right.
    soft_square = [(1, 1.0), (3, 0.22), (5, 0.08)]
    first = tone(n, rate, 987.77, soft_square) * envelope(n, rate, 0.001, 0.008)
    second = tone(n, rate, 1318.51, soft_square) * envelope(n, rate, 0.001, 0.012, start=0.016)
    left = first + 0.65 * second
    right = 0.65 * first + second
    return np.stack([fade_out(left, rate, 0.006), fade_out(right, rate, 0.006)], axis=1)


def countdown_tick(n, rate):
    # A hard wooden "tock": the last seconds of a level should be heard over everything.
    ring = modes(n, rate, [(1250.0, 1.0, 0.009), (2780.0, 0.45, 0.004), (4630.0, 0.25, 0.002)])
    hit = biquad(noise(n, 130), rate, "band", 3000.0, 0.8) * np.exp(-times(n, rate) / 0.0007)
    return fade_out(ring + 0.8 * hit, rate, 0.006)


def pickup_chime(n, rate):
    # E6, G#6, B6 in quick succession, each a small bell.
    out = np.zeros(n)
    for i, freq in enumerate([1318.51, 1661.22, 1975.53]):
        bell = [(freq, 1.0, 0.03), (freq * 2.0, 0.25, 0.015), (freq * 2.76, 0.12, 0.008)]
        out += modes(n, rate, bell, 0.012 * i)
    return fade_out(out, rate, 0.01)


def pause_sound(n, rate):
    # A falling C-G-C motif with a soft echo: the game settles down and waits.
    t = times(n, rate)
    mellow = [(1, 1.0), (2, 0.18), (3, 0.12), (5, 0.04)]
    dry = np.zeros(n)
    for i, (freq, decay) in enumerate([(1046.50, 0.18), (783.99, 0.2), (523.25, 0.55)]):
        start = 0.13 * i
        vibrato = 1.0 + 0.004 * np.sin(TAU * 5.0 * t) * (i == 2)
        phase = TAU * np.cumsum(freq * vibrato) / rate
        note = sum(amp * np.sin(mult * phase) for mult, amp in mellow if freq * mult < rate * 0.45)
        dry += note * envelope(n, rate, 0.004, decay, start)
    wet = dry.copy()
    for delay, gain in [(0.19, 0.35), (0.38, 0.14), (0.57, 0.06)]:
        k = int(delay * rate)
        wet[k:] += gain * biquad(dry, rate, "low", 1500.0, 0.7)[: n - k]
    return fade_out(wet, rate, 0.3)


def stone_on_tank(n, rate):
    # Stone on armour plate: inharmonic modes, two of them close enough to beat.
    ring = modes(
        n,
        rate,
        [
            (432.0, 1.0, 0.09),
            (1013.0, 0.75, 0.06),
            (1021.0, 0.5, 0.055),
            (1577.0, 0.6, 0.045),
            (2214.0, 0.5, 0.03),
            (2957.0, 0.35, 0.022),
            (3631.0, 0.25, 0.015),
            (4388.0, 0.15, 0.01),
        ],
    )
    hit = biquad(noise(n, 140), rate, "high", 1500.0, 0.7) * np.exp(-times(n, rate) / 0.003)
    thump = chirp(n, rate, 160.0, 90.0, 0.02) * envelope(n, rate, 0.001, 0.025)
    return fade_out(ring + 0.9 * hit + 0.6 * thump, rate, 0.04)


def stone_on_soft_ground(n, rate):
    # A dull thud into earth: the stone's own short knock on top of it, so that it carries on
    # small speakers, then earth crumbling and trickling away.
    body = chirp(n, rate, 115.0, 55.0, 0.02) * envelope(n, rate, 0.0015, 0.028)
    knock = modes(n, rate, [(390.0, 1.0, 0.011), (740.0, 0.7, 0.008), (1180.0, 0.45, 0.005), (1730.0, 0.25, 0.003)])
    knock *= np.minimum(1.0, times(n, rate) / 0.0006)
    dirt = biquad(noise(n, 150), rate, "band", 520.0, 0.7) * envelope(n, rate, 0.001, 0.016)
    grains = biquad(noise(n, 151) * (uniform(n, 152) > 0.97), rate, "band", 1400.0, 0.9)
    grains *= envelope(n, rate, 0.008, 0.03, start=0.006)
    return fade_out(0.5 * body + 0.8 * knock + 0.9 * dirt + 2.2 * grains, rate, 0.02)


def stone_on_hard_ground(n, rate):
    # A sharp knock of stone on rock, then a small second bounce as it settles.
    def knock(start, level):
        partials = [(238.0, 1.0, 0.018), (611.0, 0.7, 0.012), (1373.0, 0.45, 0.007), (2906.0, 0.3, 0.003)]
        ring = modes(n, rate, partials, start)
        hit = biquad(noise(n, 160 + int(start * 1000)), rate, "band", 3500.0, 0.7)
        hit *= envelope(n, rate, 0.0002, 0.0012, start)
        return level * (ring + 1.4 * hit)

    return fade_out(knock(0.0, 1.0) + knock(0.038, 0.3), rate, 0.015)


def bomb_put_down(n, rate):
    # A metal casing set down: a quick clack of the rim, then the hollow body lands.
    def contact(start, level, decay_scale):
        partials = [(142.0, 1.0, 0.02), (523.0, 0.55, 0.025), (1187.0, 0.35, 0.014), (1934.0, 0.2, 0.009)]
        body = modes(n, rate, [(f, a, d * decay_scale) for f, a, d in partials], start)
        hit = biquad(noise(n, 170 + int(start * 1000)), rate, "band", 2500.0, 0.8)
        hit *= envelope(n, rate, 0.0002, 0.0015, start)
        return level * (body + hit)

    return fade_out(contact(0.0, 0.55, 0.6) + contact(0.007, 1.0, 1.0), rate, 0.02)


def explosion(n, rate):
    # A deep blast: a falling sub-bass boom, a roar of noise that darkens as it dies away,
    # and some crackle of flying debris.
    t = times(n, rate)
    boom = chirp(n, rate, 90.0, 32.0, 0.1) * envelope(n, rate, 0.004, 0.2)
    crack = biquad(noise(n, 179), rate, "high", 600.0, 0.7) * envelope(n, rate, 0.0005, 0.012)
    cutoff = 180.0 + 3000.0 * np.exp(-t / 0.08)
    roar = sweep_filter(noise(n, 180), rate, cutoff, 1.2, "low")
    roughness = 1.0 + 8.0 * biquad(noise(n, 181), rate, "low", 25.0, 0.7)
    roar *= envelope(n, rate, 0.003, 0.22) * np.clip(roughness, 0.3, 1.6)
    rumble = biquad(noise(n, 184), rate, "low", 120.0, 0.8) * envelope(n, rate, 0.03, 0.3)
    sparks = noise(n, 182) * (uniform(n, 183) > 0.992)
    crackle = biquad(sparks, rate, "high", 1200.0, 0.7) * envelope(n, rate, 0.02, 0.12, start=0.015)
    mix = 0.6 * boom + 0.5 * crack + 2.2 * roar + 3.0 * rumble + 1.2 * crackle
    # Gentle saturation thickens the first blast without flattening it into a square.
    return fade_out(np.tanh(2.5 * mix / np.max(np.abs(mix))), rate, 0.15)


# ---------------------------------------------------------------------------------------------
# The clip table and the file format


class Clip:
    def __init__(self, number, channels, bits, rate, size, peak_db, make, title, info=False, loop=False):
        self.number, self.channels, self.bits, self.rate = number, channels, bits, rate
        self.size, self.peak_db, self.make, self.title = size, peak_db, make, title
        self.info, self.loop = info, loop

    @property
    def frames(self):
        return self.size // (self.channels * self.bits // 8)


CLIPS = [
    Clip(133, 1, 8, 22050, 184, -10.0, menu_click, "menu click"),
    Clip(134, 1, 8, 22050, 1188, -9.0, page_switch, "page switch", info=True),
    Clip(135, 2, 8, 22050, 1960, -10.0, dialog_button, "dialog button"),
    Clip(136, 1, 8, 22254, 830, -6.0, countdown_tick, "countdown tick"),
    Clip(137, 1, 8, 22254, 1295, -9.0, pickup_chime, "pickup chime", info=True),
    Clip(138, 1, 8, 8000, 10575, -8.0, loop_idle, "engine idle loop", loop=True),
    Clip(139, 1, 8, 8000, 10575, -8.0, loop_driving, "engine driving loop", loop=True),
    Clip(140, 1, 8, 8000, 10575, -8.0, loop_pushing, "engine pushing loop", loop=True),
    Clip(141, 1, 8, 8000, 10575, -8.0, loop_digging, "engine digging loop", loop=True),
    Clip(142, 1, 8, 7000, 13749, -6.0, pause_sound, "pause"),
    Clip(143, 1, 8, 11000, 1937, -1.0, stone_on_tank, "stone on tank"),
    Clip(144, 1, 16, 22050, 3446, -1.0, stone_on_soft_ground, "stone on soft ground"),
    Clip(145, 1, 16, 22050, 3446, -1.0, stone_on_hard_ground, "stone on hard ground"),
    Clip(146, 1, 8, 22050, 1746, -3.0, bomb_put_down, "bomb put down"),
    Clip(147, 1, 16, 8000, 12048, -1.0, explosion, "explosion"),
]


def quiet_zero_crossing(loop, window=24):
    """Where a loop should begin: the upward zero crossing in the quietest stretch, with the
    smallest step across it. Turned to start there, the loop starts and ends on silence, so a
    restart from the top does not click, and the seam stays where it was smooth before."""
    before, after = np.roll(loop, 1), loop
    crossings = np.nonzero((before < 0.0) & (after >= 0.0))[0]
    energy = np.convolve(np.concatenate([loop[-window:], loop, loop[:window]]) ** 2, np.ones(2 * window + 1), "valid")
    cost = energy[crossings] + 50.0 * (after[crossings] - before[crossings]) ** 2
    return int(crossings[np.argmin(cost)])


def quantise(signal, clip):
    """Scales to the clip's peak level and converts to PCM sample bytes."""
    signal = np.asarray(signal, dtype=np.float64)
    if clip.loop:
        signal = signal - signal.mean()  # a one-shot starts and ends on silence instead
    signal = signal / np.max(np.abs(signal)) * (10.0 ** (clip.peak_db / 20.0))
    if clip.loop:
        signal = np.roll(signal, -quiet_zero_crossing(signal))
    if clip.bits == 8:
        samples = np.clip(np.floor(signal * 128.0 + 0.5) + 128, 1, 255).astype(np.uint8)
    else:
        samples = np.clip(np.floor(signal * 32768.0 + 0.5), -32767, 32767).astype("<i2")
    data = samples.tobytes()
    assert len(data) == clip.size, (clip.number, len(data), clip.size)
    return data


def chunk(ident, body):
    return ident + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def info_chunk(clip):
    def text(ident, value):
        return chunk(ident, value.encode("ascii") + b"\0")

    return chunk(b"LIST", b"INFO" + text(b"INAM", clip.title) + text(b"ISFT", "Gravelorn make_clips.py"))


def wave_image(clip):
    data = quantise(clip.make(clip.frames, float(clip.rate)), clip)
    block = clip.channels * clip.bits // 8
    fmt = struct.pack("<HHIIHH", 1, clip.channels, clip.rate, clip.rate * block, block, clip.bits)
    body = b"WAVE" + chunk(b"fmt ", fmt) + chunk(b"data", data)
    if clip.info:
        body += info_chunk(clip)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main(argv):
    check = len(argv) == 3 and argv[1] == "--check"
    if len(argv) != 2 and not check:
        sys.stderr.write(__doc__)
        return 2
    folder = Path(argv[-1])
    if not check:
        folder.mkdir(parents=True, exist_ok=True)
    differing = 0
    for clip in CLIPS:
        image = wave_image(clip)
        path = folder / f"{clip.number}.wav"
        if check:
            if not path.is_file() or path.read_bytes() != image:
                print(f"{path}: differs from what the generator makes")
                differing += 1
        else:
            path.write_bytes(image)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
