/*
 * Draws the last worked-out frame rate, then counts the frame, so a new rate first shows on the
 * next counted frame.
 */
#include "gfx/fps.h"

#include "game/world.h"
#include "gfx/board_draw.h"
#include "gfx/draw.h"

void CountFps() {
  if (!gControls.fpsShown) return;
  FpsCounter& f = gFps;
  CoveredThisFrame();
  DrawFpsText(f.fpsValue, 0, 0);  // onto the page just presented
  const uint32_t now = gFrame.lastTick;
  f.frames += 1;
  if (now - f.markTick > 1000) {
    // 61 frames in 1016 ms give 61000 / 1016 = 60.
    f.fpsValue = (f.frames - f.markFrames) * 1000 / (now - f.markTick);
    f.markTick = now;
    f.markFrames = f.frames;
  }
}
