// Packs of players' levels: what a pack folder must hold, how one bad file
// refuses all of it, and a pack played in the harness.
#include "board/level_pack.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "settings/settings.h"
#include "sim.h"
#include "support/test_support.h"

namespace {

// Builds pack folders on disk and tries them at three levels: ReadLevelPack alone, UseLevelPack
// with the skin, progress name and last level that follow from it, and a RunSim script that plays
// a pack through. Source draws the level files, and LinesOf and Field pick values out of the
// script's output. A pack taken into use is global state that lasts until DropLevelPack, so the
// fixture drops it after every test.
std::vector<std::string> LinesOf(const std::string& out, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

// The blank before the key keeps "level" from matching the end of a longer name. For " limit=133"
// the search stops at the blank, and key.size() + 2 skips blank, name and equals sign, so stoi
// starts at 133. A missing key gives -99999.
int Field(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=");
  return at == std::string::npos ? -99999 : std::stoi(line.substr(at + key.size() + 2));
}

// A level source: hard-wall border, earth inside, then the given rows' cells.
// The default holds a purple mutant boxed in under a stone that falls on it
// in the first step, so the level is won at once.
std::string Source(
    int number, int time,
    const std::vector<std::pair<std::pair<int, int>, char>>& cells = {
        {{2, 2}, 'T'}, {{10, 3}, 'o'}, {{10, 4}, '_'}, {{10, 5}, 'p'}, {{9, 5}, '#'}, {{11, 5}, '#'}, {{10, 6}, '#'}}) {
  // The 27th char of each row holds the NUL that lets the row be turned into a std::string below.
  char rows[26][27];
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 26; ++x) rows[y][x] = (x == 0 || y == 0 || x == 25 || y == 25) ? '#' : '.';
    rows[y][26] = '\0';
  }
  // Cells are given as (x, y) but stored as rows[y][x]. They are drawn after the border, which
  // lets a case knock a hole in it, as {0, 9} does.
  for (const auto& c : cells) rows[c.first.second][c.first.first] = c.second;
  std::string s = "; a test level\nlevel " + std::to_string(number) + "\ntime " + std::to_string(time) + "\n";
  for (auto& row : rows) s += std::string(row) + "\n";
  return s;
}

// Gives each test an empty folder of its own and a fresh world.
class LevelPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/gravelorn-pack-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    dir_ = dir;
    ResetSimWorld();
  }
  void TearDown() override {
    DropLevelPack();
    std::system(("rm -rf " + dir_).c_str());
  }
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before anything reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }
  std::string dir_;
};

TEST_F(LevelPackTest, WhatAPackMustHold) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    const char* says;  // nullptr: accepted
    size_t levels;
  } cases[] = {
      {"two levels", {{"level01.txt", Source(1, 900)}, {"level02.txt", Source(2, 900)}}, nullptr, 2},
      {"other files do not count", {{"level01.txt", Source(1, 900)}, {"notes.txt", "hello"}}, nullptr, 1},
      {"an empty folder", {}, "no level01.txt", 0},
      {"a gap",
       {{"level01.txt", Source(1, 900)}, {"level03.txt", Source(3, 900)}},
       "level03.txt: level02.txt is missing before it",
       0},
      {"a file that is not a level",
       {{"level01.txt", Source(1, 900)}, {"level02.txt", "level 2\ntime 5\n###\n"}},
       "level02.txt: line 3: row 0 has 3 cells, not 26",
       0},
      {"a hole in the border",
       {{"level01.txt", Source(1, 900, {{{2, 2}, 'T'}, {{0, 9}, '.'}})}},
       "level01.txt: cell (0, 9) of the border is earth, not hard wall",
       0},
      {"no tank", {{"level01.txt", Source(1, 900, {{{4, 4}, 'y'}})}}, "level01.txt: the level has 0 tanks, not 1", 0},
  };
  for (const auto& c : cases) {
    // The folder is shared by all cases; without this a level02.txt from the first case would
    // still be there in the next ones.
    std::system(("rm -rf " + dir_ + "/*").c_str());
    for (const auto& f : c.files) Write(f.first, f.second);
    std::vector<LevelText> levels;
    std::string error;
    const bool ok = ReadLevelPack(dir_, &levels, &error);
    EXPECT_EQ(ok, c.says == nullptr) << c.what << ": " << error;
    // A refused pack leaves the list empty, even where level01.txt was good and only a later file
    // was bad.
    EXPECT_EQ(levels.size(), c.levels) << c.what;
    if (c.says) {
      EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
      EXPECT_FALSE(UseLevelPack(dir_, &error)) << c.what;
      EXPECT_EQ(PackLevelCount(), 0) << c.what << ": nothing half-loaded";
    }
  }
}

TEST_F(LevelPackTest, FoldersPipesAndTooManyLevelsAreRefused) {
  Write("level01.txt", Source(1, 900));
  ::mkdir((dir_ + "/level02.txt").c_str(), 0755);
  std::vector<LevelText> levels;
  std::string error;
  EXPECT_FALSE(ReadLevelPack(dir_, &levels, &error));
  EXPECT_NE(error.find("level02.txt: not a level source"), std::string::npos) << error;
  ::rmdir((dir_ + "/level02.txt").c_str());
  // Opening a pipe for reading waits until somebody writes to it, so the reader has to look at the
  // kind of file before it opens it. A hang here would mean that this check is gone.
  ASSERT_EQ(::mkfifo((dir_ + "/level02.txt").c_str(), 0644), 0);
  EXPECT_FALSE(ReadLevelPack(dir_, &levels, &error)) << "a pipe is refused without blocking";
  ::unlink((dir_ + "/level02.txt").c_str());
  // 31 files, one above the limit. The pipe must be gone by now, or writing level02.txt would open
  // it and wait for a reader.
  for (int n = 1; n <= 31; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", n);
    Write(name, Source(n, 900));
  }
  EXPECT_FALSE(ReadLevelPack(dir_, &levels, &error));
  EXPECT_NE(error.find("at most 30"), std::string::npos) << error;
  EXPECT_FALSE(ReadLevelPack(dir_ + "/level01.txt", &levels, &error)) << "a file is not a pack";
}

TEST_F(LevelPackTest, APackOfOneLevelPlaysToItsEnd) {
  Write("level01.txt", Source(1, 100));
  // The script shows the game before and after play, which gives the two "game " lines compared
  // below.
  const SimResult r = RunSim("levels " + dir_ +
                             "\nstart 1\nshow game\nframe 20 26\ntap SPACE\nframe 20\nstep\n"
                             "frame 20 30\ntap RIGHT\nframe 20\nshow game\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> games = LinesOf(r.out, "game ");
  ASSERT_EQ(games.size(), 2u) << r.out;
  // The file says 100 and the game shows 133, so a pack's time is converted on loading and not
  // copied as it stands.
  EXPECT_EQ(Field(games[0], "limit"), 133) << "the file's own time, in the table's units";
  // Level 1 of a pack is as drawn: none of the game's own level-1 mend.
  EXPECT_EQ(Field(games[1], "won"), 1);
  EXPECT_EQ(Field(games[1], "banner"), 8) << "after the pack's last level the game is complete";
  // The level number moves on even though the pack has no second level; the banner is what marks
  // the end.
  EXPECT_EQ(Field(games[1], "level"), 2);
}

// What counts is the number written inside the file, not its place in the pack. Skins repeat every
// five levels: level01.txt says 4, giving (4 - 1) % 5 = 3, and level02.txt says 30, giving 29 % 5
// = 4.
TEST_F(LevelPackTest, ALevelPlaysInTheSkinOfItsNumber) {
  Write("level01.txt", Source(4, 900));
  Write("level02.txt", Source(30, 900));
  std::string error;
  ASSERT_TRUE(UseLevelPack(dir_, &error)) << error;
  EXPECT_EQ(PackLevelSkin(1), 3);
  EXPECT_EQ(PackLevelSkin(2), 4);
}

// The value name is "clev." plus the folder's name in a form fit for a setting: letters in lower
// case, digits and hyphens kept, anything else an underscore. A folder pack-Ab1 would give
// clev.pack-ab1.
TEST_F(LevelPackTest, EachPackKeepsItsOwnProgress) {
  for (int n = 1; n <= 3; ++n) Write("level0" + std::to_string(n) + ".txt", Source(n, 900));
  std::string error;
  EXPECT_EQ(ProgressValueName(), "clev");
  ASSERT_TRUE(UseLevelPack(dir_, &error)) << error;
  const std::string name = dir_.substr(dir_.find_last_of('/') + 1);
  EXPECT_EQ(PackName(), name);
  std::string expected = "clev.";
  for (char c : name) expected += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? std::tolower(c) : '_';
  EXPECT_EQ(ProgressValueName(), expected);
  // The menu's start level goes no further than the pack.
  gGame.levelReached = 29;
  // With 29 levels reached, progress would let the start level climb to 11 in ten steps, so
  // stopping at 3 can only come from the size of the pack.
  gMenu.startLevel = 1;
  for (int i = 0; i < 10; ++i) gMenu.LevelUp();
  EXPECT_EQ(gMenu.startLevel, 3);
  EXPECT_EQ(LastLevel(), 3);
  DropLevelPack();
  EXPECT_EQ(LastLevel(), 30);
}

TEST_F(LevelPackTest, ANameIsLookedUpInThePlayersDataFolder) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the setenv below may overwrite the text that old points to.
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  EXPECT_EQ(PackFolderFor("caves"), dir_ + "/gravelorn/levels/caves");
  EXPECT_EQ(PackFolderFor("./caves"), "./caves");
  EXPECT_EQ(PackFolderFor(dir_), dir_) << "an existing folder is taken as it is";
  // An unset variable and an empty one are different things, so the old state is restored exactly
  // for the tests that follow.
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
