// The drawing operations: each one's own clipping, as the copies it asks for
// (the headless layer records them) and as pixels on the page.
#include "gfx/draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "gfx/skin.h"
#include "gfx/synthetic_sheets.h"
#include "sim.h"

namespace {

using headless::BlitRecord;
using platform::BlitResult;

// A world with synthetic sheets at ResolutionIndex `res` and the game layout.
void GameScreen(int32_t res) {
  ResetSimWorld();
  synthetic::InstallSheets();
  SetResolution(res);
  gGame.SetGameLayout();
}

std::vector<BlitRecord> Record(void (*draw)()) {
  headless::StartBlitLog();
  draw();
  headless::StopBlitLog();
  std::vector<BlitRecord> r;
  for (size_t i = 0; i < headless::BlitLogSize(); ++i) r.push_back(headless::BlitLogEntry(i));
  return r;
}

std::string Describe(const BlitRecord& b) {
  return "at (" + std::to_string(b.x) + "," + std::to_string(b.y) + ") from (" + std::to_string(b.source.left) + "," +
         std::to_string(b.source.top) + ")-(" + std::to_string(b.source.right) + "," + std::to_string(b.source.bottom) +
         ")";
}

struct TileCase {
  int32_t left, x, y;  // DrawArea left, tile position relative to it
  bool drawn;
  int32_t screenX, screenY;
  platform::Rect source;  // tile 9 lies at (40, 40) on the sheet
};

int32_t gX, gY;

TEST(DrawTile, ClipsToTheDrawArea) {
  // Game layout at 640x480: a DrawArea of 520 x 480.
  const TileCase cases[] = {
      {0, 0, 0, true, 0, 0, {40, 40, 80, 80}},          // the screen's top-left corner
      {0, 519, 0, true, 519, 0, {40, 40, 41, 80}},      // W - 1: one column, the tile's left edge
      {0, -39, 0, true, 0, 0, {79, 40, 80, 80}},        // -39: the rightmost column at the left edge
      {0, 520, 0, false, 0, 0, {}},                     // W: nothing
      {0, -40, 0, false, 0, 0, {}},                     // -40: nothing
      {0, 521, 0, false, 0, 0, {}},                     // beyond W
      {0, -41, 0, false, 0, 0, {}},                     // beyond -40
      {0, 0, 479, true, 0, 479, {40, 40, 80, 41}},      // H - 1: one row
      {0, 0, -39, true, 0, 0, {40, 79, 80, 80}},        // -39: the bottom row at the top
      {0, 0, 480, false, 0, 0, {}},                     // H
      {0, 0, -40, false, 0, 0, {}},                     // -40
      {0, 500, 460, true, 500, 460, {40, 40, 60, 60}},  // cut at the right and at the bottom
      {0, -10, -25, true, 0, 0, {50, 65, 80, 80}},      // cut at the left and at the top
      {100, 0, 0, true, 100, 0, {40, 40, 80, 80}},      // an area whose left is 100
      {100, 519, 10, true, 619, 10, {40, 40, 41, 80}},  // ... and its right edge
  };
  GameScreen(0);
  for (const TileCase& c : cases) {
    gDrawArea.left = c.left;
    gDrawArea.right = c.left + 520;
    gDrawArea.width = 520;
    gX = c.x, gY = c.y;
    for (bool keyed : {false, true}) {
      const auto log = keyed ? Record([] { DrawTileKeyed(gX, gY, 9); }) : Record([] { DrawTile(gX, gY, 9); });
      SCOPED_TRACE("tile at " + std::to_string(c.x) + "," + std::to_string(c.y) + " left " + std::to_string(c.left));
      if (!c.drawn) {
        for (const BlitRecord& b : log) EXPECT_NE(b.result, BlitResult::Ok) << Describe(b);
        continue;
      }
      ASSERT_EQ(log.size(), 1u);
      EXPECT_EQ(log[0].result, BlitResult::Ok);
      EXPECT_EQ(log[0].dst, gDisplay.backPage);
      EXPECT_EQ(log[0].src, gDisplay.sheets[SheetSprites]);
      EXPECT_EQ(log[0].keyed, keyed);
      EXPECT_EQ(Describe(log[0]),
                Describe(BlitRecord{nullptr, nullptr, c.screenX, c.screenY, c.source, false, BlitResult::Ok}));
    }
  }
}

TEST(DrawTile, SourceTableHoldsEightTilesARow) {
  for (int32_t i = 0; i < kTileCount; ++i) {
    EXPECT_EQ(gTileSource[i].x, i % 8 * 40) << "tile " << i;
    EXPECT_EQ(gTileSource[i].y, i / 8 * 40) << "tile " << i;
  }
}

struct StripCase {
  int32_t dx, dy;
  int32_t screenX, screenY;
  platform::Rect source;  // tile 14 lies at (240, 40)
};

TEST(DrawBackgroundStrip, CoversWhatTheTankLeftBehindInTheNextCell) {
  const StripCase cases[] = {
      {13, 0, 140, 100, {240, 40, 253, 80}},  // moving right: the left part of the cell to the right
      {-13, 0, 87, 100, {267, 40, 280, 80}},  // moving left
      {0, 7, 100, 140, {240, 40, 280, 47}},   // moving down
      {0, -7, 100, 93, {240, 73, 280, 80}},   // moving up
  };
  GameScreen(1);
  for (const StripCase& c : cases) {
    gX = c.dx, gY = c.dy;
    const auto log = Record([] { DrawBackgroundStrip(100, 100, gX, gY); });
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(Describe(log[0]),
              Describe(BlitRecord{nullptr, nullptr, c.screenX, c.screenY, c.source, false, BlitResult::Ok}))
        << "dx " << c.dx << " dy " << c.dy;
    EXPECT_FALSE(log[0].keyed);
  }
  // Not clipped: a strip that crosses the page's edge is dropped whole.
  const auto log = Record([] { DrawBackgroundStrip(-20, 100, -13, 0); });
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].result, BlitResult::Refused);
}

TEST(DrawMenuImage, IsCutAtTheDrawAreasRightAndBottomEdges) {
  GameScreen(0);  // 640x480
  gDrawArea = DrawArea{0, 0, 640, 480, 640, 480, 520, 0};
  // A 169-pixel-wide button at x = 540 shows its left 100 columns.
  auto log = Record([] { DrawMenuImage(kStartButton, 540, 230); });
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].source.right - log[0].source.left, 100);
  EXPECT_EQ(log[0].result, BlitResult::Ok);
  EXPECT_TRUE(log[0].keyed);
  // The same at the bottom, and never at the left.
  log = Record([] { DrawMenuImage(kPointerRed, 10, 470); });
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].source.bottom - log[0].source.top, 10);
  log = Record([] { DrawMenuImage(kPointerRed, -5, 10); });
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].source.right - log[0].source.left, 34);
  EXPECT_EQ(log[0].result, BlitResult::Refused);
}

TEST(DrawMessageImage, IsAllOrNothing) {
  GameScreen(0);
  const uint32_t before = headless::PixelAt(gDisplay.backPage, 500, 100);
  auto log = Record([] { DrawMessageImage(kMsgDroidTerminated, 300, 100); });  // would pass the right edge
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].result, BlitResult::Refused);
  EXPECT_EQ(headless::PixelAt(gDisplay.backPage, 500, 100), before);
  EXPECT_EQ(headless::PixelAt(gDisplay.backPage, 310, 101), 0u);
  log = Record([] { DrawMessageImage(kMsgDroidTerminated, 200, 100); });
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].result, BlitResult::Ok);
  EXPECT_NE(headless::PixelAt(gDisplay.backPage, 210, 101), 0u);
}

TEST(DrawPanelBackground, FillsTheColumnDownToTheBottomEdge) {
  GameScreen(2);  // 1024x768: twenty strips, the last one 8 rows high
  const auto log = Record([] { DrawPanelBackground(); });
  std::vector<BlitRecord> drawn;
  for (const BlitRecord& b : log)
    if (b.result == BlitResult::Ok) drawn.push_back(b);
  ASSERT_EQ(drawn.size(), 20u);
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].x, 904);
    EXPECT_EQ(drawn[i].y, static_cast<int32_t>(40 * i));
  }
  EXPECT_EQ(drawn.back().source.bottom - drawn.back().source.top, 8);
  EXPECT_EQ(drawn.front().source.bottom - drawn.front().source.top, 40);
}

TEST(PreparePanelPages, PaintsTheColumnOnBothPages) {
  GameScreen(0);
  // Something on both pages where the column goes.
  gDrawArea = DrawArea{0, 0, 640, 480, 640, 480, 520, 0};
  for (int page = 0; page < 2; ++page) {
    DrawTile(560, 40, 21);
    PresentFrame();
  }
  ASSERT_NE(headless::PixelAt(gDisplay.frontPage, 565, 45), 0u);
  ASSERT_NE(headless::PixelAt(gDisplay.backPage, 565, 45), 0u);
  gGame.SetGameLayout();
  const int flips = headless::FlipCount();
  PreparePanelPages();
  EXPECT_EQ(headless::FlipCount(), flips + 1);
  EXPECT_EQ(headless::PixelAt(gDisplay.frontPage, 565, 45), 0u);  // PanelBackground is black
  EXPECT_EQ(headless::PixelAt(gDisplay.backPage, 565, 45), 0u);
}

// The digits drawn by one call, read back from the copies it made.
std::string DigitsDrawn(const std::vector<BlitRecord>& log, const int32_t* edges, int32_t top, int32_t* lastX) {
  std::string s;
  for (const BlitRecord& b : log) {
    if (b.source.top != top) {
      *lastX = b.x;
      continue;
    }
    for (int32_t d = 0; d < 10; ++d)
      if (b.source.left == edges[d]) s += static_cast<char>('0' + d);
  }
  return s;
}

TEST(DrawSmallNumber, PadsWithZerosAndEndsWithABlackPatch) {
  GameScreen(1);
  struct Case {
    int32_t value, minDigits;
    const char* shown;
  } cases[] = {{7, 2, "07"}, {123, 2, "123"}, {0, 2, "00"}, {5, 4, "0005"}, {2394, 4, "2394"}, {12, 1, "12"}};
  for (const Case& c : cases) {
    gX = c.value, gY = c.minDigits;
    const auto log = Record([] { DrawSmallNumber(100, 50, gX, gY); });
    int32_t blankX = -1;
    EXPECT_EQ(DigitsDrawn(log, kSmallDigitEdges, 0, &blankX), c.shown);
    // Each digit has its own width; the patch follows the last one.
    int32_t x = 100;
    for (const char* p = c.shown; *p; ++p) x += kSmallDigitEdges[*p - '0' + 1] - kSmallDigitEdges[*p - '0'];
    EXPECT_EQ(blankX, x) << c.value;
    EXPECT_EQ(log.back().source.left, kPanelBlank.left);
    EXPECT_EQ(log.back().source.right - log.back().source.left, 24);
  }
}

TEST(DrawSmallNumber, DigitsPastTheScreensRightEdgeAreCut) {
  GameScreen(0);
  const auto log = Record([] { DrawSmallNumber(620, 224, 123, 2); });  // 640 wide
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0].source.right - log[0].source.left, 14);  // "1" is 14 wide: whole
  EXPECT_EQ(log[1].x, 634);
  EXPECT_EQ(log[1].source.right - log[1].source.left, 6);  // "2" cut at 640
  EXPECT_EQ(log[1].result, BlitResult::Ok);
}

TEST(DrawMenuNumber, ReturnsTheXAfterTheLastDigit) {
  GameScreen(1);
  gDrawArea = DrawArea{0, 0, 800, 600, 800, 600, 680, 0};
  int32_t end = 0;
  headless::StartBlitLog();
  end = DrawMenuNumber(232, 280, 7, 2);
  headless::StopBlitLog();
  EXPECT_EQ(end, 232 + 32 + (kMenuDigitEdges[8] - kMenuDigitEdges[7]));
  std::vector<BlitRecord> log;
  for (size_t i = 0; i < headless::BlitLogSize(); ++i) log.push_back(headless::BlitLogEntry(i));
  int32_t unused;
  EXPECT_EQ(DigitsDrawn(log, kMenuDigitEdges, 219, &unused), "07");
}

TEST(DrawResolutionValue, ShowsWidthTimesHeight) {
  GameScreen(1);
  gDrawArea = DrawArea{0, 0, 800, 600, 800, 600, 680, 0};
  const char* shown[3] = {"640480", "800600", "1024768"};
  for (int32_t i = 0; i < 3; ++i) {
    gX = i;
    const auto log = Record([] { DrawResolutionValue(152, 460, gX); });
    int32_t timesX = -1;
    EXPECT_EQ(DigitsDrawn(log, kMenuDigitEdges, 219, &timesX), shown[i]);
    bool sawTimes = false;
    for (const BlitRecord& b : log) sawTimes = sawTimes || b.source.left == kTimesSign.left;
    EXPECT_TRUE(sawTimes);
  }
  // 60 percent shows as 060%.
  const auto log = Record([] { DrawPercentValue(197, 370, 60); });
  int32_t percentX = -1;
  EXPECT_EQ(DigitsDrawn(log, kMenuDigitEdges, 219, &percentX), "060");
  EXPECT_EQ(log.back().source.left, kPercentSign.left);
}

TEST(ComposeMenuFrame, FramesThePanelWithEdgesCornersAndFill) {
  GameScreen(1);
  const auto log = Record([] { ComposeMenuFrame(380, 330); });
  int pieces[9] = {};
  for (const BlitRecord& b : log) {
    EXPECT_EQ(b.dst, gDisplay.menuPanel);
    EXPECT_FALSE(b.keyed);
    EXPECT_EQ(b.result, BlitResult::Ok) << Describe(b);
    pieces[b.source.left / 10] += 1;
  }
  EXPECT_EQ(pieces[1], 37);  // top edge at x = 10 .. 370
  EXPECT_EQ(pieces[3], 37);
  EXPECT_EQ(pieces[0], 32);  // left edge at y = 10 .. 320
  EXPECT_EQ(pieces[2], 32);
  for (int k = 4; k < 8; ++k) EXPECT_EQ(pieces[k], 1);
  EXPECT_EQ(pieces[8], 36 * 31);
}

// The colour of SkinCell `cell` of `skin` at (dx, dy) inside it, as the page format keeps it.
uint32_t SkinPixel(int32_t skin, int32_t cell, int32_t dx, int32_t dy) {
  const platform::Rect r = SkinCell(skin, cell);
  return headless::PixelAt(gDisplay.sheets[SheetSkins], r.left + dx, r.top + dy);
}
uint32_t TilePixel(int32_t tile, int32_t dx, int32_t dy) {
  return headless::PixelAt(gDisplay.sheets[SheetSprites], gTileSource[tile].x + dx, gTileSource[tile].y + dy);
}

TEST(ApplySkin, RepaintsOnlyTheSkinTilesWithTheLastSkin) {
  GameScreen(1);
  std::vector<uint32_t> sheetBefore;
  for (int32_t t = 0; t < kTileCount; ++t) sheetBefore.push_back(TilePixel(t, 1, 0));
  ApplySkin(0);
  ApplySkin(3);
  EXPECT_EQ(gCurrentSkin, 3);
  // Opaque copies: every pixel of the tile is the skin cell's.
  const struct {
    int32_t tile, cell;
  } copied[] = {{16, 0}, {17, 1}, {18, 6},  {19, 7}, {40, 2},  {41, 3},
                {42, 8}, {43, 9}, {44, 11}, {12, 4}, {13, 10}, {14, 5}};
  for (const auto& c : copied)
    for (int32_t d = 0; d < 40; d += 13)
      EXPECT_EQ(TilePixel(c.tile, d, 39 - d), SkinPixel(3, c.cell, d, 39 - d)) << "tile " << c.tile;
  // Stones and the bomb on the ground: the ground where the overlay is black, the overlay elsewhere.
  const struct { int32_t tile, cell; } overlaid[] = {{24, 2}, {25, 3}, {26, 8}, {27, 9}, {20, 11}};
  for (const auto& c : overlaid) {
    for (int32_t dy = 0; dy < 40; dy += 7) {
      for (int32_t dx = 0; dx < 40; dx += 3) {
        const uint32_t top = SkinPixel(3, c.cell, dx, dy);
        EXPECT_EQ(TilePixel(c.tile, dx, dy), top != 0 ? top : SkinPixel(3, 5, dx, dy)) << "tile " << c.tile;
      }
    }
  }
  // Everything else is the sheet's own.
  for (int32_t t : {0, 3, 4, 8, 11, 15, 21, 22, 23, 28, 31, 32, 39})
    EXPECT_EQ(TilePixel(t, 1, 0), sheetBefore[t]) << "tile " << t;
  // Applying it again changes nothing.
  std::vector<uint32_t> once;
  for (int32_t t = 0; t < kTileCount; ++t) once.push_back(TilePixel(t, 5, 6));
  ApplySkin(3);
  for (int32_t t = 0; t < kTileCount; ++t) EXPECT_EQ(TilePixel(t, 5, 6), once[t]) << "tile " << t;
}

TEST(DrawFpsText, WritesOnTheFrontPage) {
  GameScreen(1);
  platform::CreateTextFont(48);
  const uint32_t backBefore = headless::PixelAt(gDisplay.backPage, 1, 1);
  DrawFpsText(42, 0, 0);
  EXPECT_EQ(headless::PixelAt(gDisplay.frontPage, 1, 1), 0xFFFFFFu);  // the white box
  EXPECT_EQ(headless::PixelAt(gDisplay.backPage, 1, 1), backBefore);
  // " 042 ": five places, the blue digits on white.
  bool blue = false;
  for (int32_t x = 0; x < 5 * 24; ++x)
    for (int32_t y = 0; y < 48; ++y) blue = blue || headless::PixelAt(gDisplay.frontPage, x, y) == 0x0000FFu;
  EXPECT_TRUE(blue);
}

}  // namespace
