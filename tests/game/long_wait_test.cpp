// A game left alone for weeks (a level running out its clock, a message
// waiting for a key) keeps counting without overflowing: its counters stop at
// their largest value.
#include <gtest/gtest.h>

#include <limits>

#include "app/globals.h"
#include "game/saturating.h"
#include "support/test_support.h"

namespace {

constexpr int32_t kMost = std::numeric_limits<int32_t>::max();

TEST(LongWaits, TheLevelClockAndTheBannerStopAtTheirLargestValue) {
  // About 25 days into a level: the next frames would pass the largest 32-bit count.
  const SimResult r =
      RunSim(BoardScript(2, 5, {{2, 2, 0}, {20, 20, 2}}) + "start 2\nframe 20 26\ntap SPACE\nframe 20\n");
  ASSERT_EQ(r.status, 0) << r.err;
  gGame.elapsedMs = kMost - 100;
  for (int i = 0; i < 3; ++i) gGame.TickLevelClock(90);
  EXPECT_EQ(gGame.elapsedMs, kMost);
  EXPECT_EQ(gGame.timeLeft, gBoard.timeLimit - kMost / 100);
  gBanner.ShowBanner(BannerOutOfTime);
  gBanner.shownMs = kMost - 50;
  gBanner.waveMs = kMost - 50;
  for (int i = 0; i < 3; ++i) gBanner.UpdateBanner(90);
  EXPECT_EQ(gBanner.shownMs, kMost);
  EXPECT_EQ(gBanner.waveMs, kMost);
}

TEST(LongWaits, SaturatingAddStopsAtBothEnds) {
  const struct {
    int32_t a, b, sum;
  } cases[] = {{1, 2, 3},
               {kMost - 90, 90, kMost},
               {kMost - 89, 90, kMost},
               {kMost, kMost, kMost},
               {-kMost - 1, -1, -kMost - 1},
               {-5, 3, -2},
               {kMost, -1, kMost - 1}};
  for (const auto& c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
