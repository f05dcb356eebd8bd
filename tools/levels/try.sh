#!/bin/sh
# Replays a solution against the level's current text source, without
# rebuilding the game: try.sh N [SCRIPT] (default solutions/levelNN.sim).
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$root/build-lv}
n=$1
nn=$(printf %02d "$n")
script=${2:-$root/solutions/level$nn.sim}
map=$(mktemp /tmp/gravelorn-level$nn.XXXXXX)
trap 'rm -f "$map"' EXIT
"$build/gravelorn-level" check "$root/resources/levels/level$nn.txt" >/dev/null
"$build/gravelorn-level" build "$root/resources/levels/level$nn.txt" "$map"
{ echo "map $n $map"; cat "$script"; } | "$build/gravelorn-sim"
