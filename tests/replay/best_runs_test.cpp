// The table of best runs on its own: the rule that picks the best, the table
// read back as a restarted game reads it, packs kept apart, and damage met
// with a line on standard error and no crash.
#include "replay/best_runs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/globals.h"
#include "board/level_pack.h"
#include "sim.h"

namespace fs = std::filesystem;

namespace {

TEST(BestRunRule, FewerTicksWinThenMoreTimeLeftAndNoTieReplaces) {
  BestRun best;
  best.level = 3;
  best.ticks = 100;
  best.left = 50;
  struct Case {
    uint32_t ticks;
    int32_t left;
    bool better;
  } cases[] = {
      {99, 0, true},      // fewer ticks, however little time is left
      {101, 999, false},  // more ticks, however much time is left
      {100, 51, true},    // as many ticks, more time left
      {100, 50, false},   // just as good: the old one stays
      {100, 49, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsBetterRun(c.ticks, c.left, best), c.better) << c.ticks << " " << c.left;
  EXPECT_TRUE(IsBetterRun(5000, 0, BestRun{}));  // the first win is the best so far
}

class BestRunTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSimWorld();
    data_ = fs::path(::testing::TempDir()) / ("gravelorn-best-" + std::to_string(::getpid()));
    fs::remove_all(data_);
    fs::create_directories(data_ / "replays");
  }
  void TearDown() override {
    DropLevelPack();
    fs::remove_all(data_);
  }
  // A won recording in the replays folder, as the recorder leaves it.
  std::string Recording(int number, int level) {
    char name[64];
    std::snprintf(name, sizeof name, "%06d-level%02d-won.gravelorn-replay", number, level);
    std::ofstream(data_ / "replays" / name) << "# a win\n";
    return name;
  }
  BestRun Run(int level, uint32_t ticks, int32_t left, const std::string& file) const {
    BestRun r;
    r.level = level;
    r.ticks = ticks;
    r.left = left;
    r.taken = 1000 - left;
    std::snprintf(r.file, sizeof r.file, "%s", file.c_str());
    std::snprintf(r.digest, sizeof r.digest, "%s", PackLevelCount() > 0 ? PackLevelDigest(level) : "-");
    return r;
  }
  void Load() { LoadBestRuns(data_.c_str()); }
  bool Offer(const BestRun& run) { return OfferBestRun(run, released_); }
  char released_[sizeof BestRun::file] = {};
  std::string Records() {
    ::testing::internal::CaptureStdout();
    PrintBestRuns(stdout, "R");
    return ::testing::internal::GetCapturedStdout();
  }
  fs::path data_;
};

// Each offer follows the rule, the old best's recording goes only when a new
// one took its place, and a restart reads back what was decided.
TEST_F(BestRunTable, TheBestOfSeveralWinsSurvivesARestart) {
  Load();
  EXPECT_EQ(BestRunOf(4), nullptr);
  struct Win {
    uint32_t ticks;
    int32_t left;
    bool kept;
  } wins[] = {{300, 100, true}, {320, 400, false}, {250, 20, true}, {250, 20, false}, {250, 30, true}};
  std::string best;
  int number = 1;
  for (const Win& o : wins) {
    const std::string file = Recording(number++, 4);
    EXPECT_EQ(Offer(Run(4, o.ticks, o.left, file)), o.kept) << o.ticks << " " << o.left;
    EXPECT_STREQ(released_, "");  // a worse run of the same bytes is gone, not handed back
    if (o.kept) {
      if (!best.empty()) {
        EXPECT_FALSE(fs::exists(data_ / "replays" / best)) << best;
      }
      best = file;
    }
    EXPECT_TRUE(fs::exists(data_ / "replays" / best));
    ResetSimWorld();  // a restart: nothing but the files is left
    EXPECT_FALSE(gMenu.hasBest[4]);
    Load();
    const BestRun* r = BestRunOf(4);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->file, best);
    EXPECT_TRUE(gMenu.hasBest[4]);
    EXPECT_EQ(gMenu.bestTime[4], r->taken);
    EXPECT_TRUE(IsBestRunFile(best.c_str()));
  }
  EXPECT_EQ(BestRunOf(4)->ticks, 250u);
  EXPECT_EQ(BestRunOf(4)->left, 30);
  EXPECT_EQ(Records(), "level 04: 250 ticks, 97.0 s taken, 3.0 s left, R/000005-level04-won.gravelorn-replay\n");
}

// The game's own level 1 and a pack's level 1 are two levels; a pack's run
// counts only while the level has the bytes it was won on.
TEST_F(BestRunTable, PacksNeverMixAndAChangedLevelLosesItsBest) {
  const fs::path pack = data_ / "my pack";
  fs::create_directories(pack);
  std::ifstream in(fs::path(GRAVELORN_SOURCE_DIR) / "resources/levels/level01.txt");
  std::stringstream source;
  source << in.rdbuf();
  std::ofstream(pack / "level01.txt") << source.str();
  Load();
  ASSERT_TRUE(Offer(Run(1, 500, 10, Recording(1, 1))));
  std::string error;
  ASSERT_TRUE(UseLevelPack(pack.string(), &error)) << error;
  Load();
  EXPECT_EQ(BestRunOf(1), nullptr);
  EXPECT_EQ(Records(), "");
  ASSERT_TRUE(Offer(Run(1, 900, 10, Recording(2, 1))));  // more ticks, but of another level
  EXPECT_TRUE(fs::exists(data_ / "replays" / "000001-level01-won.gravelorn-replay"));
  DropLevelPack();
  Load();
  ASSERT_NE(BestRunOf(1), nullptr);
  EXPECT_EQ(BestRunOf(1)->ticks, 500u);
  EXPECT_TRUE(IsBestRunFile("000002-level01-won.gravelorn-replay"));  // the pack's, kept too

  // One byte of the level changed: no best until the new bytes are won.
  std::ofstream(pack / "level01.txt") << source.str() << "\n";
  ASSERT_TRUE(UseLevelPack(pack.string(), &error)) << error;
  Load();
  EXPECT_EQ(BestRunOf(1), nullptr);
  EXPECT_FALSE(gMenu.hasBest[1]);
  ASSERT_TRUE(Offer(Run(1, 2000, 0, Recording(3, 1))));
  // The win of the bytes before stays, among the last hundred now.
  EXPECT_TRUE(fs::exists(data_ / "replays" / "000002-level01-won.gravelorn-replay"));
  EXPECT_STREQ(released_, "000002-level01-won.gravelorn-replay");
  EXPECT_FALSE(IsBestRunFile("000002-level01-won.gravelorn-replay"));
  EXPECT_EQ(BestRunOf(1)->ticks, 2000u);
  const std::string table = [&] {
    std::ifstream t(data_ / "best-runs");
    std::stringstream s;
    s << t.rdbuf();
    return s.str();
  }();
  EXPECT_NE(table.find("\n* 1 500 10 990 000001-level01-won.gravelorn-replay -\n"), std::string::npos) << table;
  EXPECT_NE(table.find("\n=my%20pack 1 2000 0 1000 000003-level01-won.gravelorn-replay " +
                       std::string(PackLevelDigest(1)) + "\n"),
            std::string::npos)
      << table;
}

// Damaged lines, a recording that is gone, a folder where the table should
// be: each said on standard error, the rest read, nothing removed that the
// table did not itself name.
TEST_F(BestRunTable, ADamagedTableOrAMissingRecordingIsLeftOut) {
  const std::string kept = Recording(7, 2);
  std::ofstream(data_ / "victim") << "not a recording";
  std::ofstream(data_ / "best-runs") << "# a comment\n"
                                     << "* 2 40 300 700 " << kept << " -\n"
                                     << "* 3 40 300 700 000009-level03-won.gravelorn-replay -\n"  // gone
                                     << "* 5 40 300 700 ../victim -\n"
                                     << "* 99 40 300 700 " << kept << " -\n"
                                     << "* 6 forty 300 700 " << kept << " -\n"
                                     << std::string(5000, 'x') << "\n"
                                     << "\x01\x02 garbage\n"
                                     << "* 7 40 300";  // cut short
  ::testing::internal::CaptureStderr();
  Load();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the recording of level 3 is gone"), std::string::npos) << err;
  EXPECT_NE(err.find("6 damaged lines"), std::string::npos) << err;
  ASSERT_NE(BestRunOf(2), nullptr);
  for (int level : {3, 5, 6, 7}) EXPECT_EQ(BestRunOf(level), nullptr) << level;
  // The next best is written over the damage, and names only what it read.
  ASSERT_TRUE(Offer(Run(2, 30, 0, Recording(8, 2))));
  EXPECT_TRUE(fs::exists(data_ / "victim"));
  EXPECT_FALSE(fs::exists(data_ / "replays" / kept));
  ::testing::internal::CaptureStderr();
  Load();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(BestRunOf(2)->ticks, 30u);

  fs::remove(data_ / "best-runs");
  fs::create_directories(data_ / "best-runs");
  ::testing::internal::CaptureStderr();
  Load();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("best runs:"), std::string::npos);
  EXPECT_EQ(BestRunOf(2), nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Offer(Run(2, 10, 0, Recording(9, 2))));  // cannot be written: said once
  EXPECT_FALSE(Offer(Run(2, 5, 0, Recording(10, 2))));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
