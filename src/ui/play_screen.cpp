/*
 * Draws a frame of play: board and panel, then the note, then the page is presented.
 */
#include "ui/play_screen.h"

#include "game/world.h"
#include "gfx/board_draw.h"
#include "gfx/display.h"
#include "gfx/fps.h"
#include "gfx/screen_note.h"
#include "ui/status_panel.h"

namespace {
int32_t gProgressDrawn = 0;
void BoardAndPanel() {
  DrawBoard(gTank.cellX, gTank.cellY, gTank.offsetX, gTank.offsetY, gProgressDrawn);
  gStatusPanel.Draw();
}
}  // namespace

void DrawPlayScreen(int32_t stepProgress) {
  // The callback takes no arguments, so the progress must be stored here before BoardAndPanel
  // runs.
  gProgressDrawn = stepProgress;
  DrawRepaintingWhatMoved(BoardAndPanel);
  DrawNote();
  PresentFrame();
}

void DrawGameFrame(int32_t lead) {
  NudgeMovers(lead, true);
  DrawPlayScreen(gFrame.stepProgress + lead);
  NudgeMovers(-lead, true);
  CountFps();
}
