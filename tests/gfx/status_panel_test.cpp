// The status panel: what it shows for the values it reads, and where, in
// each of its three layouts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/globals.h"
#include "gfx/draw.h"
#include "gfx/synthetic_sheets.h"
#include "sim.h"

namespace {

// Fuel is held in tenths and any remainder rounds up, so 1 already shows 1 and 985 shows 99. From
// 991 rounding up would give 100, which is held at 99.
TEST(StatusPanel, ShownFuelIsTenthsRoundedUpBelowOneHundred) {
  const struct {
    int32_t fuel, shown;
  } cases[] = {{0, 0}, {1, 1}, {10, 1}, {11, 2}, {500, 50}, {985, 99}, {990, 99}, {991, 99}, {999, 99}};
  for (const auto& c : cases) EXPECT_EQ(StatusPanel::ShownFuel(c.fuel), c.shown) << "fuel " << c.fuel;
}

// Both ends are clamped rather than wrapped: -1 shows 0 and 10000 shows 9999.
TEST(StatusPanel, ShownTimeIsHeldWithinFourDigits) {
  const struct {
    int32_t time, shown;
  } cases[] = {{-1, 0}, {-500, 0}, {0, 0}, {7, 7}, {2394, 2394}, {9999, 9999}, {10000, 9999}};
  for (const auto& c : cases) EXPECT_EQ(StatusPanel::ShownTime(c.time), c.shown) << "time " << c.time;
}

// Every number the panel drew, by its position: "x,y" -> digits.
std::map<std::string, std::string> NumbersDrawn() {
  std::map<std::string, std::string> numbers;
  std::string digits;
  int32_t startX = 0, startY = 0;
  // The log is read in drawing order, since a number exists there only as a run of separate digit
  // copies followed by a blank patch.
  for (size_t i = 0; i < headless::BlitLogSize(); ++i) {
    const headless::BlitRecord& b = headless::BlitLogEntry(i);
    if (b.src != gDisplay.sheets[SheetOther]) continue;
    if (b.source.top == 0) {  // a small digit
      // The first digit of a run fixes the key, so a number is known by its left end however many
      // digits follow.
      if (digits.empty()) startX = b.x, startY = b.y;
      // The digit's value is recovered from the left edge of its source picture, matched against
      // the edge table.
      for (int32_t d = 0; d < 10; ++d)
        if (b.source.left == kSmallDigitEdges[d]) digits += static_cast<char>('0' + d);
    } else if (b.source.top == kPanelBlank.top && b.source.left == kPanelBlank.left && !digits.empty()) {
      // The blank patch closes the run. Digits with no patch after them are never recorded, and a
      // later number at the same position replaces the earlier one.
      numbers[std::to_string(startX) + "," + std::to_string(startY)] = digits;
      digits.clear();
    }
  }
  return numbers;
}

TEST(StatusPanel, DrawsEachNumberInItsPlaceInEveryLayout) {
  struct Layout {
    int32_t resolution, panelX;
    int32_t fuelY, livesY, bombsY, timeY, yellowY, purpleY;
    int32_t clockY;
  } layouts[] = {
      {0, 520, 294, 154, 224, 96, 354, 418, 40},
      {1, 680, 360, 196, 278, 126, 432, 508, 70},
      {2, 904, 440, 270, 358, 211, 512, 588, 150},
  };
  for (const Layout& l : layouts) {
    ResetSimWorld();
    synthetic::InstallSheets();
    gMenu.gameResolution = l.resolution;
    SetResolution(l.resolution);
    gGame.SetGameLayout();
    // 985 tenths exercises the rounding as well, and is expected as 99.
    gTank.fuel = 985;
    gGame.lives = 5;
    gTank.bombs = 123;
    gGame.timeLeft = 7;
    gYellowMutants.count = 12;
    gPurpleMutants.count = 3;
    headless::StartBlitLog();
    gStatusPanel.Draw();
    headless::StopBlitLog();
    auto at = [&](int32_t dx, int32_t y) { return std::to_string(l.panelX + dx) + "," + std::to_string(y); };
    // Leading zeros count: lives 5 must read 05 and time 7 must read 0007, while bombs 123 takes
    // three digits. In the first layout fuel is looked for at 588,294, which is 520 + 68 across.
    const std::map<std::string, std::string> expected = {
        {at(68, l.fuelY), "99"},   {at(68, l.livesY), "05"},  {at(68, l.bombsY), "123"},
        {at(20, l.timeY), "0007"}, {at(68, l.yellowY), "12"}, {at(68, l.purpleY), "03"},
    };
    // Comparing whole maps makes a missing, misplaced or extra number fail alike.
    EXPECT_EQ(NumbersDrawn(), expected) << "resolution " << l.resolution;
    // The first picture is the clock, opaque, at its place.
    const headless::BlitRecord& first = headless::BlitLogEntry(0);
    EXPECT_EQ(first.source.left, kPanelClock.left);
    EXPECT_EQ(first.source.top, kPanelClock.top);
    EXPECT_EQ(first.x, l.panelX + 35);
    EXPECT_EQ(first.y, l.clockY);
    EXPECT_FALSE(first.keyed);
  }
}

TEST(StatusPanel, AnyOtherResolutionIndexTakesTheLargestLayout) {
  ResetSimWorld();
  synthetic::InstallSheets();
  SetResolution(2);
  gGame.SetGameLayout();
  // Set only after the screen and game layout are in place for resolution 2, so the odd index
  // reaches nothing but the drawing.
  gMenu.gameResolution = 7;
  headless::StartBlitLog();
  gStatusPanel.Draw();
  headless::StopBlitLog();
  // 150 is the clock's height in the layout for resolution 2.
  EXPECT_EQ(headless::BlitLogEntry(0).y, 150);
}

}  // namespace

namespace {

struct PanelValues {
  int32_t time, bombs, fuel;
};

// The panel column of the back page after drawing each set of values in turn
// on a freshly prepared panel.
std::vector<uint32_t> PanelAfter(int32_t resolution, int32_t depth, const std::vector<PanelValues>& values) {
  ResetSimWorld();
  gColourDepth = depth;
  synthetic::InstallSheets();
  gMenu.gameResolution = resolution;
  SetResolution(resolution);
  gGame.SetGameLayout();
  // The pages are prepared once, before the loop, so each later set of values is painted over what
  // the one before it left.
  PreparePanelPages();
  gGame.lives = 5;
  for (const PanelValues& v : values) {
    gGame.timeLeft = v.time;
    gTank.bombs = v.bombs;
    gTank.fuel = v.fuel;
    gStatusPanel.Draw();
  }
  std::vector<uint32_t> pixels;
  // The whole column from the panel's left edge to the screen's right edge is read row by row, so
  // equal indexes in two results mean the same pixel.
  for (int32_t y = 0; y < gApp.screenHeight; ++y)
    for (int32_t x = gDrawArea.panelX; x < gApp.screenWidth; ++x)
      pixels.push_back(headless::PixelAt(gDisplay.backPage, x, y));
  return pixels;
}

}  // namespace

TEST(StatusPanel, ANarrowerNumberLeavesNoStalePixels) {
  // Clock 2046 -> 2045, bombs 64 -> 63, fuel 48 -> 47: the narrower number's
  // patch reaches the screen's edge and must still cover the old digits.
  const std::vector<PanelValues> wide = {{2046, 64, 480}}, narrow = {{2045, 63, 470}};
  // This run draws the wide values first and the narrow ones over them. Its last state matches the
  // narrow run, so any difference is left over from the first drawing.
  std::vector<PanelValues> both = wide;
  both.insert(both.end(), narrow.begin(), narrow.end());
  for (int32_t resolution : {0, 1, 2})
    for (int32_t depth : {8, 16, 24, 32}) {
      const std::vector<uint32_t> fresh = PanelAfter(resolution, depth, narrow);
      const std::vector<uint32_t> redrawn = PanelAfter(resolution, depth, both);
      // The loop below indexes both results by the size of one, so a mismatch has to stop the test
      // here.
      ASSERT_EQ(fresh.size(), redrawn.size());
      size_t stale = 0;
      // Each differing pixel adds one, giving a single total per resolution and depth instead of a
      // failure for each pixel.
      for (size_t i = 0; i < fresh.size(); ++i) stale += fresh[i] != redrawn[i];
      EXPECT_EQ(stale, 0u) << "stale pixels at resolution " << resolution << ", " << depth << " bits";
    }
}
