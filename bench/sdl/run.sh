#!/bin/sh
# The real game on a private X server, each figure beside its floor measured
# in the same run (the machines are shared: read ratios, not times):
#   start-up to the first picture, against a bare SDL program that opens an
#     800x600 window and presents once;
#   peak resident memory and threads, in the menu and in play;
#   CPU per presented picture, against copying a prepared page of the
#     window's size into its framebuffer and presenting it 63 times a second;
#   CPU while a level is paused (little on the screen changes);
#   the time from Escape in the menu to the end of the process.
# Windowed and full screen, without a window manager and with openbox; the
# OpenGL path (software OpenGL here, standing in for a card) beside its own
# floor. Needs Xvfb and xdotool (openbox for the managed rows).
#
#   bench/sdl/run.sh [BUILD_DIR] [ROUNDS] [SECTIONS]
#
# SECTIONS picks some of: startup memory cpu paused quit managed (all by default).
set -eu
BUILD=$(cd "${1:-build}" && pwd)
ROUNDS=${2:-5}
SECTIONS=${3:-startup memory cpu paused quit managed}
wanted() { case " $SECTIONS " in *" $1 "*) return 0 ;; *) return 1 ;; esac; }
B=$BUILD/bench
GAME=$BUILD/gravelorn
for f in "$GAME" "$B/gravelorn_first_picture" "$B/gravelorn_sdl_floor" "$B/libgravelorn_count_presents.so"; do
  [ -e "$f" ] || { echo "missing $f (build with the benchmarks on)" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "needs Xvfb" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "needs xdotool" >&2; exit 2; }

WORK=$(mktemp -d /tmp/gravelorn-bench-XXXXXX)
SERVER=""
MANAGER=""
cleanup() {
  [ -z "$MANAGER" ] || kill "$MANAGER" 2>/dev/null || true
  [ -z "$SERVER" ] || kill "$SERVER" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

start_server() {
  mkfifo "$WORK/fd"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$WORK/fd" 2>/dev/null &
  SERVER=$!
  read -r n <"$WORK/fd"
  rm -f "$WORK/fd"
  export DISPLAY=":$n" XSERVER_PID=$SERVER
}

start_manager() {
  command -v openbox >/dev/null || return 1
  openbox >/dev/null 2>&1 &
  MANAGER=$!
  sleep 1
}

# One watched run: prints the watcher's key=value line.
watch() {  # HOLD_MS FROM_MS KEYS_SCRIPT -- program...
  hold=$1 from=$2 keys=$3
  shift 4
  rm -f "$WORK/count"
  XDG_CONFIG_HOME=$WORK/config "$B/gravelorn_first_picture" --hold-ms "$hold" --measure-from-ms "$from" \
    --count-file "$WORK/count" -- env LD_PRELOAD="$B/libgravelorn_count_presents.so" \
    GRAVELORN_PRESENT_COUNT="$WORK/count" "$@" >"$WORK/line" 2>/dev/null &
  w=$!
  [ -z "$keys" ] || sh -c "$keys" >/dev/null 2>&1
  wait $w || true
  cat "$WORK/line"
}

field() { tr ' ' '\n' | sed -n "s/^$1=//p"; }

median() { sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "nan"}'; }

# The median of one field over ROUNDS runs.
measure() {  # FIELD HOLD FROM KEYS -- program...
  f=$1
  shift
  i=0
  : >"$WORK/values"
  while [ $i -lt "$ROUNDS" ]; do
    watch "$@" | field "$f" >>"$WORK/values"
    i=$((i + 1))
  done
  median <"$WORK/values"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "nan" }'; }

row() {  # WHAT VALUE FLOOR UNIT
  printf '%-52s %9s %s   floor %9s   %sx\n' "$1" "$2" "$4" "$3" "$(ratio "$2" "$3")"
}

press() { echo "xdotool keydown $1; sleep 0.1; xdotool keyup $1"; }
START_PLAY="sleep 1.5; $(press 1); sleep 0.8; $(press Right)"
PAUSE_PLAY="$START_PLAY; sleep 0.5; $(press Pause)"
# The tank drives on to the right for the whole stretch: the view follows it.
DRIVE_PLAY="sleep 1.5; $(press 1); sleep 0.8; xdotool keydown Right; sleep 5; xdotool keyup Right"

start_server
mkdir -p "$WORK/config"
echo "Xvfb 1024x768x24, $ROUNDS rounds, medians"

startup_rows() {
  floor=$(measure first_picture_ms 0 0 "" -- "$B/gravelorn_sdl_floor" start)
  row "start-up, floor (bare SDL, 800x600 window)" "$floor" "$floor" ms
  row "start-up, game in a window" "$(measure first_picture_ms 0 0 "" -- "$GAME" nw)" "$floor" ms
  row "start-up, game full screen" "$(measure first_picture_ms 0 0 "" -- "$GAME" n)" "$floor" ms
  row "start-up, game in a window, sound on" "$(measure first_picture_ms 0 0 "" -- env SDL_AUDIODRIVER=dummy "$GAME" w)" "$floor" ms
  glfloor=$(measure first_picture_ms 0 0 "" -- "$B/gravelorn_sdl_floor" start --renderer)
  row "start-up, OpenGL floor (bare SDL renderer)" "$glfloor" "$floor" ms
  row "start-up, game in a window through OpenGL" \
    "$(measure first_picture_ms 0 0 "" -- env SDL_RENDER_DRIVER=opengl "$GAME" nw)" "$glfloor" ms
}

if wanted startup; then
  echo "--- start-up without a window manager"
  startup_rows
fi

if wanted memory; then
  echo "--- memory (without a window manager)"
  for mode in nw n; do
    name=$([ $mode = nw ] && echo "in a window" || echo "full screen")
    row "peak resident, menu, $name" "$(measure peak_rss_kb 1000 2000 "" -- "$GAME" $mode)" 30720 kB
    row "peak resident, play, $name" "$(measure peak_rss_kb 1000 3500 "$START_PLAY" -- "$GAME" $mode)" 30720 kB
    row "threads, play, $name" "$(measure threads 1000 3500 "$START_PLAY" -- "$GAME" $mode)" 1 ""
  done
  row "peak resident, play, through OpenGL" \
    "$(measure peak_rss_kb 1000 3500 "$START_PLAY" -- env SDL_RENDER_DRIVER=opengl "$GAME" nw)" 30720 kB
fi

if wanted cpu; then
  echo "--- CPU per presented picture (without a window manager)"
  for mode in nw n; do
    name=$([ $mode = nw ] && echo "in a window" || echo "full screen")
    flag=$([ $mode = nw ] && echo "" || echo "--fullscreen")
    floor=$(measure cpu_us_per_picture 3000 1000 "" -- "$B/gravelorn_sdl_floor" present $flag)
    row "floor, copy and present, $name" "$floor" "$floor" us
    row "menu, $name" "$(measure cpu_us_per_picture 3000 1000 "" -- "$GAME" $mode)" "$floor" us
    row "play, the view standing, $name" "$(measure cpu_us_per_picture 3000 3000 "$START_PLAY" -- "$GAME" $mode)" "$floor" us
    row "play, the view moving, $name" "$(measure cpu_us_per_picture 2000 2800 "$DRIVE_PLAY" -- "$GAME" $mode)" "$floor" us
  done
  glfloor=$(measure cpu_us_per_picture 3000 1000 "" -- "$B/gravelorn_sdl_floor" present --renderer)
  row "OpenGL floor, upload and present, in a window" "$glfloor" "$glfloor" us
  row "menu through OpenGL, in a window" \
    "$(measure cpu_us_per_picture 3000 1000 "" -- env SDL_RENDER_DRIVER=opengl "$GAME" nw)" "$glfloor" us
fi

if wanted paused; then
  echo "--- a paused level (share of one core; its PAUSE banner keeps waving)"
  for mode in nw n; do
    name=$([ $mode = nw ] && echo "in a window" || echo "full screen")
    row "paused, $name" "$(measure cpu_pct 4000 5000 "$PAUSE_PLAY" -- "$GAME" $mode)" 1 "%"
    row "paused, pictures in 4 s, $name" "$(measure pictures 4000 5000 "$PAUSE_PLAY" -- "$GAME" $mode)" 252 ""
  done
fi

if wanted quit; then
  echo "--- Escape in the menu to the end of the process"
  for mode in nw n; do
    name=$([ $mode = nw ] && echo "in a window" || echo "full screen")
    : >"$WORK/values"
    i=0
    while [ $i -lt "$ROUNDS" ]; do
      XDG_CONFIG_HOME=$WORK/config "$GAME" $mode 2>/dev/null &
      g=$!
      sleep 1.5
      t0=$(date +%s%N)
      xdotool key Escape
      wait $g || true
      echo $((($(date +%s%N) - t0) / 1000000)) >>"$WORK/values"
      i=$((i + 1))
    done
    row "quit, $name (includes starting xdotool)" "$(median <"$WORK/values")" 200 ms
  done
fi

# Last, as a manager leaves the server's focus behind it when it goes.
if ! wanted managed; then
  :
elif start_manager; then
  echo "--- start-up with openbox"
  startup_rows
else
  echo "(no openbox: the managed rows are left out)"
fi
