// Loading levels into the board, and the level sources' checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/globals.h"
#include "board/level_format.h"
#include "board/level_text.h"
#include "gfx/skin.h"
#include "platform/headless/headless.h"
#include "sim.h"

namespace {

// Feeds levels to the game in both of their forms. Binary images, made here with EncodeLevel or
// taken from the resources, go through gBoard.LoadLevel into the global grid and the object pools;
// text sources go through ParseLevelText and CheckLevel and touch no board. The board tests share
// the globals, so they start with ResetSimWorld, and a replaced resource or a change to
// gApp.inGame has to come before the load that should see it.
std::vector<uint8_t> LevelImage(CellCode fill, uint16_t time = 1000) {
  CellCode rows[26][26];
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x) rows[y][x] = (x == 0 || y == 0 || x == 25 || y == 25) ? CellCode{CellHardWall} : fill;
  // Column 2 of row 3. The two differ on purpose: a mix-up of rows and columns would put the tank
  // elsewhere, and the encoding test below looks for it at its row-by-row offset.
  rows[3][2] = CellTank;
  std::vector<uint8_t> image(kLevelFileSize);
  EncodeLevel(time, rows, image.data());
  return image;
}

// inGame has to be set before the load, because LoadLevel looks at it to decide whether the tank's
// cell stays on the board.
void StartPlayLoad(int level) {
  ResetSimWorld();
  gApp.inGame = true;
  gBoard.LoadLevel(level);
}

}  // namespace

// The index is x * 26 + y, so (3, 7) lands at 3 * 26 + 7 = 85. Row order would have put it at 7 *
// 26 + 3 = 185, which must still be 0.
TEST(Board, CellsAreStoredColumnByColumn) {
  ResetSimWorld();
  gBoard.SetCell(3, 7, 9);
  EXPECT_EQ(gBoard.cells[85], 9);
  EXPECT_EQ(gBoard.cells[185], 0);
  // Outside the grid reads hard wall and writes go nowhere.
  EXPECT_EQ(gBoard.GetCell(-1, 4), CellHardWall);
  EXPECT_EQ(gBoard.GetCell(26, 4), CellHardWall);
  // Without a bounds check these would be index 676 and index -1, one past either end of the 676
  // cells.
  gBoard.SetCell(26, 0, 9);
  gBoard.SetCell(0, -1, 9);
  EXPECT_EQ(std::count(std::begin(gBoard.cells), std::end(gBoard.cells), 9), 1);
}

TEST(Board, QueuedWritesLandTogetherLaterEntryWins) {
  ResetSimWorld();
  gBoard.SetCell(4, 4, CellEarth);
  gBoard.QueueCellWrite(4, 4, CellEmpty);
  gBoard.QueueCellWrite(4, 4, CellBomb);
  EXPECT_EQ(gBoard.GetCell(4, 4), CellEarth);  // nothing lands before ApplyCellWrites
  gBoard.ApplyCellWrites();
  EXPECT_EQ(gBoard.GetCell(4, 4), CellBomb);
  EXPECT_EQ(gBoard.cellWriteCount, 0);
  // A full list drops further entries instead of writing past its end.
  for (int i = 0; i < Board::kMaxCellWrites + 10; ++i) gBoard.QueueCellWrite(1 + i % 24, 1, CellEmpty);
  EXPECT_EQ(gBoard.cellWriteCount, Board::kMaxCellWrites);
}

// The first four cells are the correction that loading applies to level 1.
TEST(LevelLoad, LevelOneGetsItsCorrectionAndItsObjects) {
  StartPlayLoad(1);
  EXPECT_EQ(gBoard.GetCell(7, 1), CellEmpty);
  EXPECT_EQ(gBoard.GetCell(8, 1), CellYellowMutant);
  EXPECT_EQ(gBoard.GetCell(9, 1), CellEmpty);
  EXPECT_EQ(gBoard.GetCell(10, 1), CellBomb);
  // The level source has 13 yellow mutants, as the checker test below shows; the correction adds
  // the one at (8, 1), which makes 14.
  EXPECT_EQ(gYellowMutants.count, 14);
  EXPECT_EQ(gPurpleMutants.count, 4);
  EXPECT_EQ(gMushrooms.count, 3);
  EXPECT_EQ(gBoard.timeLimit, 1800);
  EXPECT_EQ(gTank.cellX, 4);
  EXPECT_EQ(gTank.cellY, 5);
  EXPECT_EQ(gTank.direction, DirRight);
  EXPECT_EQ(gBoard.GetCell(4, 5), CellTank);  // in play the start cell keeps the tank's code
  // The mutants are in the pools in reading order: row by row, left to right.
  EXPECT_EQ(gYellowMutants.mutants[0].cellX, 8);
  EXPECT_EQ(gYellowMutants.mutants[0].cellY, 1);
  EXPECT_EQ(gYellowMutants.mutants[1].cellX, 22);
  // CellStoneAny is a code that loading must replace with actual stones, so none may be left in
  // the grid, while IsStone counts the stones that are there.
  int sevens = 0, stones = 0, explosions = 0;
  for (CellCode c : gBoard.cells) {
    sevens += c == CellStoneAny;
    stones += IsStone(c);
  }
  for (const Explosion& e : gExplosions.explosions) explosions += e.inUse;
  EXPECT_EQ(sevens, 0);
  EXPECT_EQ(stones, 37);
  EXPECT_EQ(explosions, 2);
  EXPECT_EQ(gBoard.GetCell(2, 2), CellExplosion);
}

// Same level and same cell as in the test above, but outside a game the tank's start cell is
// emptied.
TEST(LevelLoad, MenuBoardHasNoTank) {
  ResetSimWorld();
  gApp.inGame = false;
  gBoard.LoadLevel(1);
  EXPECT_EQ(gBoard.GetCell(4, 5), CellEmpty);
}

// The skin is (level - 1) % 5, so level 5 gives 4, level 6 starts again at 0, and level 12 gives
// 11 % 5 = 1.
TEST(LevelLoad, SkinFollowsTheLevelNumber) {
  struct Case {
    int level, skin;
  } cases[] = {{1, 0}, {2, 1}, {5, 4}, {6, 0}, {12, 1}, {30, 4}};
  for (const Case& c : cases) {
    ResetSimWorld();
    headless::OverrideResource("MAP", "IDR_MAP" + std::to_string(c.level), LevelImage(CellEarth));
    gBoard.LoadLevel(c.level);
    EXPECT_EQ(gCurrentSkin, c.skin) << "level " << c.level;
  }
}

// Three outcomes are kept apart: a bad image returns false and empties only the queued writes, a
// number out of range returns false and changes nothing, and a level whose resource is missing
// returns true and spawns from the grid already there.
TEST(LevelLoad, RefusedAndMissingLevels) {
  ResetSimWorld();
  gApp.inGame = true;
  gBoard.LoadLevel(1);
  const int yellow = gYellowMutants.count;
  CellCode before[676];
  std::copy(std::begin(gBoard.cells), std::end(gBoard.cells), before);

  std::vector<uint8_t> badMagic = LevelImage(CellEmpty);
  badMagic[1] = 'Q';
  std::vector<uint8_t> truncated = LevelImage(CellEmpty);
  // A whole image is 40 + 676 = 716 bytes, so at 700 the header is intact and only the last 16
  // cells are missing.
  truncated.resize(700);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } refused[] = {{"bad magic", badMagic}, {"truncated", truncated}, {"empty", {}}};
  for (const Case& c : refused) {
    headless::OverrideResource("MAP", "IDR_MAP2", c.bytes);
    // Queued anew for every case, since otherwise there would be nothing to show that the refused
    // load emptied the list.
    gBoard.QueueCellWrite(3, 3, CellBomb);
    EXPECT_FALSE(gBoard.LoadLevel(2)) << c.what;
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), gBoard.cells)) << c.what;
    EXPECT_EQ(gYellowMutants.count, yellow) << c.what;
    EXPECT_EQ(gBoard.cellWriteCount, 0) << c.what;  // only the deferred writes were emptied
  }
  // Outside 1..30 nothing changes at all.
  gBoard.QueueCellWrite(3, 3, CellBomb);
  // The range is checked before the queue is cleared, so the one entry queued above is still there
  // after both calls.
  EXPECT_FALSE(gBoard.LoadLevel(0));
  EXPECT_FALSE(gBoard.LoadLevel(31));
  EXPECT_EQ(gBoard.cellWriteCount, 1);

  // A missing level keeps the grid and spawns from it again.
  ResetSimWorld();
  gApp.inGame = true;
  gBoard.LoadLevel(1);
  // With the pool emptied first, the 14 mutants counted below can only have come from a new scan
  // of the kept grid.
  gYellowMutants.ClearAll();
  headless::HideResource("MAP", "IDR_MAP29");
  EXPECT_TRUE(gBoard.LoadLevel(29));
  EXPECT_EQ(gYellowMutants.count, 14);
}

// Numbers in the header are two bytes, low byte first: 1244 is stored as 220 and 4, since 4 * 256
// + 220 = 1244.
TEST(LevelFile, EncodeGivesTheHeaderAndRowOrder) {
  std::vector<uint8_t> image = LevelImage(CellEarth, 1244);
  ASSERT_EQ(image.size(), 716u);
  EXPECT_EQ(image[0], 'M');
  EXPECT_EQ(image[1], 'P');
  EXPECT_EQ(image[2] | image[3] << 8, 1);
  EXPECT_EQ(image[4] | image[5] << 8, 40);
  EXPECT_EQ(image[6] | image[7] << 8, 26);
  EXPECT_EQ(image[10] | image[11] << 8, 1244);
  // 40 header bytes, three full rows of 26 and two cells more: byte 120.
  EXPECT_EQ(image[40 + 26 * 3 + 2], CellTank);  // row by row in the file
}

namespace {
// A file that cannot be opened gives an empty string, so callers assert that the parse succeeds
// before they use the level.
std::string ReadLevelSource(int n) {
  char path[256];
  std::snprintf(path, sizeof path, "%s/resources/levels/level%02d.txt", GRAVELORN_SOURCE_DIR, n);
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(LevelChecker, AcceptsLevelOneAndNamesEachFault) {
  LevelText level;
  std::string error;
  ASSERT_TRUE(ParseLevelText(ReadLevelSource(1), &level, &error)) << error;
  EXPECT_TRUE(CheckLevel(level).empty());

  struct Case {
    const char* what;
    int x, y, code;
    const char* expected;
  } cases[] = {
      {"hole in the border", 0, 7, CellEarth, "cell (0, 7) of the border is earth, not hard wall"},
      {"second tank", 9, 9, CellTank, "the level has 2 tanks, not 1"},
      {"extra bomb", 9, 9, CellBomb, "count of bomb (code 8) is 13, the table says 12"},
      {"lost mutant", 22, 5, CellEarth, "count of yellow mutant (code 1) is 12, the table says 13"},
  };
  for (const Case& c : cases) {
    // Each case damages its own copy, so faults do not add up from one case to the next.
    LevelText broken = level;
    broken.rows[c.y][c.x] = static_cast<CellCode>(c.code);
    const std::vector<std::string> problems = CheckLevel(broken);
    // The whole list is searched because one changed cell can upset more than one rule; a cell
    // that turns into a bomb also takes away what stood there before.
    bool found = false;
    for (const std::string& p : problems) found = found || p == c.expected;
    EXPECT_TRUE(found) << c.what << ": " << (problems.empty() ? "no problem reported" : problems[0]);
  }
  LevelText moved = level;
  moved.rows[5][4] = CellEarth;
  moved.rows[6][4] = CellTank;
  ASSERT_FALSE(CheckLevel(moved).empty());
  // Here the first entry itself is compared, so the order in which CheckLevel reports its problems
  // matters too.
  EXPECT_EQ(CheckLevel(moved)[0], "tank starts at (4, 6), the table says (4, 5)");
  LevelText late = level;
  late.timeValue = 1799;
  ASSERT_FALSE(CheckLevel(late).empty());
  EXPECT_EQ(CheckLevel(late)[0], "time value is 1799, the table says 1800");
}

// Messages count text lines from 1 but rows and columns from 0: the third line is row 0, and the Z
// after ten wall signs is cell (10, 0). The time must fit the image's 16-bit field, whose largest
// value is 65535, so 70000 is refused while reading.
TEST(LevelChecker, RefusesMalformedText) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"level 2\ntime 5\n#####\n", "line 3: row 0 has 5 cells, not 26"},
      {"level 2\ntime 5\n##########Z###############\n", "line 3: unknown symbol 'Z' at cell (10, 0)"},
      {"time 5\n", "missing \"level N\" or \"time T\" line"},
      {"level 2\ntime 70000\n", "line 2: time value out of range"},
      {"level 2\ntime 5\n##########################\n", "only 1 rows, not 26"},
  };
  for (const Case& c : cases) {
    LevelText level;
    std::string error;
    EXPECT_FALSE(ParseLevelText(c.text, &level, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

// The parsed levels are compared, not the texts, so comments or spacing in the source need not
// survive FormatLevelText.
TEST(LevelChecker, TextRoundTrips) {
  LevelText level, again;
  std::string error;
  ASSERT_TRUE(ParseLevelText(ReadLevelSource(1), &level, &error));
  ASSERT_TRUE(ParseLevelText(FormatLevelText(level), &again, &error)) << error;
  EXPECT_EQ(std::memcmp(level.rows, again.rows, sizeof level.rows), 0);
  EXPECT_EQ(again.timeValue, 1800);
}
