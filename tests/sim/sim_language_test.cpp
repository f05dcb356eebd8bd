// The harness's script language: errors stop the run with "line N: REASON"
// and status 2, key names map to their codes, the commands print their lines.
#include <gtest/gtest.h>

#include "board/cell_codes.h"
#include "platform/messages.h"
#include "sim.h"
#include "support/test_support.h"

TEST(SimLanguage, BadLinesStopTheRunWithTheirNumber) {
  struct Case {
    const char* script;
    const char* err;
  } cases[] = {
      {"show game\nfly away\nshow game\n", "line 2: unknown command 'fly'\n"},
      {"\n# nothing\nspeed 200\n", "line 3: speed 200 outside 60..130\n"},
      {"speed fast\n", "line 1: bad speed 'fast'\n"},
      {"start\n", "line 1: missing level\n"},
      {"key BANANA\n", "line 1: unknown key 'BANANA'\n"},
      {"map 3 /no/such/file.map\n", "line 1: cannot read /no/such/file.map: No such file or directory\n"},
      {"board 2\n3 3 3\nend\n", "line 2: board row has 3 cells, not 26\n"},
      {"board 2\n", "line 1: board without end\n"},
      {"board 2 symbols\n###\nend\n", "line 2: board row has 3 symbols, not 26\n"},
      {"board 2 symbols\n##########################\n#...Q....................#\nend\n",
       "line 3: unknown cell symbol 'Q'\n"},
      {"board 2 pictures\n", "line 1: unexpected 'pictures'\n"},
      {"activate 0\ntick\n", "line 2: 100000 frames passed without reaching the count\n"},  // no frame runs
      {"show cell 26 0\n", "line 1: x 26 outside 0..25\n"},
      {"frame 20 2 3\n", "line 1: unexpected '3'\n"},
  };
  for (const Case& c : cases) {
    SimResult r = RunSim(c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_EQ(r.err, c.err) << c.script;
  }
  // Output before the bad line stays; nothing after it runs.
  SimResult r = RunSim("show cell 0 0\nnonsense\nshow cell 0 0\n");
  // One line of output means that the first show ran and the one after the bad line did not.
  EXPECT_EQ(r.out, "cell 0 0 0\n");
}

// A board in level-text symbols is the same level as the one in cell codes.
TEST(SimLanguage, BoardInSymbolsIsTheBoardInCodes) {
  // Each entry is x, y and code. Hard wall and earth are not listed, because the border and the
  // fill supply them in both forms of the board.
  const std::vector<Cell> cells = {{4, 5, CellTank},       {9, 2, CellYellowMutant}, {9, 3, CellPurpleMutant},
                                   {3, 7, CellBrickWall},  {6, 6, CellEmpty},        {7, 7, CellStoneAny},
                                   {8, 8, CellBomb},       {9, 9, CellBombBox},      {10, 10, CellFuelBarrel},
                                   {11, 11, CellMushroom}, {12, 12, CellExplosion},  {13, 13, CellExtraTank}};
  std::string picture = "board 3 symbols\n";
  for (int y = 0; y < 26; ++y) {
    std::string row(26, '.');
    row[0] = row[25] = '#';
    if (y == 0 || y == 25) row = std::string(26, '#');
    // The cell's code is the index into the string of symbols: code 0 picks 'T' and code 13 picks
    // '+'. A change to the order of the codes has to be made in this string too.
    for (const Cell& c : cells)
      if (c.y == y) row[c.x] = "Typ#%._o*BFmX+"[c.code];
    // Row 4 is indented, and row 6 is followed by trailing blanks, a comment and an empty line.
    // The equal output below therefore also shows that the reader passes over all of these inside
    // a board.
    picture += (y == 4 ? "  " : "") + row + (y == 6 ? "   \n; a comment between rows\n\n" : "\n");
  }
  picture += "end\n";
  // Both runs get the same seed, so anything chosen at random comes out alike and the outputs can
  // be compared as text.
  const std::string show = "seed 5\nstart 3\nshow board\nshow pools\n";
  const SimResult codes = RunSim(BoardScript(3, CellEarth, cells) + show);
  const SimResult symbols = RunSim(picture + show);
  ASSERT_EQ(codes.status, 0) << codes.err;
  ASSERT_EQ(symbols.status, 0) << symbols.err;
  EXPECT_EQ(symbols.out, codes.out);
  // Makes sure that the output compared above really holds the listed pieces, and is not merely
  // equal because both runs lost them.
  EXPECT_NE(codes.out.find("purple count=1"), std::string::npos) << codes.out;
}

// The codes are the Windows virtual-key codes, in which letters and digits equal their ASCII
// values. Names are case-sensitive, a hex number is taken up to 0xFF, and whatever is no key gives
// -1, as do "left" and a NUMPAD without its digit.
TEST(SimLanguage, KeyNames) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {{"LEFT", 0x25},   {"UP", 0x26},    {"RIGHT", 0x27},  {"DOWN", 0x28},    {"SPACE", 0x20},
               {"CTRL", 0x11},   {"SHIFT", 0x10}, {"INSERT", 0x2D}, {"CLEAR", 0x0C},   {"RETURN", 0x0D},
               {"ESCAPE", 0x1B}, {"PAUSE", 0x13}, {"F9", 0x78},     {"F12", 0x7B},     {"A", 0x41},
               {"Z", 0x5A},      {"0", 0x30},     {"9", 0x39},      {"NUMPAD0", 0x60}, {"NUMPAD9", 0x69},
               {"0x4d", 0x4D},   {"0xFF", 0xFF},  {"0x100", -1},    {"left", -1},      {"NUMPAD", -1}};
  for (const Case& c : cases) EXPECT_EQ(KeyCodeOf(c.name), c.code) << c.name;
}

TEST(SimLanguage, TickAndStepStopRightAfterTheirFrame) {
  const std::string begin = BoardScript(2, 5, {{4, 5, 0}, {20, 20, 2}}) + "start 2\nframe 20 26\ntap SPACE\nframe 20\n";
  // Each show prints the frame on which the command before it stopped. A step ends where the
  // movers arrive, with done=1; a tick ends one frame later, on the decision, with progress back
  // at 0. After tick 3 the state is again that of a decision.
  SimResult r = RunSim(begin + "show frame\nstep\nshow frame\ntick\nshow frame\ntick 3\nshow frame\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "frame ms=20 pixels=0 progress=0 done=0\n"   // the first decision tick
            "frame ms=20 pixels=8 progress=40 done=1\n"  // the frame in which every mover arrives
            "frame ms=20 pixels=8 progress=0 done=0\n"   // the decision tick right after
            "frame ms=20 pixels=8 progress=0 done=0\n");
}

TEST(SimLanguage, InactiveApplicationRunsNoFrame) {
  // The ten frames asked for while inactive leave ms at 0. The single frame after the return sets
  // it to 20, so the skipped ones are not made up later.
  SimResult r = RunSim("menu\nactivate 0\nframe 20 10\nshow frame\nactivate 1\nframe 20\nshow frame\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "frame ms=0 pixels=0 progress=0 done=1\nframe ms=20 pixels=0 progress=0 done=0\n");
}
