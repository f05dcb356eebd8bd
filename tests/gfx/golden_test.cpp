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

TEST(GoldenFrames, TheChecksumSeesASmallChange) {
  // Another key, or the pointer somewhere else, and the frame is another.
  EXPECT_NE(PlayScene(VkDown), PlayScene(VkRight));
  EXPECT_NE(MenuScene(600, 350), MenuScene(600, 250));
  EXPECT_EQ(MenuScene(600, 250), MenuScene(600, 250));
}

}  // namespace
