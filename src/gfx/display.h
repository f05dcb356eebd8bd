// The screen modes and the DrawArea that drawing offsets into and clips to.
#pragma once

#include <cstdint>

struct DrawArea {
  int32_t left, top, right, bottom, width, height;
  int32_t panelX, panelY;
};

inline constexpr int32_t kResolutionWidth[3] = {640, 800, 1024};
inline constexpr int32_t kResolutionHeight[3] = {480, 600, 768};

// Switches the screen to ResolutionIndex i (0..2).
bool SetResolution(int32_t i);
