// The frame counter, switched on and off by F9 during a pause.
#pragma once

#include <cstdint>

struct FpsCounter {
  uint32_t frames;
  uint32_t fpsValue;
  uint32_t markTick;
  uint32_t markFrames;
};
extern FpsCounter gFps;

// While the counter is shown: count this frame and recompute once a second.
void CountFps();
