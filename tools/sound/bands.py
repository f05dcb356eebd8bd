#!/usr/bin/python3
"""Prints each clip's peak and RMS level and how its energy divides among four bands: below
150 Hz (felt more than heard, and lost on small speakers), 150-300 Hz, 300 Hz-3 kHz (what a
laptop or phone speaker plays well) and above 3 kHz. Levels in dBFS, bands in percent of the
clip's energy, from one FFT of the whole clip.

Usage: /usr/bin/python3 tools/sound/bands.py [FILE...]   (default: resources/sounds/*.wav)
"""

import sys
import wave
from pathlib import Path

import numpy as np

BANDS = [(0.0, 150.0), (150.0, 300.0), (300.0, 3000.0), (3000.0, 1e9)]


def samples(path):
    with wave.open(str(path), "rb") as w:
        width, channels, rate = w.getsampwidth(), w.getnchannels(), w.getframerate()
        raw = w.readframes(w.getnframes())
    if width == 1:
        x = (np.frombuffer(raw, dtype=np.uint8).astype(np.float64) - 128.0) / 128.0
    else:
        x = np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768.0
    return x.reshape(-1, channels).mean(axis=1) if channels > 1 else x, rate, x


def measure(path):
    mono, rate, every = samples(path)
    peak = np.max(np.abs(every))
    rms = np.sqrt(np.mean(every**2))
    power = np.abs(np.fft.rfft(mono - mono.mean())) ** 2
    freqs = np.fft.rfftfreq(len(mono), 1.0 / rate)
    total = power.sum() or 1.0
    shares = [power[(freqs >= lo) & (freqs < hi)].sum() / total for lo, hi in BANDS]
    return 20 * np.log10(peak), 20 * np.log10(rms), shares


def main(argv):
    files = argv[1:] or sorted((Path(__file__).parent / "../../resources/sounds").glob("1[34][0-9].wav"))
    print(f"{'clip':<6} {'peak dB':>8} {'rms dB':>8} {'<150':>7} {'150-300':>8} {'300-3k':>8} {'>3k':>7}")
    for f in files:
        peak, rms, shares = measure(f)
        bands = " ".join(f"{100 * s:{w}.1f}%" for s, w in zip(shares, (6, 7, 7, 6)))
        print(f"{Path(f).stem:<6} {peak:8.2f} {rms:8.2f} {bands}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
