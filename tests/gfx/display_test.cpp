// Pages, sheets and the recovery from lost surfaces.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "game/random.h"
#include "gfx/draw.h"
#include "gfx/synthetic_sheets.h"
#include "platform/messages.h"
#include "sim.h"

namespace {

using platform::BlitResult;

void MenuWithSheets() {
  ResetSimWorld();
  synthetic::InstallSheets();
  synthetic::InstallBoards();
  EnterMenu();
}

TEST(SetResolution, MakesEverySheetAndThePanelAgainAtEachSwitch) {
  MenuWithSheets();
  const int live = headless::LiveSurfaceCount();
  for (int32_t res : {2, 1, 0, 1}) {
    const int before = headless::SurfacesCreated();
    SetResolution(res);
    // Two pages, five sheets, the panel, the note's letters: each exactly once; the old ones are gone.
    EXPECT_EQ(headless::SurfacesCreated() - before, 9) << "resolution " << res;
    EXPECT_EQ(headless::LiveSurfaceCount(), live);
    EXPECT_EQ(gApp.screenWidth, kResolutionWidth[res]);
    EXPECT_EQ(platform::SurfaceWidth(gDisplay.backPage), kResolutionWidth[res]);
    EXPECT_EQ(platform::SurfaceHeight(gDisplay.frontPage), kResolutionHeight[res]);
    EXPECT_EQ(headless::ModeWidth(), kResolutionWidth[res]);
    EXPECT_EQ(headless::ModeDepth(), 16);
  }
  for (int32_t i = 0; i < kSheetCount; ++i) {
    EXPECT_EQ(platform::SurfaceWidth(gDisplay.sheets[i]), kSheets[i].width) << kSheets[i].name;
    EXPECT_EQ(platform::SurfaceHeight(gDisplay.sheets[i]), kSheets[i].height) << kSheets[i].name;
  }
  EXPECT_EQ(platform::SurfaceWidth(gDisplay.menuPanel), 380);
}

TEST(SetResolution, TheGameLayoutLeavesTheColumnToThePanel) {
  MenuWithSheets();
  const int32_t widths[3] = {520, 680, 904}, heights[3] = {480, 600, 768};
  for (int32_t res = 0; res < 3; ++res) {
    SetResolution(res);
    gGame.SetGameLayout();
    EXPECT_EQ(gDrawArea.width, widths[res]);
    EXPECT_EQ(gDrawArea.height, heights[res]);
    EXPECT_EQ(gDrawArea.panelX, widths[res]);
  }
}

TEST(LoadSheets, StopsAtTheFirstSheetThatCannotBeLoaded) {
  ResetSimWorld();
  synthetic::InstallSheets();
  headless::HideResource("BITMAP", "TEXTS_BMP");
  EXPECT_FALSE(SetResolution(1));
  EXPECT_NE(gDisplay.sheets[SheetSprites], nullptr);
  EXPECT_NE(gDisplay.sheets[SheetOther], nullptr);
  EXPECT_EQ(gDisplay.sheets[SheetTexts], nullptr);
  EXPECT_EQ(gDisplay.sheets[SheetMainMenu], nullptr);
  EXPECT_EQ(gDisplay.sheets[SheetSkins], nullptr);
  EXPECT_EQ(gDisplay.menuPanel, nullptr);
  ASSERT_EQ(headless::DebugLines().size(), 1u);
  EXPECT_EQ(headless::DebugLines()[0], "handle is null\n");
  // Drawing without the sheet is dropped quietly.
  gGame.SetGameLayout();
  DrawMessageImage(kMsgPause, 10, 10);
}

TEST(LoadSheets, RefusesAPictureThatIsNotWhatItSays) {
  ResetSimWorld();
  synthetic::InstallSheets();
  std::vector<uint8_t> cut = synthetic::SheetBmp(SheetSkins);
  cut.resize(cut.size() / 2);  // the pixels run out
  headless::OverrideResource("BITMAP", "SKINS_BMP", cut);
  EXPECT_FALSE(SetResolution(1));
  EXPECT_EQ(gDisplay.sheets[SheetSkins], nullptr);
}

TEST(RecoveringBlit, RetriesABusyBlitterAndStopsAtAnythingElse) {
  MenuWithSheets();
  const platform::Rect r{0, 0, 40, 40};
  struct Case {
    BlitResult failure;
    int count;
    size_t attempts;  // copies asked for
    int restores;
    bool copied;
  } cases[] = {
      {BlitResult::Busy, 3, 4, 0, true},      // again and again, then it goes through
      {BlitResult::Lost, 1, 1, 1, false},     // restore, and the copy is not made again
      {BlitResult::Refused, 1, 1, 0, false},  // nothing more
  };
  for (const Case& c : cases) {
    platform::Surface* page = gDisplay.backPage;
    headless::StartBlitLog();
    const int restores = headless::RestoreCount();
    headless::FailNextBlits(c.failure, c.count);
    // Into a fresh corner so that a copy that went through shows.
    RecoveringBlit(page, 0, 0, gDisplay.sheets[SheetSprites], r, false);
    headless::StopBlitLog();
    // The restore's own copies go to the sprites sheet and the panel; count those onto the page.
    size_t attempts = 0;
    BlitResult last = BlitResult::Ok;
    for (size_t i = 0; i < headless::BlitLogSize(); ++i) {
      const headless::BlitRecord& b = headless::BlitLogEntry(i);
      if (b.dst != page) continue;
      attempts += 1;
      last = b.result;
    }
    EXPECT_EQ(attempts, c.attempts);
    EXPECT_EQ(headless::RestoreCount() - restores,
              c.restores * 9);  // pages, five sheets, the panel, the note's letters
    EXPECT_EQ(last, c.copied ? BlitResult::Ok : c.failure);
  }
}

TEST(RestoreSurfaces, AFailedRestoreEndsItAndTheNextBlitTriesAgain) {
  MenuWithSheets();
  headless::LoseSurfaces();
  headless::FailRestores(1);
  const int before = headless::RestoreCount();
  DrawMenuImage(kTitleLogo, 10, 10);
  EXPECT_EQ(headless::RestoreCount() - before, 1);  // the front page's restore failed: the rest waits
  DrawMenuImage(kTitleLogo, 10, 10);
  EXPECT_EQ(headless::RestoreCount() - before, 10);
}

// The front page's DrawArea after `frames` more menu frames, with the
// surfaces lost just before the first of them or not.
std::vector<uint32_t> MenuAfter(int frames, bool lose) {
  ResetSimWorld();
  synthetic::InstallSheets();
  synthetic::InstallBoards();
  SeedRandom(3);
  EnterMenu();
  headless::SetPointer(600, 250);
  for (int i = 0; i < 5; ++i) headless::AdvanceTick(20), MenuFrame();
  if (lose) headless::LoseSurfaces();
  for (int i = 0; i < frames; ++i) headless::AdvanceTick(20), MenuFrame();
  std::vector<uint32_t> pixels;
  for (int32_t y = 0; y < 600; y += 3)
    for (int32_t x = 0; x < 800; x += 3) pixels.push_back(headless::PixelAt(gDisplay.frontPage, x, y));
  return pixels;
}

TEST(RestoreSurfaces, TheFrameAfterALossIsCompleteAgain) {
  const std::vector<uint32_t> normal = MenuAfter(3, false);
  // The frame that meets the loss misses one copy; the next frame is whole, the panel
  // rebuilt, the skin applied again over the reloaded sprites.
  EXPECT_NE(MenuAfter(1, true), MenuAfter(1, false));
  EXPECT_EQ(MenuAfter(3, true), normal);
}

TEST(RestoreSurfaces, RebuildsTheMenuPanelOnlyWhileTheMenuShows) {
  for (bool inGame : {false, true}) {
    MenuWithSheets();
    if (inGame) {
      gApp.inGame = true;
      gGame.StartGame(1);
    }
    headless::LoseSurfaces();
    headless::StartBlitLog();
    DrawMessageImage(kMsgPause, 10, 10);  // meets the loss
    headless::StopBlitLog();
    size_t intoPanel = 0;
    for (size_t i = 0; i < headless::BlitLogSize(); ++i)
      intoPanel += headless::BlitLogEntry(i).dst == gDisplay.menuPanel ? 1 : 0;
    EXPECT_EQ(intoPanel > 0, !inGame) << (inGame ? "in a game" : "in the menu");
  }
}

TEST(PresentFrame, SwapsThePagesSoTheBackPageHoldsTheFrameBeforeLast) {
  MenuWithSheets();
  gGame.SetGameLayout();
  DrawTile(0, 0, 12);  // frame A
  const uint32_t a = headless::PixelAt(gDisplay.backPage, 5, 5);
  PresentFrame();
  EXPECT_EQ(headless::PixelAt(gDisplay.frontPage, 5, 5), a);
  DrawTile(0, 0, 16);  // frame B
  const uint32_t b = headless::PixelAt(gDisplay.backPage, 5, 5);
  ASSERT_NE(a, b);
  PresentFrame();
  EXPECT_EQ(headless::PixelAt(gDisplay.frontPage, 5, 5), b);
  EXPECT_EQ(headless::PixelAt(gDisplay.backPage, 5, 5), a);
}

TEST(PresentFrame, WindowedCopiesTheBackPageWholeAndKeepsIt) {
  MenuWithSheets();
  gWindowed = true;
  SetResolution(1);
  gGame.SetGameLayout();
  DrawTile(0, 0, 12);
  const uint32_t a = headless::PixelAt(gDisplay.backPage, 5, 5);
  ASSERT_NE(a, 0u);
  headless::StartBlitLog();
  PresentFrame();
  headless::StopBlitLog();
  gWindowed = false;
  ASSERT_EQ(headless::BlitLogSize(), 1u);
  const headless::BlitRecord& copy = headless::BlitLogEntry(0);
  EXPECT_EQ(copy.dst, gDisplay.frontPage);
  EXPECT_EQ(copy.source.right, 800);
  EXPECT_EQ(copy.source.bottom, 600);
  EXPECT_FALSE(copy.keyed);
  EXPECT_EQ(headless::PixelAt(gDisplay.frontPage, 5, 5), a);
  EXPECT_EQ(headless::PixelAt(gDisplay.backPage, 5, 5), a);
  SetResolution(1);  // back to a flip chain for whoever runs next
}

}  // namespace

namespace {

TEST(StartGame, PaintsThePanelColumnOverWhatTheMenuLeftThere) {
  MenuWithSheets();
  for (int i = 0; i < 3; ++i) headless::AdvanceTick(20), MenuFrame();  // the menu fills both pages
  ASSERT_NE(headless::PixelAt(gDisplay.frontPage, 700, 25), 0u);
  ASSERT_NE(headless::PixelAt(gDisplay.backPage, 700, 25), 0u);
  gApp.inGame = true;
  gGame.StartGame(1);  // 800x600 as the menu: no new pages
  // Above the clock and below the last number nothing but the black column is drawn.
  for (platform::Surface* page : {gDisplay.frontPage, gDisplay.backPage}) {
    EXPECT_EQ(headless::PixelAt(page, 700, 25), 0u);
    EXPECT_EQ(headless::PixelAt(page, 790, 590), 0u);
  }
}

TEST(ShowDesktopSurface, ComesBeforeTheCreditsBox) {
  ResetSimWorld();
  gBoard.width = gBoard.height = 26;
  gTank.Place(5, 5);
  gTank.direction = DirDown;
  for (int32_t dx : {-1, 1}) gBoard.SetCell(5 + dx, 5, CellBomb);
  gBoard.SetCell(5, 4, CellBomb);
  for (int32_t dx : {-1, 0, 1}) gBoard.SetCell(5 + dx, 6, CellHardWall);
  gControls.paused = true;
  MainWindowProc(Message{MessageKind::KeyDown, 'S'});
  EXPECT_EQ(headless::Trace(), "desktop");
  EXPECT_EQ(headless::MessageBoxCount(), 1);
  EXPECT_EQ(headless::LastMessageBox().rfind("G r a v e l o r n: ", 0), 0u);
}

}  // namespace
