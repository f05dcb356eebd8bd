// Whole frames from the headless layer, compared by checksum with frames
// that were looked at and found right: the menu, and a level at 1024x768
// with the frame counter. The sheets and the board are synthetic, so new art
// or levels do not move these; a change in drawing does. When a checksum
// differs, the frame is written beside the test for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/globals.h"
#include "game/random.h"
#include "gfx/screenshot.h"
#include "gfx/sheet_layout.h"
#include "gfx/synthetic_sheets.h"
#include "platform/messages.h"
#include "sim.h"

namespace {

uint64_t FrontPageChecksum() {
  const int32_t w = platform::SurfaceWidth(gDisplay.frontPage), h = platform::SurfaceHeight(gDisplay.frontPage);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  if (!platform::ReadSurfaceRgb(gDisplay.frontPage, rgb.data(), rgb.size())) return 0;
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (uint8_t b : rgb) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

void Frames(int count) {
  for (int i = 0; i < count; ++i) {
    headless::AdvanceTick(20);
    RunFrame();
  }
}

void Tap(int32_t code) {
  MainWindowProc(Message{MessageKind::KeyDown, code});
  MainWindowProc(Message{MessageKind::KeyUp, code});
}

void Start(uint32_t seed) {
  ResetSimWorld();
  synthetic::InstallSheets();
  synthetic::InstallBoards();
  SeedRandom(seed);
  platform::CreateTextFont(48);
}

uint64_t MenuScene(int32_t pointerX, int32_t pointerY) {
  Start(7);
  EnterMenu();
  headless::SetPointer(pointerX, pointerY);
  Frames(40);
  return FrontPageChecksum();
}

uint64_t PlayScene(int32_t key) {
  Start(7);
  gMenu.gameResolution = 2;
  EnterMenu();
  Frames(3);
  gControls.startRequest = true;  // START, as a click on it gives
  Frames(1);
  Frames(30);  // the level number floats for 600 ms
  Tap(VkF9);   // the frame counter on; the key also starts play
  MainWindowProc(Message{MessageKind::KeyDown, key});
  Frames(40);
  MainWindowProc(Message{MessageKind::KeyUp, key});
  Frames(2);
  return FrontPageChecksum();
}

std::vector<uint8_t> FrontPage() {
  const int32_t w = platform::SurfaceWidth(gDisplay.frontPage), h = platform::SurfaceHeight(gDisplay.frontPage);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  if (!platform::ReadSurfaceRgb(gDisplay.frontPage, rgb.data(), rgb.size())) rgb.clear();
  return rgb;
}

// The menu of MenuScene(600, 250) with a best run's time for some levels.
std::vector<uint8_t> MenuWithBest(int32_t level, int32_t time) {
  Start(7);
  EnterMenu();
  gMenu.hasBest[level] = true;
  gMenu.bestTime[level] = time;
  headless::SetPointer(600, 250);
  Frames(40);
  return FrontPage();
}

void Check(uint64_t got, uint64_t expected, const char* name) {
  if (got == expected) return;
  const std::string path = std::string("golden-") + name + ".bmp";
  SaveScreenshot(path);
  ADD_FAILURE() << name << ": got checksum 0x" << std::hex << got << ", expected 0x" << expected << "; the frame is in "
                << path;
}

TEST(GoldenFrames, MenuWithThePointerOverStart) { Check(MenuScene(600, 250), 0xa2a26bc89c103824ull, "menu"); }

TEST(GoldenFrames, LevelAt1024x768WithTheFrameCounter) {
  const uint64_t got = PlayScene(VkRight);
  EXPECT_EQ(gApp.screenWidth, 1024);
  EXPECT_TRUE(gControls.fpsShown);
  Check(got, 0xb74815b06756903full, "play");  // the number patches now reach the screen's edge
}

// The start level's best time in the menu's digits right of its arrows;
// not one pixel elsewhere moves, and a level without a best shows nothing.
TEST(GoldenFrames, TheBestTimeStandsBesideTheStartLevelAlone) {
  const std::vector<uint8_t> none = MenuWithBest(2, 457);  // the start level is 1
  EXPECT_EQ(FrontPageChecksum(), 0xa2a26bc89c103824ull);
  const std::vector<uint8_t> best = MenuWithBest(1, 457);
  ASSERT_EQ(best.size(), none.size());
  ASSERT_FALSE(best.empty());
  const int32_t w = gApp.screenWidth;
  const int32_t digits[] = {4, 5, 7};
  int32_t right = kBestTimeX;
  int32_t edges[4];
  for (int i = 0; i < 3; ++i) {
    edges[i] = right;
    right += kMenuDigitEdges[digits[i] + 1] - kMenuDigitEdges[digits[i]];
  }
  edges[3] = right;
  int32_t changedIn[3] = {};
  for (size_t i = 0; i < best.size(); i += 3) {
    if (best[i] == none[i] && best[i + 1] == none[i + 1] && best[i + 2] == none[i + 2]) continue;
    const int32_t x = static_cast<int32_t>(i / 3) % w, y = static_cast<int32_t>(i / 3) / w;
    ASSERT_TRUE(x >= kBestTimeX && x < right && y >= kBestTimeY && y < kBestTimeY + 30) << x << "," << y;
    for (int d = 0; d < 3; ++d)
      if (x >= edges[d] && x < edges[d + 1]) changedIn[d] += 1;
  }
  for (int d = 0; d < 3; ++d) EXPECT_GT(changedIn[d], 20) << "digit " << d;
}

TEST(GoldenFrames, TheChecksumSeesASmallChange) {
  // Another key, or the pointer somewhere else, and the frame is another.
  EXPECT_NE(PlayScene(VkDown), PlayScene(VkRight));
  EXPECT_NE(MenuScene(600, 350), MenuScene(600, 250));
  EXPECT_EQ(MenuScene(600, 250), MenuScene(600, 250));
}

}  // namespace
