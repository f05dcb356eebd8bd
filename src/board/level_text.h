// The readable source form of a level: a header of "level N" and "time T"
// lines, then 26 rows of 26 symbols, one per cell; lines starting with ";"
// are comments.
//
//   T tank        y yellow mutant   p purple mutant   # hard wall
//   % brick wall  . earth           _ empty           o stone
//   * bomb        B box of bombs    F fuel barrel     m mushroom
//   X explosion   + extra tank
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/cell_codes.h"

struct LevelText {
  int32_t number = 0;
  int32_t timeValue = 0;
  CellCode rows[26][26] = {};
};

// Returns false and sets error ("line N: ...") when the text is not a level.
bool ParseLevelText(const std::string& text, LevelText* out, std::string* error);
std::string FormatLevelText(const LevelText& level);
char SymbolOf(CellCode code);
// The cell code a symbol stands for, or -1.
int32_t CellCodeOf(char symbol);

// What the level table says each level holds; checked for levels 1..30.
struct LevelFacts {
  int32_t timeValue, tankX, tankY;
  int32_t counts[14];  // by code 0..13; -1 where the design is free
};
const LevelFacts* FactsFor(int32_t number);

// One problem with a level, and the cells at fault (none when it is about the
// level as a whole, a count or the time value).
struct LevelCell {
  int32_t x, y;
};
struct LevelProblem {
  std::string text;
  std::vector<LevelCell> cells;
  LevelProblem(std::string t) : text(std::move(t)) {}
  LevelProblem(std::string t, int32_t x, int32_t y) : text(std::move(t)), cells{{x, y}} {}
};

// Every problem with the level: the format's own rules (a hard-wall border,
// exactly one tank) and, when `againstTable`, the game's table for its number
// (time value, tank start, counts). Players' levels are free of the table.
std::vector<LevelProblem> FindLevelProblems(const LevelText& level, bool againstTable);

// Every problem with the level as one line each (empty when it is sound).
std::vector<std::string> CheckLevel(const LevelText& level);

// "tank", "yellow mutant", ... for the codes a level file may hold.
const char* CellName(CellCode code);
