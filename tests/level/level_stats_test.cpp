// The level tool's figures: mutant pockets and their shapes, pickups cut off
// by hard wall, the colony's room, and a solution's moves made one tick late.
#include "level_stats.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "level_picture.h"

namespace {

// A level from rows of symbols over earth; the rows given start at row 1.
LevelText Level(std::vector<std::string> rows) {
  LevelText l;
  l.number = 1;
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x) l.rows[y][x] = (x == 0 || y == 0 || x == 25 || y == 25) ? CellHardWall : CellEarth;
  const std::string symbols = "Typ#%._o*BFmX+";
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) l.rows[y + 1][x + 1] = static_cast<CellCode>(symbols.find(rows[y][x]));
  return l;
}

}  // namespace

TEST(LevelStats, PocketsAreOpenGroundAroundMutantsAndShapesIgnoreTurning) {
  const LevelText l = Level({
      "T...........", ".y__........", ".___........", "............", "......p.....", "......_.....", "......_.....",
      "............",
      "..y___y_____",  // a long tunnel with two mutants
      "............",
      "_____p......",  // a 6x1 room: differs from the 1x3 column only in length
  });
  const std::vector<MutantPocket> p = FindMutantPockets(l);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(ShapeName(p[0]), "3x2 room");
  EXPECT_EQ(p[0].yellow, 1);
  EXPECT_EQ(ShapeName(p[1]), "3x1 room");
  EXPECT_EQ(p[1].purple, 1);
  EXPECT_EQ(p[2].cells, 10);
  EXPECT_EQ(p[2].yellow, 2);
  EXPECT_EQ(ShapeName(p[3]), "6x1 room");
  EXPECT_NE(p[1].shapeKey, p[3].shapeKey);

  // The same L-shaped pocket turned and mirrored has one key.
  const LevelText a = Level({"T", "", "", "..y__", ".._"});
  const LevelText b = Level({"T", "", "", "..__y", "....p"});
  const LevelText c = Level({"T", "", "", "..y", ".._", "..__"});
  const std::string key = FindMutantPockets(a).at(0).shapeKey;
  EXPECT_EQ(FindMutantPockets(b).at(0).shapeKey, key);
  EXPECT_EQ(FindMutantPockets(c).at(0).shapeKey, key);
  EXPECT_EQ(ShapeName(FindMutantPockets(a)[0]), "4 cells in 3x2");
  EXPECT_NE(FindMutantPockets(Level({"T", "", "", "..y__", "...p"})).at(0).shapeKey, key);  // a T, not an L
}

TEST(LevelStats, HardWallCutsOffPickupsAndSealsMushrooms) {
  const LevelText l = Level({
      "T.....####..",
      "......#B+#..",
      "......#mF#..",
      "......####..",
      ".F..........",
      "..%%%.......",
      "..%m%.......",
      "..%%%.......",
  });
  const std::vector<Pickup> p = FindPickups(l);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_FALSE(p[0].reachable);  // the box in the hard-wall cell
  EXPECT_FALSE(p[1].reachable);
  EXPECT_FALSE(p[2].reachable);
  EXPECT_TRUE(p[3].reachable);  // out in the open
  const ColonyFacts c = ExamineColony(l);
  EXPECT_EQ(c.mushrooms, 2);
  EXPECT_EQ(c.sealed, 1);  // brick wall does not seal: a bomb opens it
  EXPECT_EQ(c.room, 0);    // both sit in walls with no earth beside them
  const ColonyFacts open = ExamineColony(Level({"T", "", "....m"}));
  EXPECT_EQ(open.sealed, 0);
  EXPECT_EQ(open.room, 24 * 24 - 2);  // all the earth but the tank and the mushroom
}

TEST(LevelStats, TheIdeaIsTheFirstCommentParagraph) {
  EXPECT_EQ(LevelIdea("; Stones fall.\n; Push them.\n;\n; How to play it.\nlevel 2\n"), "Stones fall. Push them.");
  EXPECT_EQ(LevelIdea("level 2\n; later\n"), "");
}

TEST(LevelStats, EveryMoveOfASolutionCanBeMadeOneTickLate) {
  const std::vector<std::string> script = {
      "start 3", "begin", "go R2 .3 U  # a comment", "wait until calm", "bomb D", "drive 4 5", "face L", "status",
  };
  const std::vector<ScriptAction> a = FindActions(script);
  ASSERT_EQ(a.size(), 6u);
  EXPECT_EQ(a[0].line, 2);
  EXPECT_EQ(a[1].unit, 1);
  EXPECT_EQ(a[2].unit, 5);  // after the three ticks of standing still
  EXPECT_EQ(a[3].line, 4);
  EXPECT_EQ(a[5].line, 6);
  EXPECT_EQ(DelayedLine(script[2], 0), "wait 1\ngo R R . . . U");
  EXPECT_EQ(DelayedLine(script[2], 1), "go R\nwait 1\ngo R . . . U");
  EXPECT_EQ(DelayedLine(script[2], 5), "go R R . . .\nwait 1\ngo U");
  EXPECT_EQ(DelayedLine(script[4], 0), "wait 1\nbomb D");
}

TEST(LevelStats, PicturesAreValidPngFiles) {
  const uint8_t rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  std::string png;
  ASSERT_TRUE(EncodePng(rgb, 2, 2, &png));
  ASSERT_GT(png.size(), 8u + 25 + 12 + 12);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  // The pixels come back from the IDAT chunk, each row behind its filter byte.
  const size_t idat = png.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  const uint32_t len = (uint8_t(png[idat - 4]) << 24) | (uint8_t(png[idat - 3]) << 16) | (uint8_t(png[idat - 2]) << 8) |
                       uint8_t(png[idat - 1]);
  uint8_t raw[2 * 7] = {};
  uLongf rawLen = sizeof raw;
  ASSERT_EQ(uncompress(raw, &rawLen, reinterpret_cast<const Bytef*>(png.data() + idat + 4), len), Z_OK);
  ASSERT_EQ(rawLen, sizeof raw);
  EXPECT_EQ(raw[0], 0);
  EXPECT_EQ(raw[1], 255);
  EXPECT_EQ(raw[7], 0);
  EXPECT_EQ(raw[13], 9);
  EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

namespace {
// The pixels of a PNG that EncodePng wrote (one IDAT chunk, filter byte 0 on every row).
std::vector<uint8_t> PngPixels(const std::string& png, int32_t w, int32_t h) {
  const size_t idat = png.find("IDAT");
  if (idat == std::string::npos || idat < 4) return {};
  const uint32_t len = (uint8_t(png[idat - 4]) << 24) | (uint8_t(png[idat - 3]) << 16) | (uint8_t(png[idat - 2]) << 8) |
                       uint8_t(png[idat - 1]);
  std::vector<uint8_t> raw(static_cast<size_t>(h) * (3 * w + 1));
  uLongf rawLen = raw.size();
  if (uncompress(raw.data(), &rawLen, reinterpret_cast<const Bytef*>(png.data() + idat + 4), len) != Z_OK) return {};
  return raw;
}
}  // namespace

TEST(LevelStats, ALevelPictureShowsTheSkinnedWallsAndEarth) {
  // Walls, earth and stones are painted onto the sprite sheet by the level's
  // skin; a harness run that draws nothing must not leave them black.
  LevelText l = Level({"T..o", "", "..y"});
  std::string map;
  ASSERT_TRUE(WriteTempLevel(l, &map));
  const std::string png = testing::TempDir() + "level-picture.png";
  std::string error;
  ASSERT_TRUE(DrawLevelPicture(2, map, png, &error)) << error;
  std::remove(map.c_str());
  std::ifstream in(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<uint8_t> raw = PngPixels(bytes, 520, 520);
  ASSERT_EQ(raw.size(), 520u * (3 * 520 + 1));
  auto lit = [&](int32_t x, int32_t y) {
    const uint8_t* p = &raw[static_cast<size_t>(y) * (3 * 520 + 1) + 1 + 3 * x];
    return p[0] + p[1] + p[2] > 0;
  };
  EXPECT_TRUE(lit(10, 10));    // the hard-wall border
  EXPECT_TRUE(lit(250, 250));  // earth in the middle
  EXPECT_TRUE(lit(90, 30));    // the stone at (4, 1)
}
