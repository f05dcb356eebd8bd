// Helpers for the actor tests: small boards played through the harness, and a
// bare world for calling the actors directly.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/globals.h"
#include "platform/headless/headless.h"
#include "sim.h"
#include "support/test_support.h"

namespace actors {

// The corner is hard wall on every board, so showing it marks a place in the output.
inline constexpr const char* kMark = "show cell 0 0\n";
inline constexpr const char* kMarkLine = "cell 0 0 3\n";

// A new game on the given board as level `level`; after the level number has
// been shown for 520 ms `startKey` starts play, and the frame after it is the
// first decision tick. A direction key held as the start key is already seen by
// that tick (only the bomb flags are dropped by the start).
inline std::string Begin(int level, int fill, const std::vector<Cell>& cells,
                         const std::string& startKey = "tap SPACE") {
  return BoardScript(level, fill, cells) + "start " + std::to_string(level) + "\nframe 20 26\nshow sounds\n" + kMark +
         startKey + "\nframe 20\n";
}

// Runs the script and returns what it printed after the mark of Begin.
inline std::string Play(const std::string& script) {
  SimResult r = RunSim(script);
  EXPECT_EQ(r.status, 0) << r.err;
  const size_t at = r.out.find(kMarkLine);
  EXPECT_NE(at, std::string::npos) << "no mark in:\n" << r.out;
  if (at == std::string::npos) return r.out;
  return r.out.substr(at + std::strlen(kMarkLine));
}

// What follows the next mark in `out` (a test may print the mark again to
// start a fresh section).
inline std::string AfterMark(const std::string& out) {
  const size_t at = out.find(kMarkLine);
  EXPECT_NE(at, std::string::npos) << "no mark in:\n" << out;
  return at == std::string::npos ? out : out.substr(at + std::strlen(kMarkLine));
}

// The lines of `out` that start with `prefix`, each with its newline.
inline std::string Only(const std::string& out, const std::string& prefix) {
  std::string got;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at, end - at);
    if (line.rfind(prefix, 0) == 0) got += line + "\n";
    at = end + 1;
  }
  return got;
}

inline std::vector<std::string> LinesOf(const std::string& out, const std::string& prefix) {
  std::vector<std::string> lines;
  const std::string text = Only(out, prefix);
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The value of "key=" in one line, or -99999 when it is not there.
inline int Field(const std::string& line, const std::string& key) {
  const std::string tag = " " + key + "=";
  const size_t at = line.find(tag);
  if (at == std::string::npos) return -99999;
  return std::stoi(line.substr(at + tag.size()));
}

inline int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

inline std::string TankLine(int alive, int x, int y, int dir, int moving, int fuel, int bombs) {
  return "tank alive=" + std::to_string(alive) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
         " ox=0 oy=0 dir=" + std::to_string(dir) + " moving=" + std::to_string(moving) +
         " fuel=" + std::to_string(fuel) + " bombs=" + std::to_string(bombs) + "\n";
}

inline std::string MutantLine(const char* species, int index, int x, int y, int dir, int moving) {
  return std::string(species) + " " + std::to_string(index) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
         " ox=0 oy=0 dir=" + std::to_string(dir) + " moving=" + std::to_string(moving) + "\n";
}

inline std::string CellLine(int x, int y, int code) {
  return "cell " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(code) + "\n";
}

// A fresh world whose board is `fill` inside a hard-wall border, every pool
// empty, no sound recorded: for calling the actors directly.
inline void FreshWorld(CellCode fill = CellEarth) {
  ResetSimWorld();
  gBoard.width = Board::kSize;
  gBoard.height = Board::kSize;
  for (int x = 0; x < Board::kSize; ++x)
    for (int y = 0; y < Board::kSize; ++y)
      gBoard.SetCell(x, y, (x == 0 || y == 0 || x == 25 || y == 25) ? CellCode{CellHardWall} : fill);
  gBoard.ClearCellWrites();
  gYellowMutants.ClearAll();
  gPurpleMutants.ClearAll();
  gStones.ClearAll();
  gBombs.ClearAll();
  gExplosions.ClearAll();
  gMushrooms.ClearAll();
  headless::DiscardSoundRequests();
}

// The sound requests since the last call, in the harness's words.
inline std::string TakeSounds() {
  headless::SoundRequest requests[256];
  const size_t n = headless::TakeSoundRequests(requests, 256);
  std::string got;
  for (size_t i = 0; i < n; ++i) got += Sound(static_cast<SoundEvent>(requests[i].event), requests[i].x, requests[i].y);
  return got;
}

}  // namespace actors
