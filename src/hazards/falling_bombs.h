// Bombs in flight. They move like stones but explode when a fall ends on
// anything solid.
#pragma once

#include <cstdint>

#include "actors/moving_object.h"

class FallingBomb : public MovingObject {
 public:
  bool inUse = false;
};

class FallingBombPool {
 public:
  static constexpr int32_t kCapacity = 100;

  virtual ~FallingBombPool() = default;

  void StartBomb(int32_t x, int32_t y, int32_t direction);
  void AdvanceAll(int32_t pixels);
  void LandBombs();
  bool BombHeadingInto(int32_t x, int32_t y) const;
  void ClearAll();

  FallingBomb bombs[kCapacity];
  // One past the highest slot that may be in use (as for the stones).
  int32_t top = 0;
};
