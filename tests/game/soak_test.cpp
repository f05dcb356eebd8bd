// Every level the program has, played by seeded random key presses for
// 20,000 decision ticks, with the board's invariants checked after every frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "app/messages.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "sim.h"

namespace {

// Our own small generator, so the key presses do not disturb the game's.
struct Keys {
  uint32_t state;
  uint32_t Next(uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  }
};

std::string CheckInvariants() {
  int zeros = 0;
  for (int x = 0; x < 26; ++x) {
    for (int y = 0; y < 26; ++y) {
      const int c = gBoard.GetCell(x, y);
      if (c > 18 || c == 14) return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds " + std::to_string(c);
      if (c == 7) return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds 7 after the writes";
      if (c == 0) {
        ++zeros;
        if (x != gTank.cellX || y != gTank.cellY)
          return "code 0 at (" + std::to_string(x) + ", " + std::to_string(y) + ") away from the tank";
      }
    }
  }
  if (zeros > 0 && !gTank.alive) return "a lost tank still marks its cell";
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
  Keys keys{seed};
  static const int32_t kPlayKeys[] = {VkLeft, VkUp, VkRight, VkDown, VkSpace, VkShift, VkLeft, VkDown, VkRight};
  EnterMenu();
  gApp.inGame = true;
  gGame.StartGame(level);
  const uint64_t target = gFrame.decisionTicks + ticks;
  static const uint32_t kFrameMs[] = {5, 16, 20, 20, 33, 95};
  for (uint64_t frame = 0; gFrame.decisionTicks < target; ++frame) {
    if (frame > ticks * 200) return "the world stopped making decision ticks";
    const uint32_t roll = keys.Next(100);
    if (roll < 25) {
      MainWindowProc(Message{MessageKind::KeyDown, kPlayKeys[keys.Next(9)]});
    } else if (roll < 55) {
      MainWindowProc(Message{MessageKind::KeyUp, kPlayKeys[keys.Next(9)]});
    } else if (roll == 99 && keys.Next(20) == 0) {
      MainWindowProc(Message{MessageKind::KeyDown, 'T'});
      MainWindowProc(Message{MessageKind::KeyUp, 'T'});
    } else if (roll == 98 && keys.Next(10) == 0) {
      MainWindowProc(Message{MessageKind::KeyDown, VkPause});
    }
    if (!gApp.inGame || (gGame.levelWon && gBanner.shownMs > 2000)) {
      gApp.inGame = true;  // game over or won: play the same level again
      gGame.StartGame(level);
    }
    headless::AdvanceTick(kFrameMs[keys.Next(6)]);
    // The game frame without its drawing: the rules are what is soaked here.
    MeasureFrameTime();
    RunWorld();
    headless::DiscardSoundRequests();
    const std::string broken = CheckInvariants();
    if (!broken.empty())
      return "level " + std::to_string(level) + " frame " + std::to_string(frame) + " tick " +
             std::to_string(gFrame.decisionTicks) + ": " + broken;
  }
  return "";
}

}  // namespace

TEST(Soak, EveryLevelKeepsItsInvariants) {
  int levels = 0;
  for (int level = 1; level <= 30; ++level) {
    char name[16];
    std::snprintf(name, sizeof name, "IDR_MAP%d", level);
    platform::Bytes bytes;
    if (!platform::FindResource("MAP", name, &bytes)) continue;
    ++levels;
    EXPECT_EQ(Soak(level, 1000u + level, 20000), "");
  }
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
  gBoard.SetCell(9, 9, 0);
  EXPECT_NE(CheckInvariants(), "");
  gBoard.SetCell(9, 9, 6);
  gYellowMutants.count += 1;
  EXPECT_NE(CheckInvariants(), "");
}
