// Stones in flight: started by the board's scan or by the tank's push,
// carried one cell per step, written back onto the board when they land.
#pragma once

#include <cstdint>

#include "actors/moving_object.h"

class FallingStone : public MovingObject {
 public:
  uint8_t look = 0;
  bool inUse = false;
};

class FallingStonePool {
 public:
  static constexpr int32_t kCapacity = 150;

  virtual ~FallingStonePool() = default;

  void StartStone(int32_t x, int32_t y, int32_t direction, int32_t look);
  void AdvanceAll(int32_t pixels);
  void LandStones();
  bool StoneHeadingInto(int32_t x, int32_t y) const;
  void ClearAll();

  FallingStone stones[kCapacity];
  // One past the highest slot that may be in use: the loops and the search
  // for a free slot stop here, since no slot above it is.
  int32_t top = 0;
};
