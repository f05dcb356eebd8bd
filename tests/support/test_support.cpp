#include "support/test_support.h"

#include <sstream>

#include "platform/headless/headless.h"
#include "sim.h"

SimResult RunSim(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = RunSimScript(in, out, err, ".");
  return SimResult{status, out.str(), err.str()};
}

std::string BoardScript(int level, int fill, const std::vector<Cell>& cells) {
  int grid[26][26];
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x) grid[y][x] = (x == 0 || y == 0 || x == 25 || y == 25) ? 3 : fill;
  for (const Cell& c : cells) grid[c.y][c.x] = c.code;
  std::string s = "board " + std::to_string(level) + "\n";
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 26; ++x) s += (x ? " " : "") + std::to_string(grid[y][x]);
    s += "\n";
  }
  return s + "end\n";
}

int MenuClicks() {
  static headless::SoundRequest requests[256];
  const size_t n = headless::TakeSoundRequests(requests, 256);
  int clicks = 0;
  for (size_t i = 0; i < n; ++i) clicks += requests[i].event == 0 ? 1 : 0;
  return clicks;
}
