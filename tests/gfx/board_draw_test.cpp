// The view onto the board: where the board lands, the listener point, which
// tile each cell shows, and the order in which the objects are drawn.
#include "gfx/board_draw.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/globals.h"
#include "game/random.h"
#include "gfx/screen_note.h"
#include "gfx/synthetic_sheets.h"
#include "platform/messages.h"
#include "sim.h"
#include "ui/play_screen.h"

namespace {

TEST(ViewOrigin, CentresTheFocusAndStopsAtTheBoardsEdges) {
  const struct {
    int32_t w, h, fx, fy, dx, dy;
    int32_t ox, oy;
  } cases[] = {
      {520, 480, 4, 5, 0, 0, 0, 0},           // near the top-left corner: no scrolling
      {520, 480, 12, 12, 0, 0, -240, -260},   // centred
      {520, 480, 20, 20, 0, 0, -520, -560},   // the board's bottom-right corner on the area's
      {520, 480, 12, 12, 13, 0, -253, -260},  // 13 pixels to the right: the view follows pixel by pixel
      {520, 480, 12, 12, 0, -7, -240, -253},  {800, 600, 0, 0, 380, 280, 0, 0},  // the menu's pan, at its start
      {800, 600, 0, 0, 620, 720, -240, -440},                                    // ... and its far corner
      {904, 768, 25, 25, 0, 0, -136, -272},
  };
  for (const auto& c : cases) {
    const ViewOrigin o = ComputeViewOrigin(c.w, c.h, 26, 26, c.fx, c.fy, c.dx, c.dy);
    EXPECT_EQ(o.x, c.ox) << c.w << "x" << c.h << " focus " << c.fx << "," << c.fy << " +" << c.dx << "," << c.dy;
    EXPECT_EQ(o.y, c.oy) << c.w << "x" << c.h << " focus " << c.fx << "," << c.fy << " +" << c.dx << "," << c.dy;
  }
}

TEST(ViewOrigin, DrawBoardRecordsTheListenerPoint) {
  ResetSimWorld();
  synthetic::InstallSheets();
  SetResolution(0);
  gGame.SetGameLayout();
  gBoard.width = gBoard.height = 26;
  const struct { int32_t fx, fy, lx, ly; } cases[] = {{4, 5, 260, 240}, {12, 12, 500, 500}, {20, 20, 780, 800}};
  for (const auto& c : cases) {
    DrawBoard(c.fx, c.fy, 0, 0, 0);
    EXPECT_EQ(gSound.listenerX, c.lx);
    EXPECT_EQ(gSound.listenerY, c.ly);
  }
}

TEST(CellTiles, EachCodeShowsItsTile) {
  const struct {
    CellCode code;
    int32_t x, y, tile, overlay;
  } cases[] = {
      {CellTank, 1, 1, 14, -1},
      {CellYellowMutant, 1, 1, 14, -1},
      {CellPurpleMutant, 1, 1, 14, -1},
      {CellMushroom, 1, 1, 14, -1},
      {CellExplosion, 1, 1, 14, -1},
      {CellEmpty, 1, 1, 14, -1},
      {CellHardWall, 1, 1, 12, -1},
      {CellBrickWall, 1, 1, 13, -1},
      {CellBomb, 1, 1, 20, -1},
      {CellBombBox, 1, 1, 21, -1},
      {CellFuelBarrel, 1, 1, 14, 22},
      {CellExtraTank, 1, 1, 14, 15},
      {CellStone0, 1, 1, 24, -1},
      {CellStone1, 1, 1, 25, -1},
      {CellStone2, 1, 1, 26, -1},
      {CellStone3, 1, 1, 27, -1},
      // Earth in 2 by 2 blocks.
      {CellEarth, 4, 4, 16, -1},
      {CellEarth, 3, 4, 17, -1},
      {CellEarth, 4, 3, 18, -1},
      {CellEarth, 3, 3, 19, -1},
  };
  for (const auto& c : cases) {
    const CellTiles t = TilesForCell(c.code, c.x, c.y);
    EXPECT_EQ(t.tile, c.tile) << "code " << int(c.code) << " at " << c.x << "," << c.y;
    EXPECT_EQ(t.overlay, c.overlay) << "code " << int(c.code);
  }
}

// The tiles of the keyed copies onto the back page, in order.
std::vector<int32_t> KeyedTiles() {
  std::vector<int32_t> tiles;
  for (size_t i = 0; i < headless::BlitLogSize(); ++i) {
    const headless::BlitRecord& b = headless::BlitLogEntry(i);
    if (!b.keyed || b.src != gDisplay.sheets[SheetSprites] || b.result != platform::BlitResult::Ok) continue;
    tiles.push_back(b.source.left / 40 + 8 * (b.source.top / 40));
  }
  return tiles;
}

TEST(DrawBoard, ObjectsComeInTheirOrderOverTheCells) {
  ResetSimWorld();
  synthetic::InstallSheets();
  SetResolution(1);
  gGame.SetGameLayout();
  gBoard.width = gBoard.height = 26;
  for (int32_t x = 0; x < 26; ++x)
    for (int32_t y = 0; y < 26; ++y) gBoard.SetCell(x, y, CellEmpty);
  gBoard.SetCell(2, 2, CellFuelBarrel);
  gTank.Place(3, 3);
  gTank.alive = true;
  gTank.direction = DirDown;
  gYellowMutants.Spawn(4, 3);
  gPurpleMutants.Spawn(5, 3);
  gPurpleMutants.mutants[0].direction = DirUp;
  gStones.StartStone(6, 3, DirDown, 2);
  gBombs.StartBomb(7, 3, DirDown);
  gExplosions.StartExplosion(8, 3, PhaseLit);
  gMushrooms.AddMushroom(9, 3);
  gMushrooms.mushrooms[0].look = 3;
  gApp.inGame = false;  // no banner
  headless::StartBlitLog();
  DrawBoard(3, 3, 0, 0, 25);
  headless::StopBlitLog();
  // The barrel over its ground, then tank, yellow, purple, stone, bomb, explosion (second
  // picture of its pair past half a step), mushroom.
  const std::vector<int32_t> expected = {22, 3, 4, 9, 42, 44, 33, 31};
  EXPECT_EQ(KeyedTiles(), expected);

  // A dead tank is not drawn; its cell shows what the board holds.
  gTank.alive = false;
  headless::StartBlitLog();
  DrawBoard(3, 3, 0, 0, 0);
  headless::StopBlitLog();
  const std::vector<int32_t> withoutTank = {22, 4, 9, 42, 44, 32, 31};
  EXPECT_EQ(KeyedTiles(), withoutTank);
}

TEST(DrawBoard, AMovingTankUncoversDugGroundBehindIt) {
  ResetSimWorld();
  synthetic::InstallSheets();
  SetResolution(1);
  gGame.SetGameLayout();
  gBoard.width = gBoard.height = 26;
  gTank.Place(3, 3);
  gTank.alive = true;
  gTank.offsetX = 13;
  headless::StartBlitLog();
  DrawTank(0, 0);
  headless::StopBlitLog();
  ASSERT_EQ(headless::BlitLogSize(), 2u);
  const headless::BlitRecord& strip = headless::BlitLogEntry(0);
  EXPECT_EQ(strip.x, 160);  // the cell to the right
  EXPECT_EQ(strip.source.right - strip.source.left, 13);
  const headless::BlitRecord& tank = headless::BlitLogEntry(1);
  EXPECT_EQ(tank.x, 133);
  EXPECT_TRUE(tank.keyed);
}

TEST(DrawPlayScreen, EveryCellIsDrawnEveryFrameWithinTheView) {
  ResetSimWorld();
  synthetic::InstallSheets();
  SetResolution(1);
  gGame.SetGameLayout();
  gBoard.width = gBoard.height = 26;
  for (int32_t x = 0; x < 26; ++x)
    for (int32_t y = 0; y < 26; ++y) gBoard.SetCell(x, y, CellEarth);
  gTank.Place(12, 12);
  headless::StartBlitLog();
  DrawPlayScreen(0);
  headless::StopBlitLog();
  // 680x600 at origin (-160, -200): 17 columns and 15 rows, none of them cut.
  int cells = 0;
  for (size_t i = 0; i < headless::BlitLogSize(); ++i) {
    const headless::BlitRecord& b = headless::BlitLogEntry(i);
    if (b.src == gDisplay.sheets[SheetSprites] && !b.keyed) {
      EXPECT_EQ(b.result, platform::BlitResult::Ok);
      EXPECT_LT(b.x, 680);
      cells += 1;
    }
  }
  EXPECT_EQ(cells, 17 * 15);
}

// A level played, paused, the frame counter and a note shown and hidden while
// paused, then won: the checksum of every picture shown, and the fewest copies
// a paused frame made. With `whole`, every frame paints its board whole.
struct StillRun {
  std::vector<uint64_t> pictures;
  std::vector<uint32_t> holds;  // what each frame told the platform, 0 for nothing
  std::vector<bool> paused;     // frames of the first long pause
  std::vector<bool> overBoard;  // frames that showed the frame counter or a note
  size_t fewestCopies = ~size_t{0};
};
StillRun PlayWithPauses(bool windowed, bool whole) {
  ResetSimWorld();
  synthetic::InstallSheets();
  synthetic::InstallBoards();
  SeedRandom(7);
  platform::CreateTextFont(48);
  gWindowed = windowed;
  StillRun run;
  bool counting = false;
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      headless::AdvanceTick(20);
      headless::StartBlitLog();
      RunFrame();
      headless::StopBlitLog();
      if (counting) run.fewestCopies = std::min(run.fewestCopies, headless::BlitLogSize());
      if (whole) CoveredThisFrame();
      run.pictures.push_back(headless::PixelChecksum(gDisplay.frontPage));
      run.holds.push_back(headless::TakeHold());
      run.paused.push_back(counting);
      run.overBoard.push_back(gControls.fpsShown || NoteShowing(gFrame.lastTick));
    }
  };
  auto tap = [](int32_t code) {
    MainWindowProc(Message{MessageKind::KeyDown, code});
    MainWindowProc(Message{MessageKind::KeyUp, code});
  };
  EnterMenu();
  frames(3);
  gControls.startRequest = true;
  frames(31);  // the level number floats
  MainWindowProc(Message{MessageKind::KeyDown, VkRight});
  frames(25);
  MainWindowProc(Message{MessageKind::KeyUp, VkRight});
  frames(5);
  tap(VkPause);
  counting = true;
  frames(120);  // the banner's lowest point, its fastest stretch and its highest
  counting = false;
  // Each afresh (pause off and on between two frames), so that the keys
  // below come within the banner's first 500 ms and leave the level paused.
  auto whilePaused = [&](int32_t key, int count) {
    tap(VkPause);
    tap(VkPause);
    frames(5);
    tap(key);
    frames(count);
  };
  whilePaused(VkF9, 40);  // the frame counter on
  whilePaused(VkF9, 40);  // and off
  whilePaused('S', 80);   // the sound off, and its note until it fades
  tap(VkPause);
  gYellowMutants.ClearAll();
  gPurpleMutants.ClearAll();
  gGame.OnEnemiesDestroyed();  // won: the world stands still under its message
  frames(60);
  gWindowed = false;
  return run;
}

TEST(DrawBoard, AStillBoardRepaintsOnlyWhatMovedAndShowsTheSamePictures) {
  for (bool windowed : {false, true}) {
    const StillRun cheap = PlayWithPauses(windowed, false);
    const StillRun whole = PlayWithPauses(windowed, true);
    ASSERT_EQ(cheap.pictures.size(), whole.pictures.size());
    for (size_t i = 0; i < cheap.pictures.size(); ++i)
      ASSERT_EQ(cheap.pictures[i], whole.pictures[i]) << (windowed ? "windowed" : "full screen") << ", frame " << i;
    // The board alone is hundreds of copies; a paused frame repaints the banner's few cells and the panel.
    EXPECT_GT(whole.fewestCopies, 250u);
    EXPECT_LT(cheap.fewestCopies, 60u);
  }
}

TEST(DrawBoard, APausedPictureHoldsUntilTheBannerMoves) {
  const StillRun run = PlayWithPauses(false, false);
  int holds = 0, moves = 0;
  for (size_t i = 0; i < run.pictures.size(); ++i) {
    if (!run.paused[i]) continue;
    const uint32_t hold = run.holds[i];
    ASSERT_GT(hold, 0u) << "frame " << i;
    ASSERT_LE(hold, 75u);
    holds += 1;
    // Frames of 20 ms: the same picture while the hold lasts, a new one at
    // its end (the hold runs two milliseconds past the world frame that moves it).
    const size_t same = (hold - 2) / 20 - (hold < 75 ? 1 : 0);
    for (size_t k = 1; k <= same && i + k < run.pictures.size() && run.paused[i + k]; ++k)
      ASSERT_EQ(run.pictures[i + k], run.pictures[i]) << "frame " << i << " held " << hold;
    if (hold < 75 && i + same + 1 < run.pictures.size() && run.paused[i + same + 1]) {
      EXPECT_NE(run.pictures[i + same + 1], run.pictures[i]) << "frame " << i << " held " << hold;
      moves += 1;
    }
  }
  EXPECT_EQ(holds, 120);
  EXPECT_GT(moves, 20);  // the wave's steep parts: a row every frame or two
  // The counter and the note change on their own clocks: no hold while they show.
  int over = 0;
  for (size_t i = 0; i < run.pictures.size(); ++i) {
    if (!run.overBoard[i]) continue;
    EXPECT_EQ(run.holds[i], 0u) << "frame " << i;
    over += 1;
  }
  EXPECT_GT(over, 80);
}

}  // namespace
