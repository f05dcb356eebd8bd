#!/usr/bin/env bash
# Renders each chain script with gravelorn-mixdown and measures the mix with sox: fails on any
# sample at full scale, on a peak above -1 dBFS, and on a mix too quiet to be the chain it names.
# Usage: tools/mixdown/check_mix.sh MIXDOWN CHAINS_DIR OUT_DIR
set -euo pipefail

mixdown=$1 chains=$2 out=$3
command -v sox >/dev/null || { echo "check_mix.sh: sox is not installed" >&2; exit 2; }
mkdir -p "$out"
bad=0
for script in "$chains"/*.sim; do
    name=$(basename "$script" .sim)
    wav="$out/$name.wav"
    "$mixdown" "$script" "$wav" >/dev/null
    peak=$(sox "$wav" -n stats 2>&1 | awk '/^Pk lev dB/ {print $NF}')
    # Samples at the 16-bit extremes: what a saturating mix leaves behind.
    clipped=$(sox "$wav" -t raw -e signed -b 16 - | od -An -v -td2 -w2 |
              awk '$1 >= 32767 || $1 <= -32767 { n++ } END { print n + 0 }')
    verdict=ok
    if awk -v p="$peak" 'BEGIN { exit !(p == "-inf" || p + 0 > -1.0) }' || [[ $clipped != 0 ]]; then
        verdict="CLIPS"
    elif awk -v p="$peak" 'BEGIN { exit !(p + 0 < -9.0) }'; then
        verdict="TOO-QUIET (did the chain go off?)"
    fi
    printf '%-16s peak %7s dBFS  clipped samples %s  %s\n' "$name" "$peak" "$clipped" "$verdict"
    [[ $verdict == ok ]] || bad=1
done
exit $bad
