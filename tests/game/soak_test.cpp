// Every level the program has, played by seeded random key presses for
// 20,000 decision ticks, with the board's invariants checked after every frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "platform/headless/headless.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "sim.h"
#include "support/test_support.h"

namespace {

// Returns the first broken rule as text and "" when all of them hold, so a test compares with ""
// and a failure names the cell. The cells are checked before the tank and the counts.
std::string CheckInvariants() {
  int zeros = 0;
  for (int x = 0; x < 26; ++x) {
    for (int y = 0; y < 26; ++y) {
      const int c = gBoard.GetCell(x, y);
      if (c > 18 || c == 14)
        return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds " + std::to_string(c);
      if (c == 7) return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds 7 after the writes";
      if (c == 0) {
        ++zeros;
        // With this rule a 0 that survives the loop can only be in the tank's own cell.
        if (x != gTank.cellX || y != gTank.cellY)
          return "code 0 at (" + std::to_string(x) + ", " + std::to_string(y) + ") away from the tank";
      }
    }
  }
  if (zeros > 0 && !gTank.alive) return "a lost tank still marks its cell";
  // Between two cells a 0 is allowed but not demanded, so the tank's cell is tested only once its
  // step is done.
  if (gTank.alive && gFrame.stepDone) {
    // Arrived: marked, unless a landing stone, bomb or explosion took the cell the same frame.
    const int c = gBoard.GetCell(gTank.cellX, gTank.cellY);
    if (c != 0 && c != 8 && c != 12 && !(c >= 15 && c <= 18))
      return "the arrived tank's cell holds " + std::to_string(c);
  }
  if (gYellowMutants.count != gYellowMutants.LiveCount()) return "yellow count differs from live slots";
  if (gPurpleMutants.count != gPurpleMutants.LiveCount()) return "purple count differs from live slots";
  if (gMushrooms.count != gMushrooms.LiveCount()) return "mushroom count differs from live slots";
  return "";
}

std::string Soak(int level, uint32_t seed, uint64_t ticks) {
  ResetSimWorld();
  return PlayRandomKeys(level, seed, ticks, CheckInvariants);
}

}  // namespace

TEST(Soak, EveryLevelKeepsItsInvariants) {
  int levels = 0;
  for (int level = 1; level <= 30; ++level) {
    if (!HasLevel(level)) continue;
    ++levels;
    // The seed follows from the level, 1001 for level 1 and 1030 for level 30, so a failing level
    // can be played again alone with the same seed.
    EXPECT_EQ(Soak(level, 1000u + level, 20000), "");
  }
  // Without this the test would pass with nothing played if HasLevel refused all 30.
  EXPECT_GE(levels, 1);
}

TEST(Soak, TheInvariantCheckCatchesABrokenBoard) {
  ResetSimWorld();
  EnterMenu();
  gApp.inGame = true;
  gGame.StartGame(1);
  EXPECT_EQ(CheckInvariants(), "");
  gBoard.SetCell(9, 9, 7);
  EXPECT_NE(CheckInvariants(), "");
  // This counts as broken only while the living tank stands somewhere other than (9, 9).
  gBoard.SetCell(9, 9, 0);
  EXPECT_NE(CheckInvariants(), "");
  // A 6 passes the cell rules, so the last failure comes from the count alone.
  gBoard.SetCell(9, 9, 6);
  gYellowMutants.count += 1;
  EXPECT_NE(CheckInvariants(), "");
}
