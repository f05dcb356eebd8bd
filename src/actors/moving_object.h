// Everything that travels from one cell to the next: it stands on a cell and,
// while it moves, carries a pixel offset toward the neighbouring cell.
#pragma once

#include <cstdint>

#include "board/cell_codes.h"

class MovingObject {
 public:
  virtual ~MovingObject() = default;

  void Place(int32_t x, int32_t y) {
    cellX = x;
    cellY = y;
    offsetX = 0;
    offsetY = 0;
    direction = DirRight;
  }

  void Advance(int32_t pixels) {
    if (!moving) return;
    switch (direction) {
      case DirLeft: offsetX -= pixels; break;
      case DirUp: offsetY -= pixels; break;
      case DirRight: offsetX += pixels; break;
      case DirDown: offsetY += pixels; break;
      default: break;
    }
  }

  // Arrives on the next cell; `moving` stays as it was until the next decision.
  void FinishStep() {
    if (!moving) return;
    switch (direction) {
      case DirLeft:
        cellX -= 1;
        offsetX = 0;
        break;
      case DirUp:
        cellY -= 1;
        offsetY = 0;
        break;
      case DirRight:
        cellX += 1;
        offsetX = 0;
        break;
      case DirDown:
        cellY += 1;
        offsetY = 0;
        break;
      default: break;
    }
  }

  int32_t CurrentTile() const { return tileBase + direction; }
  int32_t NextX() const { return cellX + kDx[direction & 7]; }
  int32_t NextY() const { return cellY + kDy[direction & 7]; }
  bool NextCellIs(int32_t x, int32_t y) const { return NextX() == x && NextY() == y; }

  bool moving = false;
  int32_t cellX = 0;
  int32_t cellY = 0;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  int32_t direction = 0;
  int32_t tileBase = 0;
};
