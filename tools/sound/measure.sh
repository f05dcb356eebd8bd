#!/usr/bin/env bash
# Prints format, sample bytes and levels of every clip, and for the engine loops the step
# across the seam beside the typical step, so a click at the loop point shows up as a number.
# Usage: tools/sound/measure.sh [DIR]   (default: resources/sounds)
# Needs sox. Exits non-zero when a clip reaches full scale, is silent, or a loop seam jumps.
set -euo pipefail

dir="${1:-$(dirname "$0")/../../resources/sounds}"
command -v sox >/dev/null || { echo "measure.sh: sox is not installed" >&2; exit 2; }

loops=" 138 139 140 141 "
bad=0
printf '%-8s %-4s %-3s %-6s %-7s %8s %8s  %s\n' clip ch bit rate bytes "peak dB" "rms dB" "seam"
for file in "$dir"/1[34][0-9].wav; do
    name=$(basename "$file" .wav)
    channels=$(soxi -c "$file")
    bits=$(soxi -b "$file")
    rate=$(soxi -r "$file")
    frames=$(soxi -s "$file")
    bytes=$((frames * channels * bits / 8))
    # Overall figures: the last column of "stats" covers all channels together.
    stats=$(sox "$file" -n stats 2>&1)
    peak=$(awk '/^Pk lev dB/ {print $NF}' <<<"$stats")
    rms=$(awk '/^RMS lev dB/ {print $NF}' <<<"$stats")
    seam="-"
    if [[ $loops == *" $name "* ]]; then
        # Mean and largest absolute step between neighbours inside the loop, and the step from
        # the last sample back to the first, in steps of the clip's own sample size.
        seam=$(sox "$file" -t raw -e signed -b 16 -c 1 - | od -An -v -td2 -w2 | awk -v lsb=$((1 << (16 - bits))) '
            { x[NR] = $1 / lsb }
            END {
                for (i = 2; i <= NR; i++) { d = x[i] - x[i-1]; if (d < 0) d = -d; s += d; if (d > m) m = d }
                j = x[1] - x[NR]; if (j < 0) j = -j
                mean = s / (NR - 1)
                printf "%d (mean %.1f, max %d)%s", j, mean, m, (j > 4 * mean ? " JUMP" : "")
            }')
        [[ $seam == *JUMP* ]] && bad=1
    fi
    note=""
    # Full scale is 0 dB (the largest 8-bit value is -0.07 dB); "-inf" means silence.
    if awk -v p="$peak" 'BEGIN { exit !(p == "-inf" || p + 0 > -0.1) }'; then
        note=" CLIPS-OR-SILENT"
        bad=1
    fi
    printf '%-8s %-4s %-3s %-6s %-7s %8s %8s  %s%s\n' "#$name" "$channels" "$bits" "$rate" "$bytes" "$peak" "$rms" "$seam" "$note"
done
exit $bad
