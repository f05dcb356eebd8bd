// Shared by the hazard tests: boards with the tank parked out of the way, the
// opening of play in the harness, readers for what the harness prints, and a
// bare board for calling the hazard objects directly.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "platform/headless/headless.h"
#include "sim.h"
#include "support/test_support.h"

namespace hz {

// The tank waits in the top right corner facing the border: it digs nothing,
// cannot put a bomb down, and nothing can fall on it.
inline constexpr Cell kTank{24, 1, CellTank};
// A purple mutant shut in by hard wall in the bottom left corner, so that
// killing the mutants of a test never ends the level and freezes the world.
inline constexpr Cell kSpare{1, 24, CellPurpleMutant};
inline constexpr Cell kSpareWallA{2, 24, CellHardWall};
inline constexpr Cell kSpareWallB{1, 23, CellHardWall};

// Level 2 as a board of earth with the given cells; the parked tank unless the
// cells hold one, and the spare mutant unless told otherwise. Later cells win.
inline std::string Level(const std::vector<Cell>& cells, bool spare = true, int fill = CellEarth) {
  bool hasTank = false;
  for (const Cell& c : cells) hasTank |= c.code == CellTank;
  int grid[26][26];
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x) grid[y][x] = (x == 0 || y == 0 || x == 25 || y == 25) ? CellHardWall : fill;
  if (!hasTank) grid[kTank.y][kTank.x] = kTank.code;
  if (spare)
    for (const Cell& c : {kSpare, kSpareWallA, kSpareWallB}) grid[c.y][c.x] = c.code;
  for (const Cell& c : cells) grid[c.y][c.x] = c.code;
  std::string s = "board 2\n";
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 26; ++x) s += (x ? " " : "") + std::to_string(grid[y][x]);
    s += "\n";
  }
  return s + "end\n";
}

// Starts level 2 and plays its first decision tick: the intro message has been
// shown for 520 ms, a key resumes, and the next frame is decision tick 1.
inline const char* kPlay = "start 2\nframe 20 26\ntap SPACE\nframe 20\n";

// Printed between the parts of a run so the output can be cut into sections.
inline const char* kMark = "show cell 0 0\n";
inline const char* kMarkLine = "cell 0 0 3";

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The output cut at every kMark line; section 0 is what came before the first.
inline std::vector<std::string> Sections(const std::string& out) {
  std::vector<std::string> parts(1);
  for (const std::string& line : Lines(out)) {
    if (line == kMarkLine)
      parts.emplace_back();
    else
      parts.back() += line + "\n";
  }
  return parts;
}

// One printed pool line: "explosion 3 x=9 y=10 phase=2 fresh=0".
struct Rec {
  int index = -1;
  std::map<std::string, int> f;
  int operator[](const std::string& k) const {
    auto it = f.find(k);
    return it == f.end() ? -99999 : it->second;
  }
};

inline std::vector<Rec> Records(const std::string& text, const std::string& kind) {
  std::vector<Rec> out;
  for (const std::string& line : Lines(text)) {
    std::istringstream words(line);
    std::string k, word;
    words >> k;
    if (k != kind) continue;
    Rec r;
    if (!(words >> r.index)) continue;  // a header line such as "yellow count=1"
    while (words >> word) {
      const size_t eq = word.find('=');
      if (eq != std::string::npos) r.f[word.substr(0, eq)] = std::stoi(word.substr(eq + 1));
    }
    out.push_back(r);
  }
  return out;
}

// The record of `kind` standing on (x, y), or one with index -1.
inline Rec RecordAt(const std::string& text, const std::string& kind, int x, int y) {
  for (const Rec& r : Records(text, kind))
    if (r["x"] == x && r["y"] == y) return r;
  return Rec{};
}

// The code printed by "show cell X Y" in text, or -1.
inline int CellIn(const std::string& text, int x, int y) {
  const std::string prefix = "cell " + std::to_string(x) + " " + std::to_string(y) + " ";
  for (const std::string& line : Lines(text))
    if (line.rfind(prefix, 0) == 0) return std::stoi(line.substr(prefix.size()));
  return -1;
}

inline std::string ShowCell(int x, int y) { return "show cell " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

// A field of the last line that starts with prefix and has the field: "game
// ...", "tank ...", or a pool header such as "purple count=1".
inline int Field(const std::string& text, const std::string& prefix, const std::string& key) {
  int value = -99999;
  for (const std::string& line : Lines(text)) {
    if (line.rfind(prefix + " ", 0) != 0) continue;
    const size_t at = line.find(" " + key + "=");
    if (at != std::string::npos) value = std::stoi(line.substr(at + key.size() + 2));
  }
  return value;
}

// The sound lines of the hazards (10, 11, 12 landings, 14 blasts), as
// "E X Y", leaving out the tank's engine events.
inline std::vector<std::string> HazardSounds(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(text)) {
    std::istringstream words(line);
    std::string k;
    int e, x, y;
    if (!(words >> k >> e >> x >> y) || k != "sound") continue;
    if (e == SoundStoneOnTank || e == SoundStoneOnSoft || e == SoundStoneOnHard || e == SoundBlast)
      out.push_back(std::to_string(e) + " " + std::to_string(x) + " " + std::to_string(y));
  }
  return out;
}

inline int Occurrences(const std::vector<std::string>& list, const std::string& item) {
  int n = 0;
  for (const std::string& s : list) n += s == item;
  return n;
}

// --- Calling the objects directly ---------------------------------------

// A fresh world with a 26 by 26 board of `fill` framed by hard wall, in play.
inline void FreshBoard(CellCode fill = CellEarth) {
  ResetSimWorld();
  gApp.inGame = true;
  gGame.lives = 5;
  gBoard.width = 26;
  gBoard.height = 26;
  for (int x = 0; x < 26; ++x)
    for (int y = 0; y < 26; ++y)
      gBoard.SetCell(x, y, (x == 0 || y == 0 || x == 25 || y == 25) ? CellCode{CellHardWall} : fill);
  headless::DiscardSoundRequests();
}

inline void Put(std::initializer_list<Cell> cells) {
  for (const Cell& c : cells) gBoard.SetCell(c.x, c.y, static_cast<CellCode>(c.code));
}

// Every sound requested since the last call, as "E X Y".
inline std::vector<std::string> TakeSounds() {
  static headless::SoundRequest requests[4096];
  const size_t n = headless::TakeSoundRequests(requests, 4096);
  std::vector<std::string> out;
  for (size_t i = 0; i < n; ++i)
    out.push_back(std::to_string(requests[i].event) + " " + std::to_string(requests[i].x) + " " +
                  std::to_string(requests[i].y));
  return out;
}

// The first live explosion on (x, y), or nullptr.
inline const Explosion* LiveExplosionAt(int x, int y) {
  for (const Explosion& e : gExplosions.explosions)
    if (e.inUse && e.cellX == x && e.cellY == y) return &e;
  return nullptr;
}

inline int LiveExplosions() {
  int n = 0;
  for (const Explosion& e : gExplosions.explosions) n += e.inUse;
  return n;
}

inline std::string Join(const std::vector<std::string>& list) {
  std::string s;
  for (const std::string& item : list) s += (s.empty() ? "" : ", ") + item;
  return "[" + s + "]";
}

}  // namespace hz
