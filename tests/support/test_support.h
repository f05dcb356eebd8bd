// Helpers shared by the tests: run a harness script, build boards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/sound_event.h"

struct SimResult {
  int status;
  std::string out;
  std::string err;
};

// Runs a script in a fresh world.
SimResult RunSim(const std::string& script);

// A 26x26 board of the script language: hard-wall border, `fill` inside,
// then the given cells. Used as "board N\n" + ... + "end\n".
struct Cell {
  int x, y, code;
};
std::string BoardScript(int level, int fill, const std::vector<Cell>& cells);

// The menu clicks (SoundMenuClick) asked for since the last call; the
// recorded sound requests are emptied.
int MenuClicks();

// Our own small generator, so random key presses and boards do not disturb the game's.
struct Keys {
  uint32_t state;
  uint32_t Next(uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  }
};

// Whether the program has a level resource numbered `level`.
bool HasLevel(int level);

// Plays `level` of a world already reset by seeded random key presses and
// frame times, the game frame without its drawing, until `ticks` more
// decision ticks have run; a game over or a won level starts it again.
// `check` runs after every frame; the first fault it names is returned with
// the level, frame and tick, or "" when there was none.
std::string PlayRandomKeys(int level, uint32_t seed, uint64_t ticks, std::string (*check)());

// A sound line as the harness prints it ("sound 14 3 4\n"), and its start
// ("sound 14 ") for counting an event wherever it sounds.
std::string Sound(SoundEvent event, int x, int y);
std::string SoundPrefix(SoundEvent event);
