#!/usr/bin/env bash
# Fuzzes the WAVE parser for a bounded time, starting from the game's fifteen clips.
# Usage: tools/sound/fuzz.sh SECONDS
# Needs Debian's clang and libclang-rt-14-dev. Builds in a scratch folder (FUZZ_WORK_DIR to
# choose one), which is removed on success and kept, with the crashing input, on failure.
set -euo pipefail

seconds="${1:?usage: fuzz.sh SECONDS}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
cxx="${CXX_FUZZ:-clang++}"
work="${FUZZ_WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/wave-fuzz.XXXXXX")}"
mkdir -p "$work/corpus"

"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/src" "$root/tools/sound/wave_fuzz.cpp" "$root/src/sound/wave.cpp" -o "$work/wave_fuzz"

# The clips are read-only seeds; what the run finds goes into the scratch corpus.
status=0
(cd "$work" && ./wave_fuzz -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 \
    -dict="$root/tools/sound/wave.dict" -artifact_prefix="$work/" -print_final_stats=1 \
    corpus "$root/resources/sounds") || status=$?

if [[ $status -ne 0 ]]; then
    echo "fuzz.sh: the parser failed; inputs and the build are kept in $work" >&2
    exit "$status"
fi
[[ -n "${FUZZ_WORK_DIR:-}" ]] || rm -rf "$work"
echo "fuzz.sh: no failure in ${seconds} s"
