// The level editor's document: open and save, the editing commands with their
// history, and the problems shown as you edit.
#include "level_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string LevelPath(int n) {
  char name[64];
  std::snprintf(name, sizeof name, "/resources/levels/level%02d.txt", n);
  return std::string(GRAVELORN_SOURCE_DIR) + name;
}

class LevelEditorFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/gravelorn-edit-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  std::string dir_;
};

TEST_F(LevelEditorFiles, EveryLevelSavesBackByteForByte) {
  for (int n = 1; n <= 30; ++n) {
    LevelEditor e;
    std::string error;
    ASSERT_TRUE(e.Open(LevelPath(n), &error)) << error;
    EXPECT_FALSE(e.Modified());
    const std::string original = ReadFile(LevelPath(n));
    const std::string copy = dir_ + "/copy.txt";
    ASSERT_TRUE(e.Save(copy, &error)) << error;
    EXPECT_EQ(ReadFile(copy), original) << "level " << n << " unchanged";
    // Changed and changed back: still the very same bytes.
    const CellCode was = e.At(5, 5);
    e.Paint(5, 5, was == CellStoneAny ? CellBomb : CellStoneAny);
    EXPECT_TRUE(e.Modified());
    e.Paint(5, 5, was);
    EXPECT_FALSE(e.Modified());
    ASSERT_TRUE(e.Save(copy, &error)) << error;
    EXPECT_EQ(ReadFile(copy), original) << "level " << n << " painted back";
  }
}

TEST_F(LevelEditorFiles, AnEditedLevelKeepsItsCommentsAndReadsBackAsEdited) {
  LevelEditor e;
  std::string error;
  ASSERT_TRUE(e.Open(LevelPath(2), &error)) << error;
  e.Fill(2, 20, 6, 22, CellEmpty);
  e.SetTimeValue(1234);
  const std::string path = dir_ + "/level02.txt";
  ASSERT_TRUE(e.Save(path, &error)) << error;
  EXPECT_FALSE(e.Modified());
  const std::string saved = ReadFile(path);
  EXPECT_EQ(saved.rfind("; Bombs fall through", 0), 0u) << "the idea at the top stays";
  LevelEditor back;
  ASSERT_TRUE(back.Open(path, &error)) << error;
  EXPECT_EQ(back.level().timeValue, 1234);
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x) EXPECT_EQ(back.At(x, y), e.At(x, y)) << x << "," << y;
  // No temporary file is left beside it.
  EXPECT_EQ(std::system(("test $(ls " + dir_ + " | wc -l) -eq 1").c_str()), 0);
}

TEST_F(LevelEditorFiles, WhatCannotBeOpenedOrSavedIsSaidAndChangesNothing) {
  LevelEditor e;
  std::string error;
  ASSERT_TRUE(e.Open(LevelPath(3), &error));
  const CellCode corner = e.At(1, 1);
  const struct {
    std::string path, contents;
    const char* says;
  } bad[] = {
      {dir_, "", "not a level source"},             // a folder
      {dir_ + "/missing.txt", "", "No such file"},  // nothing there
      {dir_ + "/short.txt", "level 3\ntime 10\n#####\n", "line 3: row 0 has 5 cells"},
  };
  for (const auto& b : bad) {
    if (!b.contents.empty()) std::ofstream(b.path) << b.contents;
    error.clear();
    EXPECT_FALSE(e.Open(b.path, &error)) << b.path;
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
    EXPECT_EQ(e.At(1, 1), corner);
    EXPECT_EQ(e.path(), LevelPath(3));
  }
  // A folder that cannot be written: the old file stays whole.
  const std::string locked = dir_ + "/locked";
  ::mkdir(locked.c_str(), 0755);
  std::ofstream(locked + "/level03.txt") << "old";
  ::chmod(locked.c_str(), 0555);
  if (::geteuid() != 0) {  // root writes anywhere
    e.Paint(2, 2, CellBomb);
    EXPECT_FALSE(e.Save(locked + "/level03.txt", &error));
    EXPECT_EQ(ReadFile(locked + "/level03.txt"), "old");
    EXPECT_TRUE(e.Modified());
  }
  ::chmod(locked.c_str(), 0755);
}

TEST(LevelEditor, StrokesFillsAndTheirHistory) {
  LevelEditor e;
  EXPECT_FALSE(e.CanUndo());
  // A drag over three cells is one step.
  e.BeginStroke();
  e.Paint(3, 3, CellStoneAny);
  e.Paint(4, 3, CellStoneAny);
  e.Paint(5, 3, CellStoneAny);
  e.EndStroke();
  // Two clicks are two.
  e.BeginStroke();
  e.Paint(3, 5, CellBomb);
  e.EndStroke();
  e.BeginStroke();
  e.Paint(4, 5, CellBomb);
  e.EndStroke();
  // Corners in either order, clamped to the board.
  e.Fill(12, 12, 10, 10, CellEmpty);
  e.Fill(24, 24, 40, 40, CellHardWall);
  EXPECT_EQ(e.At(10, 10), CellEmpty);
  EXPECT_EQ(e.At(12, 12), CellEmpty);
  EXPECT_EQ(e.At(13, 12), CellEarth);
  EXPECT_EQ(e.At(25, 25), CellHardWall);
  EXPECT_EQ(e.At(24, 24), CellHardWall);

  const struct {
    const char* step;
    bool (LevelEditor::*op)();
    int32_t x, y;
    CellCode want;
  } steps[] = {
      {"undo the wall fill", &LevelEditor::Undo, 24, 24, CellEarth},
      {"undo the empty fill", &LevelEditor::Undo, 11, 11, CellEarth},
      {"undo the second click", &LevelEditor::Undo, 4, 5, CellEarth},
      {"the first click stays", nullptr, 3, 5, CellBomb},
      {"undo the first click", &LevelEditor::Undo, 3, 5, CellEarth},
      {"the whole drag is still there", nullptr, 5, 3, CellStoneAny},
      {"undo the drag at once", &LevelEditor::Undo, 3, 3, CellEarth},
      {"and its last cell with it", nullptr, 5, 3, CellEarth},
      {"redo the drag", &LevelEditor::Redo, 4, 3, CellStoneAny},
  };
  for (const auto& s : steps) {
    if (s.op) {
      EXPECT_TRUE((e.*s.op)()) << s.step;
    }
    EXPECT_EQ(e.At(s.x, s.y), s.want) << s.step;
  }
  EXPECT_FALSE(e.Undo() && e.Undo() && e.Undo()) << "only the drag was left to undo";
  // A new edit forgets what could be redone.
  e.Redo();
  e.Paint(20, 20, CellMushroom);
  EXPECT_FALSE(e.CanRedo());
  // Painting what is already there, or off the board, or a code no file holds, is no step.
  LevelEditor f;
  f.Paint(1, 1, CellTank);
  f.Paint(26, 3, CellBomb);
  f.Paint(-1, 3, CellBomb);
  f.Paint(3, 3, CellStone0);
  EXPECT_FALSE(f.CanUndo());
}

TEST(LevelEditor, TheHistoryIsBounded) {
  LevelEditor e;
  for (size_t i = 0; i < LevelEditor::kHistory + 20; ++i) e.Paint(2, 2, i % 2 ? CellBomb : CellStoneAny);
  size_t undone = 0;
  while (e.Undo()) ++undone;
  EXPECT_EQ(undone, LevelEditor::kHistory);
}

TEST(LevelEditor, ProblemsNameTheCellsAtFault) {
  LevelEditor e;
  EXPECT_TRUE(e.Problems(false).empty()) << "a new level is sound";
  e.Paint(0, 7, CellEarth);  // a hole in the border
  e.Paint(9, 9, CellTank);   // a second tank
  const std::vector<LevelProblem> problems = e.Problems(false);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].text, "cell (0, 7) of the border is earth, not hard wall");
  ASSERT_EQ(problems[0].cells.size(), 1u);
  EXPECT_EQ(problems[0].cells[0].x, 0);
  EXPECT_EQ(problems[0].cells[0].y, 7);
  EXPECT_EQ(problems[1].text, "the level has 2 tanks, not 1");
  ASSERT_EQ(problems[1].cells.size(), 2u);
  EXPECT_EQ(problems[1].cells[1].x, 9);
  // The counts follow every edit.
  int32_t counts[14];
  e.Counts(counts);
  EXPECT_EQ(counts[CellTank], 2);
  EXPECT_EQ(counts[CellHardWall], 99);
  // Held to the game's table, level 1's counts and tank start are wrong too.
  EXPECT_GT(e.Problems(true).size(), problems.size());
}

}  // namespace

#include "edit_tiles.h"

namespace {

TEST(EditorTiles, TheGamesOwnTilesInEachSkin) {
  std::vector<uint8_t> skins[5];
  for (int32_t s = 0; s < 5; ++s) {
    ASSERT_TRUE(BuildTileAtlas(s, &skins[s])) << "skin " << s;
    ASSERT_EQ(skins[s].size(), 40u * 40u * 45u * 4u);
  }
  auto tile = [](const std::vector<uint8_t>& atlas, int32_t t) {
    return std::vector<uint8_t>(atlas.begin() + t * 40 * 40 * 4, atlas.begin() + (t + 1) * 40 * 40 * 4);
  };
  // Earth (16) is each skin's own; the tank (2) is the same in all of them.
  for (int32_t s = 1; s < 5; ++s) {
    EXPECT_NE(tile(skins[s], 16), tile(skins[0], 16)) << "skin " << s;
    EXPECT_EQ(tile(skins[s], 2), tile(skins[0], 2)) << "skin " << s;
  }
  // Ground is opaque; the tank's tile is see-through around it.
  const std::vector<uint8_t> ground = tile(skins[0], 14), tank = tile(skins[0], 2);
  for (size_t i = 3; i < ground.size(); i += 4) ASSERT_EQ(ground[i], 255);
  EXPECT_EQ(tank[3], 0) << "the tank tile's corner shows what is under it";
}

TEST(EditorTiles, EveryCodeOfALevelSourceHasItsPicture) {
  const struct {
    CellCode code;
    int32_t ground, over;
  } cases[] = {{CellTank, 14, 2},       {CellYellowMutant, 14, 4}, {CellPurpleMutant, 14, 8}, {CellHardWall, 12, -1},
               {CellBrickWall, 13, -1}, {CellEmpty, 14, -1},       {CellStoneAny, 24, -1},    {CellBomb, 20, -1},
               {CellBombBox, 21, -1},   {CellFuelBarrel, 14, 22},  {CellMushroom, 14, 28},    {CellExplosion, 14, 32},
               {CellExtraTank, 14, 15}};
  for (const auto& c : cases) {
    const EditorTiles t = EditorTilesFor(c.code, 3, 3);
    EXPECT_EQ(t.ground, c.ground) << int(c.code);
    EXPECT_EQ(t.over, c.over) << int(c.code);
  }
  // Earth uses its four tiles in 2 by 2 blocks, as the board does.
  EXPECT_EQ(EditorTilesFor(CellEarth, 0, 0).ground, 16);
  EXPECT_EQ(EditorTilesFor(CellEarth, 1, 1).ground, 19);
}

}  // namespace
