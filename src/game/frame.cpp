#include "game/frame.h"

#include <algorithm>

#include "game/world.h"
#include "platform/platform.h"

int32_t MeasureFrameTime() {
  FrameClock& c = gFrame;
  const uint32_t now = platform::TickCount();
  int32_t ms = static_cast<int32_t>(now - c.lastTick);
  if (ms > 90 || ms < 0) ms = 20;  // a stall, a dialog or the first frame
  c.measuredMs = ms;
  c.lastTick = now;
  c.pendingMs += ms;
  const int32_t due = c.pendingMs / kWorldFrameMs;
  c.pendingMs -= due * kWorldFrameMs;
  return due;
}

void DecisionTick(bool inPlay) {
  if (inPlay) {
    if (gTank.alive && gGame.timeLeft < 0) gGame.OnOutOfTime();
    gTank.TankUpdate();
    SeeControls(gControls);  // the tank has read the keys: releases held back for it apply now
  }
  gBoard.ScanStones();
  gBoard.ScanBombs();
  if (inPlay) gMushrooms.GrowColony();
  gBoard.UpdateExplosions();
  gYellowMutants.Think();
  gPurpleMutants.Think();
  gBoard.ApplyCellWrites();
  if (inPlay) gTank.ClearTankCell();
  gFrame.stepProgress = 0;
  gFrame.stepDone = false;
  gFrame.decisionTicks += 1;
}

void NudgeMovers(int32_t pixels, bool withTank) {
  if (pixels == 0) return;
  if (withTank) gTank.Advance(pixels);
  gStones.AdvanceAll(pixels);
  gBombs.AdvanceAll(pixels);
  gYellowMutants.AdvanceAll(pixels);
  gPurpleMutants.AdvanceAll(pixels);
}

int32_t LeadPixels() {
  const FrameClock& c = gFrame;
  if (c.stepDone || c.pendingMs == 0) return 0;
  const int32_t lead = static_cast<int32_t>(static_cast<float>(c.pendingMs) * gSpeedFactor);
  return std::clamp(lead, 0, 40 - c.stepProgress);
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
    NudgeMovers(c.stepPixels, withTank);
  }
}

void RunWorld() {
  gFrame.frameMs = kWorldFrameMs;
  if (gGame.levelWon) {
    gTank.TankUpdate();  // only watches for the key to the next level
    SeeControls(gControls);
  }
  if (gControls.paused && gControls.anyKey) gGame.ResumeOnKey();
  if (!gControls.paused && !gGame.levelWon) {
    gGame.TickLevelClock(gFrame.frameMs);
    if (gFrame.stepDone)
      DecisionTick(true);
    else
      MovementFrame(true);
  }
  gBanner.UpdateBanner(gFrame.frameMs);
}

int32_t AdvancePlay() {
  for (int32_t due = MeasureFrameTime(); due > 0; --due) {
    RunWorld();
    if (!gApp.inGame) break;  // the game ended in this world frame
  }
  const bool worldRuns = gApp.inGame && !gControls.paused && !gGame.levelWon;
  return worldRuns ? LeadPixels() : 0;
}

void RunMenuSimulation() {
  FrameClock& c = gFrame;
  c.frameMs = kWorldFrameMs;
  if (c.stepDone)
    DecisionTick(false);
  else
    MovementFrame(false);
}
