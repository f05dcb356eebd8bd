// The frame clock: measured milliseconds become pixels; every 40 pixels all
// movers arrive together and the next frame is a decision tick.
#pragma once

#include <cstdint>

struct FrameClock {
  uint32_t lastTick;
  int32_t frameMs;
  int32_t stepPixels;
  int32_t stepProgress;  // StepProgress
  bool stepDone;
  // Counted for the harness and the tests: decision ticks run and steps completed.
  uint64_t decisionTicks;
  uint64_t stepsCompleted;
};

struct FpsCounter {
  uint32_t frames;
  uint32_t fpsValue;
  uint32_t markTick;
  uint32_t markFrames;
};

inline constexpr float kBaseSpeed = 0.42f;

// Frame time: the wrapping difference to the previous frame, a stall charged as 20 ms.
void MeasureFrameTime();

void GameFrame();

// The board machinery the main menu runs behind its buttons: no tank, no
// mushrooms, no clock.
void RunMenuSimulation();

// While the counter is shown: count this frame and recompute once a second.
void CountFps();

// The world-running half of a game frame (no frame time, no drawing).
void RunWorld();
