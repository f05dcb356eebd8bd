// Helpers shared by the tests: run a harness script, build boards.
#pragma once

#include <string>
#include <vector>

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

// The menu clicks (sound event 0) asked for since the last call; the
// recorded sound requests are emptied.
int MenuClicks();
