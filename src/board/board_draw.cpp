/*
 * Works out where the board lands in the drawing area for a given focus, and stores the board
 * pixel at the centre of the view as the listener position.
 */
#include "board/board_draw.h"

#include "app/globals.h"

// With a 640-pixel area, 26 columns and no offset, focusX 10 gives fx 420 and x -100; focusX 24
// gives fx 980, and 980 + 320 passes 1040, so x stops at -400.
ViewOrigin ComputeViewOrigin(int32_t areaW, int32_t areaH, int32_t boardW, int32_t boardH, int32_t focusX,
                             int32_t focusY, int32_t focusDx, int32_t focusDy) {
  const int32_t halfW = areaW / 2, halfH = areaH / 2;
  const int32_t fx = kCellPixels * focusX + focusDx + 20;
  const int32_t fy = kCellPixels * focusY + focusDy + 20;
  ViewOrigin o;
  o.x = fx < halfW ? 0 : halfW - fx;
  if (fx + halfW > kCellPixels * boardW) o.x = 2 * halfW - kCellPixels * boardW;  // this test wins
  o.y = fy < halfH ? 0 : halfH - fy;
  if (fy + halfH > kCellPixels * boardH) o.y = 2 * halfH - kCellPixels * boardH;
  return o;
}

void DrawBoard(int32_t focusX, int32_t focusY, int32_t focusDx, int32_t focusDy, int32_t stepProgress) {
  (void)stepProgress;
  const ViewOrigin o = ComputeViewOrigin(gDrawArea.width, gDrawArea.height, gBoard.width, gBoard.height, focusX,
                                         focusY, focusDx, focusDy);
  // The sound bank pans and weakens positioned sounds from here.
  gBoard.listenerX = gDrawArea.width / 2 - o.x;
  gBoard.listenerY = gDrawArea.height / 2 - o.y;
}

void DrawPlayScreen(int32_t stepProgress) {
  DrawBoard(gTank.cellX, gTank.cellY, gTank.offsetX, gTank.offsetY, stepProgress);
}
