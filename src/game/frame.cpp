#include "game/frame.h"

#include "app/globals.h"
#include "gfx/draw.h"
#include "platform/platform.h"

void MeasureFrameTime() {
  FrameClock& c = gFrame;
  const uint32_t now = platform::TickCount();
  c.frameMs = static_cast<int32_t>(now - c.lastTick);
  if (c.frameMs > 90 || c.frameMs < 0) c.frameMs = 20;  // a stall, a dialog or the first frame
  c.lastTick = now;
}

static void DecisionTick() {
  if (gTank.alive && gGame.timeLeft < 0) gGame.OnOutOfTime();
  gTank.TankUpdate();
  gBoard.ScanStones();
  gBoard.ScanBombs();
  gMushrooms.GrowColony();
  gBoard.UpdateExplosions();
  gYellowMutants.Think();
  gPurpleMutants.Think();
  gBoard.ApplyCellWrites();
  gTank.ClearTankCell();
  gFrame.stepProgress = 0;
  gFrame.stepDone = false;
  gFrame.decisionTicks += 1;
}

// Every mover slides by the same pixels; at 40 they all arrive at once. The
// menu's board runs the same without a tank.
static void MovementFrame(bool withTank) {
  FrameClock& c = gFrame;
  c.stepPixels = static_cast<int32_t>(static_cast<float>(c.frameMs) * gSpeedFactor);
  c.stepProgress += c.stepPixels;
  if (c.stepProgress >= 40) {
    // The pixels beyond 40 are lost.
    if (withTank) {
      gTank.FinishStep();
      gTank.MarkTankCell();
    }
    gYellowMutants.FinishAllSteps();
    gPurpleMutants.FinishAllSteps();
    gStones.LandStones();
    gBombs.LandBombs();
    c.stepDone = true;
    c.stepsCompleted += 1;
  } else {
    if (withTank) gTank.Advance(c.stepPixels);
    gStones.AdvanceAll(c.stepPixels);
    gBombs.AdvanceAll(c.stepPixels);
    gYellowMutants.AdvanceAll(c.stepPixels);
    gPurpleMutants.AdvanceAll(c.stepPixels);
  }
}

void RunWorld() {
  if (gGame.levelWon) gTank.TankUpdate();  // only watches for the key to the next level
  if (gControls.paused && gControls.anyKey) gGame.ResumeOnKey();
  if (!gControls.paused && !gGame.levelWon) {
    gGame.TickLevelClock(gFrame.frameMs);
    if (gFrame.stepDone)
      DecisionTick();
    else
      MovementFrame(true);
  }
  gBanner.UpdateBanner(gFrame.frameMs);
}

void GameFrame() {
  MeasureFrameTime();
  RunWorld();
  DrawPlayScreen(gFrame.stepProgress);
  CountFps();
}

void CountFps() {
  if (!gControls.fpsShown) return;
  FpsCounter& f = gFps;
  DrawFpsText(f.fpsValue, 0, 0);  // onto the page just presented
  const uint32_t now = gFrame.lastTick;
  f.frames += 1;
  if (now - f.markTick > 1000) {
    f.fpsValue = (f.frames - f.markFrames) * 1000 / (now - f.markTick);
    f.markTick = now;
    f.markFrames = f.frames;
  }
}

void RunMenuSimulation() {
  FrameClock& c = gFrame;
  if (!c.stepDone) {
    MovementFrame(false);
    return;
  }
  gBoard.ScanStones();
  gBoard.ScanBombs();
  gBoard.UpdateExplosions();
  gYellowMutants.Think();
  gPurpleMutants.Think();
  gBoard.ApplyCellWrites();
  c.stepProgress = 0;
  c.stepDone = false;
  c.decisionTicks += 1;
}
