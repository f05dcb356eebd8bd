// What a level and its solution prove: figures read from the level's cells
// (mutant pockets, the colony's room, which pickups the tank can get at) and
// from replaying the solution in the headless game (ticks, supplies, and the
// moves that fail when made one tick late).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/level_text.h"

// A connected stretch of open ground (empty cells and the mutants' own cells)
// that holds at least one mutant at the start.
struct MutantPocket {
  int32_t cells = 0;
  int32_t width = 0, height = 0;
  int32_t yellow = 0, purple = 0;
  int32_t x = 0, y = 0;  // its first cell, row by row
  bool rectangle = false;
  std::string shapeKey;  // the same for pockets that differ only by turning or mirroring
};
std::vector<MutantPocket> FindMutantPockets(const LevelText& level);
std::string ShapeName(const MutantPocket& p);

struct Pickup {
  int32_t x, y;
  CellCode code;
  bool reachable;  // joined to the tank's start by cells other than hard wall
};
std::vector<Pickup> FindPickups(const LevelText& level);

struct ColonyFacts {
  int32_t mushrooms = 0;
  int32_t sealed = 0;  // mushrooms that hard wall parts from the tank's start
  int32_t room = 0;    // earth and empty cells the colony can grow into
};
ColonyFacts ExamineColony(const LevelText& level);

// The first comment paragraph of a level source: what the level is about.
std::string LevelIdea(const std::string& source);

// One move of a solution: a step of a `go`, a `bomb`, a `face` or a `drive`.
struct ScriptAction {
  int32_t line;  // index into the script's lines
  int32_t unit;  // which step of a `go` line; 0 for the others
};
std::vector<ScriptAction> FindActions(const std::vector<std::string>& lines);
// The script line with the action made one tick late (may become several lines).
std::string DelayedLine(const std::string& line, int32_t unit);

struct LateMove {
  int32_t line;  // 1-based line of the solution
  int32_t tick;  // tick since the start of play at which it is made
  std::string what;
};

struct SolutionFacts {
  bool present = false;
  bool won = false;  // won with no tank lost (an extra tank taken counts too)
  std::string failure;
  int32_t ticks = 0, timeUsed = 0, limit = 0;  // time in tenths of a second
  int32_t moves = 0, fuelLeft = 0, bombsPut = 0, bombsLeft = 0;
  int32_t actions = 0;
  int32_t idleTicks = 0;  // ticks without a move, a bomb or a turn
  int32_t mushroomsMost = 0, mushroomsStart = 0;
  bool colonyBurst = false;
  std::vector<LateMove> late;
  std::vector<bool> pickupGone;  // by FindPickups order: collected or blown up by the end
};

struct LevelReport {
  int32_t number = 0;
  std::string idea;
  std::vector<std::string> problems;  // from the checker
  LevelText level;
  std::vector<MutantPocket> pockets;
  std::vector<Pickup> pickups;
  ColonyFacts colony;
  SolutionFacts solution;
};

// Reads resources/levels/levelNN.txt and solutions/levelNN.sim under root
// and replays the solution (with `jobs` delayed replays at a time; 0: none).
bool MeasureLevel(int32_t number, const std::string& root, int32_t jobs, LevelReport* out, std::string* error);

// The level as a 716-byte level file in /tmp; the caller removes it.
bool WriteTempLevel(const LevelText& level, std::string* path);

std::string FormatReport(const LevelReport& r);
