// The scrolling view of the board: the focus point stays centred and the
// view stops at the board's edges.
#pragma once

#include <cstdint>

struct ViewOrigin {
  int32_t x, y;
};

// Where the board's top-left pixel lands in a W x H area focused on the
// centre of cell (focusX, focusY) moved by (focusDx, focusDy).
ViewOrigin ComputeViewOrigin(int32_t areaW, int32_t areaH, int32_t boardW, int32_t boardH, int32_t focusX,
                             int32_t focusY, int32_t focusDx, int32_t focusDy);

void DrawBoard(int32_t focusX, int32_t focusY, int32_t focusDx, int32_t focusDy, int32_t stepProgress);
void DrawPlayScreen(int32_t stepProgress);
