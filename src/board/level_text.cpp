/*
 * Converts levels between their text form and a 26 by 26 grid of cell codes, and judges whether a
 * grid is a proper level. The parser checks only the form: header lines, row count, row width and
 * known symbols. What the cells add up to is judged separately by the problem finder, which always
 * applies the border and tank rules and compares with the built-in table on request. Symbols,
 * names and counts are all indexed by cell code, so these arrays must keep the same order.
 */
#include "board/level_text.h"

#include <sstream>

namespace {
// The position of a symbol is its cell code: 'T' is 0, 'o' is 7. Moving an entry changes what
// existing sources mean, and kNames has to move with it.
constexpr char kSymbols[14] = {'T', 'y', 'p', '#', '%', '.', '_', 'o', '*', 'B', 'F', 'm', 'X', '+'};
const char* const kNames[14] = {"tank",        "yellow mutant", "purple mutant", "hard wall", "brick wall",
                                "earth",       "empty",         "stone",         "bomb",      "box of bombs",
                                "fuel barrel", "mushroom",      "explosion",     "extra tank"};

// Time value, tank start, then the counts of codes 1, 2, 7, 8, 9, 10, 11, 12, 13.
constexpr int32_t kTable[30][12] = {
    {1800, 4, 5, 13, 4, 37, 12, 1, 2, 3, 2, 1},    {1400, 21, 3, 13, 0, 46, 7, 0, 0, 0, 0, 0},
    {1100, 12, 1, 11, 19, 27, 54, 1, 1, 5, 0, 1},  {1600, 3, 14, 13, 6, 65, 2, 2, 0, 17, 1, 1},
    {1244, 20, 4, 15, 6, 115, 1, 3, 0, 0, 0, 1},   {1300, 24, 12, 8, 8, 33, 2, 1, 1, 0, 0, 0},
    {800, 1, 1, 12, 4, 0, 0, 0, 0, 20, 0, 0},      {1244, 1, 1, 14, 0, 90, 4, 0, 0, 5, 0, 0},
    {1100, 2, 22, 17, 1, 12, 0, 1, 1, 12, 0, 0},   {944, 1, 24, 15, 1, 25, 0, 0, 0, 0, 0, 0},
    {944, 3, 3, 12, 8, 45, 22, 0, 0, 0, 0, 1},     {1300, 2, 5, 6, 5, 51, 0, 1, 0, 0, 3, 1},
    {1100, 13, 12, 12, 0, 21, 0, 0, 0, 0, 1, 0},   {1244, 24, 1, 11, 11, 15, 0, 3, 0, 0, 0, 0},
    {444, 8, 12, 5, 1, 1, 3, 0, 0, 0, 0, 1},       {944, 3, 3, 11, 9, 73, 3, 2, 1, 0, 1, 1},
    {1244, 10, 13, 18, 2, 8, 108, 1, 0, 12, 0, 1}, {1400, 13, 1, 13, 3, 40, 26, 4, 0, 2, 0, 3},
    {1300, 24, 1, 7, 3, 86, 14, 1, 0, 2, 0, 1},    {1300, 16, 11, 6, 16, 28, 22, 2, 2, 1, 0, 1},
    {1100, 1, 1, 10, 11, 44, 5, 2, 0, 0, 1, 1},    {1300, 12, 10, 17, 10, 2, 32, 1, 1, 0, 0, 1},
    {1400, 12, 13, 16, 8, 23, 3, 1, 2, 6, 0, 1},   {1400, 1, 1, 10, 2, 181, 7, 1, 2, 0, 0, 1},
    {800, 24, 1, 8, 3, 91, 11, 1, 1, 0, 0, 1},     {944, 23, 2, 11, 9, 35, 0, 3, 0, 0, 0, 0},
    {1600, 24, 1, 11, 0, 61, 14, 1, 2, 0, 0, 4},   {644, 12, 21, 6, 10, 14, 6, 2, 0, 0, 0, 0},
    {144, 12, 18, 8, 20, 69, 5, 1, 1, 4, 0, 1},    {744, 7, 24, 28, 3, 93, 20, 2, 1, 7, 0, 1},
};
// Entry k names the code counted in table column 3 + k, so column 3 holds yellow mutants (code 1)
// and column 5 stones (code 7).
constexpr int32_t kCountedCodes[9] = {1, 2, 7, 8, 9, 10, 11, 12, 13};

LevelFacts gFacts[30];
bool gFactsBuilt = false;

}  // namespace

// The result can be cast straight to CellCode once it is known not to be negative.
int32_t CellCodeOf(char symbol) {
  for (int32_t c = 0; c < 14; ++c)
    if (kSymbols[c] == symbol) return c;
  return -1;
}

// '?' is not among the symbols, so text written from a code out of range is refused when parsed
// again.
char SymbolOf(CellCode code) { return code < 14 ? kSymbols[code] : '?'; }

// Fills all thirty entries on the first valid request and afterwards only looks them up. The
// pointer refers to static storage, so the caller never frees it; a number outside 1..30 gives
// null and must be checked for.
const LevelFacts* FactsFor(int32_t number) {
  if (number < 1 || number > 30) return nullptr;
  if (!gFactsBuilt) {
    for (int32_t i = 0; i < 30; ++i) {
      LevelFacts& f = gFacts[i];
      f.timeValue = kTable[i][0];
      f.tankX = kTable[i][1];
      f.tankY = kTable[i][2];
      // The order matters: everything starts as free, then the tank and the nine counted codes
      // overwrite their places. Codes 3 to 6, the walls, earth and empty cells, stay at -1.
      for (int32_t& c : f.counts) c = -1;
      f.counts[0] = 1;
      for (int32_t k = 0; k < 9; ++k) f.counts[kCountedCodes[k]] = kTable[i][3 + k];
    }
    gFactsBuilt = true;
  }
  return &gFacts[number - 1];
}

// Reads line by line, with row counting the grid rows stored so far. out is reset first and filled
// along the way, so after a false return it may hold part of a level and should not be used.
bool ParseLevelText(const std::string& text, LevelText* out, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0, row = 0;
  bool haveLevel = false, haveTime = false;
  *out = LevelText{};
  while (std::getline(in, line)) {
    ++lineNo;
    // getline leaves the '\r' of a CRLF ending, which would make a good row 27 characters long.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    // Headers are recognised only before the first row, in either order, and a repeated one
    // replaces the earlier value. After that, "level 3" is taken for a row and fails the width
    // check with 7 cells.
    if (row == 0 && line.rfind("level ", 0) == 0) {
      // atoi gives 0 for text that is no number, and no range is enforced here; only the table
      // comparison demands 1..30.
      out->number = std::atoi(line.c_str() + 6);
      haveLevel = true;
      continue;
    }
    if (row == 0 && line.rfind("time ", 0) == 0) {
      const long t = std::atol(line.c_str() + 5);
      // The limits are those of an unsigned 16-bit value, which the pack code relies on when it
      // encodes the level.
      if (t < 0 || t > 65535) {
        *error = "line " + std::to_string(lineNo) + ": time value out of range";
        return false;
      }
      out->timeValue = static_cast<int32_t>(t);
      haveTime = true;
      continue;
    }
    // This comes before the width check and also guards the write into rows: a 27th row would land
    // past the array.
    if (row >= 26) {
      *error = "line " + std::to_string(lineNo) + ": more than 26 rows";
      return false;
    }
    if (line.size() != 26) {
      *error = "line " + std::to_string(lineNo) + ": row " + std::to_string(row) + " has " +
               std::to_string(line.size()) + " cells, not 26";
      return false;
    }
    for (int32_t x = 0; x < 26; ++x) {
      const int32_t code = CellCodeOf(line[x]);
      if (code < 0) {
        *error = "line " + std::to_string(lineNo) + ": unknown symbol '" + line[x] + "' at cell (" + std::to_string(x) +
                 ", " + std::to_string(row) + ")";
        return false;
      }
      out->rows[row][x] = static_cast<CellCode>(code);
    }
    ++row;
  }
  if (!haveLevel || !haveTime) {
    *error = "missing \"level N\" or \"time T\" line";
    return false;
  }
  // More than 26 rows were refused in the loop, so a mismatch here can only mean too few.
  if (row != 26) {
    *error = "only " + std::to_string(row) + " rows, not 26";
    return false;
  }
  return true;
}

// The output parses back to the same level while the time is in 0..65535 and the codes are below
// 14; comments and blank lines of the original source are not kept.
std::string FormatLevelText(const LevelText& level) {
  std::string s = "level " + std::to_string(level.number) + "\ntime " + std::to_string(level.timeValue) + "\n";
  for (int32_t y = 0; y < 26; ++y) {
    for (int32_t x = 0; x < 26; ++x) s += SymbolOf(level.rows[y][x]);
    s += '\n';
  }
  return s;
}

// Problems come in a fixed order: border cells row by row, tank count, then the table's time, tank
// start and counts. Callers that show only the first one depend on it. The codes in rows must be
// below 14, as they index kNames and counts unchecked.
std::vector<LevelProblem> FindLevelProblems(const LevelText& level, bool againstTable) {
  std::vector<LevelProblem> problems;
  for (int32_t y = 0; y < 26; ++y)
    for (int32_t x = 0; x < 26; ++x)
      if ((x == 0 || y == 0 || x == 25 || y == 25) && level.rows[y][x] != CellHardWall)
        problems.push_back({"cell (" + std::to_string(x) + ", " + std::to_string(y) + ") of the border is " +
                                kNames[level.rows[y][x]] + ", not hard wall",
                            x, y});
  int32_t counts[14] = {};
  int32_t tankX = -1, tankY = -1;
  for (int32_t y = 0; y < 26; ++y)
    for (int32_t x = 0; x < 26; ++x) {
      counts[level.rows[y][x]] += 1;
      // With several tanks the last one in row order remains, so the position means something only
      // when the count is 1.
      if (level.rows[y][x] == CellTank) tankX = x, tankY = y;
    }
  if (counts[0] != 1) {
    // With no tank at all the list of cells stays empty.
    problems.push_back({"the level has " + std::to_string(counts[0]) + " tanks, not 1"});
    for (int32_t y = 0; y < 26; ++y)  // every tank is at fault when there are several
      for (int32_t x = 0; x < 26; ++x)
        if (level.rows[y][x] == CellTank) problems.back().cells.push_back({x, y});
  }
  if (!againstTable) return problems;
  const LevelFacts* facts = FactsFor(level.number);
  if (!facts) {
    problems.push_back({"level number " + std::to_string(level.number) + " is not 1..30"});
    return problems;
  }
  if (level.timeValue != facts->timeValue)
    problems.push_back(
        {"time value is " + std::to_string(level.timeValue) + ", the table says " + std::to_string(facts->timeValue)});
  // Without exactly one tank there is no single start to compare, and the count problem above
  // already covers it.
  if (counts[0] == 1 && (tankX != facts->tankX || tankY != facts->tankY))
    problems.push_back({"tank starts at (" + std::to_string(tankX) + ", " + std::to_string(tankY) +
                            "), the table says (" + std::to_string(facts->tankX) + ", " + std::to_string(facts->tankY) +
                            ")",
                        tankX, tankY});
  // Starts at 1 because the tank, code 0, was counted above.
  for (int32_t c = 1; c < 14; ++c) {
    if (facts->counts[c] < 0) continue;
    if (counts[c] != facts->counts[c])
      problems.push_back({"count of " + std::string(kNames[c]) + " (code " + std::to_string(c) + ") is " +
                          std::to_string(counts[c]) + ", the table says " + std::to_string(facts->counts[c])});
  }
  return problems;
}

// Always compares with the table, so a player's level that a pack accepts can still have problems
// listed here.
std::vector<std::string> CheckLevel(const LevelText& level) {
  std::vector<std::string> texts;
  for (const LevelProblem& p : FindLevelProblems(level, true)) texts.push_back(p.text);
  return texts;
}

const char* CellName(CellCode code) { return code < 14 ? kNames[code] : "unknown"; }
