#!/usr/bin/python3
"""Checks the balance of the clips: explosions and impacts louder than pickups, clicks and
the engine, and the two commonest background sounds (the idle loop and a stone on earth)
carrying enough of their energy between 300 Hz and 3 kHz to be heard on small speakers.

Usage: /usr/bin/python3 tools/sound/check_balance.py DIR
"""

import sys
from pathlib import Path

from bands import measure

LOUD = [143, 144, 145, 146, 147]  # impacts and the explosion
QUIET = [133, 136, 137]  # menu click, countdown tick, pickup chime
ENGINE = [138, 139, 140, 141]
SMALL_SPEAKER = {138: 0.3, 144: 0.3}  # least share of energy in 300 Hz - 3 kHz


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    level = {n: measure(Path(argv[1]) / f"{n}.wav") for n in LOUD + QUIET + ENGINE}
    faults = []
    softest_loud = min(LOUD, key=lambda n: level[n][1])
    for n in QUIET + ENGINE:
        if level[n][1] >= level[softest_loud][1]:
            faults.append(f"#{n} (RMS {level[n][1]:.1f} dB) is not below #{softest_loud} ({level[softest_loud][1]:.1f} dB)")
        if level[n][0] > min(level[m][0] for m in LOUD) - 2.0:
            faults.append(f"#{n} peaks at {level[n][0]:.1f} dB, within 2 dB of the impacts")
    for n, least in SMALL_SPEAKER.items():
        share = level[n][2][2]
        if share < least:
            faults.append(f"#{n} has {100 * share:.0f} % of its energy in 300 Hz - 3 kHz, less than {100 * least:.0f} %")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
