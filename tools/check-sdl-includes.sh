#!/bin/sh
# Game code never includes SDL or Dear ImGui: only the SDL layer, its own
# tests (tests/sdl_*/), the bare SDL floor programs of bench/sdl/ and the level editor's window
# (tools/edit/edit_main.cpp, a program of its own) may. Prints every include
# that breaks the rule and fails if any does.
set -eu
cd "$(dirname "$0")/.."
found=$(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc' |
  grep -v -e '^src/platform/sdl/' -e '^tests/sdl_' -e '^tools/edit/edit_main.cpp$' -e '^bench/sdl/' |
  xargs grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|SDL2/|imgui)' || true)
if [ -n "$found" ]; then
  echo "SDL or ImGui included outside src/platform/sdl/ and its tests:" >&2
  echo "$found" >&2
  exit 1
fi
echo "SDL includes: only in src/platform/sdl/ and its tests"
