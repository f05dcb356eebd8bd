#include "support/test_support.h"

#include <sstream>

#include "app/globals.h"
#include "app/messages.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "sim.h"

SimResult RunSim(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = RunSimScript(in, out, err, ".");
  return SimResult{status, out.str(), err.str()};
}

std::string BoardScript(int level, int fill, const std::vector<Cell>& cells) {
  int grid[26][26];
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x) grid[y][x] = (x == 0 || y == 0 || x == 25 || y == 25) ? 3 : fill;
  for (const Cell& c : cells) grid[c.y][c.x] = c.code;
  std::string s = "board " + std::to_string(level) + "\n";
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 26; ++x) s += (x ? " " : "") + std::to_string(grid[y][x]);
    s += "\n";
  }
  return s + "end\n";
}

int MenuClicks() {
  static headless::SoundRequest requests[256];
  const size_t n = headless::TakeSoundRequests(requests, 256);
  int clicks = 0;
  for (size_t i = 0; i < n; ++i) clicks += requests[i].event == SoundMenuClick ? 1 : 0;
  return clicks;
}

bool HasLevel(int level) {
  const std::string name = "IDR_MAP" + std::to_string(level);
  platform::Bytes bytes;
  return platform::FindResource("MAP", name.c_str(), &bytes);
}

std::string PlayRandomKeys(int level, uint32_t seed, uint64_t ticks, std::string (*check)()) {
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
    MeasureFrameTime();
    RunWorld();
    headless::DiscardSoundRequests();
    const std::string broken = check();
    if (!broken.empty())
      return "level " + std::to_string(level) + " frame " + std::to_string(frame) + " tick " +
             std::to_string(gFrame.decisionTicks) + ": " + broken;
  }
  return "";
}

std::string Sound(SoundEvent event, int x, int y) {
  return SoundPrefix(event) + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string SoundPrefix(SoundEvent event) { return "sound " + std::to_string(static_cast<int>(event)) + " "; }
