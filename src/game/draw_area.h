// The part of the screen the board is shown in, and where the status panel's
// column starts. The game and the menu each set their own layout; drawing
// offsets into it and clips to it.
#pragma once

#include <cstdint>

struct DrawArea {
  int32_t left, top, right, bottom, width, height;
  int32_t panelX, panelY;
};
