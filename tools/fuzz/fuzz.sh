#!/usr/bin/env bash
# Fuzzes one reader of outside input for a bounded time, starting from seeds.
# Usage: tools/fuzz/fuzz.sh TARGET SECONDS [SEED_FOLDER...]
#   settings  the settings text                (settings_fuzz.cpp)
#   level     the level text and the level file (level_fuzz.cpp)
#   bmp       the sheets' BMP reader           (bmp_fuzz.cpp)
#   script    the harness's script language over the whole game (script_fuzz.cpp); needs
#             EMBEDDED_CPP, the resources file the build generates
# Needs Debian's clang and libclang-rt-14-dev. Builds in a scratch folder (FUZZ_WORK_DIR to
# choose one), which is removed on success and kept, with the failing input, on failure.
set -euo pipefail

target="${1:?usage: fuzz.sh TARGET SECONDS [SEED_FOLDER...]}"
seconds="${2:?usage: fuzz.sh TARGET SECONDS [SEED_FOLDER...]}"
shift 2
seeds=()
for seed in "$@"; do seeds+=("$(cd "$seed" && pwd)"); done
root="$(cd "$(dirname "$0")/../.." && pwd)"
cxx="${CXX_FUZZ:-clang++}"
work="${FUZZ_WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/${target}-fuzz.XXXXXX")}"
mkdir -p "$work/corpus" "$work/objects"
# The game's sources want its version, as the build gives it to them.
version="$(sed -n 's/^project(gravelorn VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
flags=(-DGRAVELORN_VERSION="\"${version:-0}\"" -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -I"$root/src" -I"$root/tools/sim")

case "$target" in
  settings) sources=("$root/src/settings/settings_file.cpp" "$root/src/platform/file_io.cpp") ;;
  level) sources=("$root/src/board/level_text.cpp" "$root/src/board/level_format.cpp") ;;
  bmp) sources=("$root/src/gfx/bmp.cpp") ;;
  script)
    : "${EMBEDDED_CPP:?the script target needs EMBEDDED_CPP}"
    # The whole game but its SDL layer, and the harness but its main.
    mapfile -t sources < <(find "$root/src" -name '*.cpp' -not -path '*/platform/sdl/*'
                           find "$root/tools/sim" -name '*.cpp' -not -name sim_main.cpp)
    sources+=("$EMBEDDED_CPP") ;;
  *) echo "fuzz.sh: no target '$target'" >&2; exit 2 ;;
esac
sources+=("$root/tools/fuzz/${target}_fuzz.cpp")

# One object a source, built side by side: the script target is the whole game. Its drawing
# is left without coverage counters, which would make every frame a hundred times slower and
# tell the fuzzer nothing about the script.
plain=("${flags[@]/-fsanitize=fuzzer,address,undefined/-fsanitize=address}")
plain=("${plain[@]/-O1/-O2}")
failed=0 running=0 n=0
for src in "${sources[@]}"; do
  case "$target:$src" in
    script:*/src/gfx/*|script:*/src/ui/*|script:*/board_draw.cpp|script:*/headless_display.cpp) f=("${plain[@]}") ;;
    *) f=("${flags[@]}") ;;
  esac
  "$cxx" "${f[@]}" -c "$src" -o "$work/objects/$n.o" &
  n=$((n + 1)) running=$((running + 1))
  if (( running >= $(nproc) )); then wait -n || failed=1; running=$((running - 1)); fi
done
while (( running > 0 )); do wait -n || failed=1; running=$((running - 1)); done
if (( failed )); then
  echo "fuzz.sh: the $target target does not build; the build is kept in $work" >&2
  exit 1
fi
"$cxx" "${flags[@]}" "$work"/objects/*.o -o "$work/${target}_fuzz"

# The seeds are read-only; what the run finds goes into the scratch corpus.
dict=()
[[ -f "$root/tools/fuzz/$target.dict" ]] && dict=(-dict="$root/tools/fuzz/$target.dict")
status=0
(cd "$work" && "./${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${dict[@]}" \
    -artifact_prefix="$work/" -print_final_stats=1 corpus "${seeds[@]}") || status=$?

if [[ $status -ne 0 ]]; then
  echo "fuzz.sh: the $target target failed; inputs and the build are kept in $work" >&2
  exit "$status"
fi
[[ -n "${FUZZ_WORK_DIR:-}" ]] || rm -rf "$work"
echo "fuzz.sh: no failure in the $target target in ${seconds} s"
