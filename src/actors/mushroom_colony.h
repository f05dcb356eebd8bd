// The mushrooms of a level: they spread at ever shorter intervals and all
// explode at once when the colony grows past 100.
#pragma once

#include <cstdint>

#include "actors/pool.h"

class Mushroom {
 public:
  virtual ~Mushroom() = default;
  int8_t look = 0;
  int32_t stamp = 0;
  int32_t y = 0;
  int32_t x = 0;
  bool inUse = false;
};

class MushroomColony {
 public:
  static constexpr int32_t kCapacity = 500;
  static constexpr int32_t kBurstSize = 100;

  virtual ~MushroomColony() = default;

  void AddMushroom(int32_t x, int32_t y);
  void ClearAll();
  void SetGrowthInterval(int32_t n) { interval = n; }
  void GrowColony();
  void RemoveMushroomAt(int32_t x, int32_t y);
  void BurstColony();
  int32_t LiveCount() const;

  int32_t count = 0;
  int32_t interval = 0;
  int32_t sinceGrowth = 0;
  int32_t clock = 0;
  Mushroom mushrooms[kCapacity];
  int32_t lastPicked = 0;
  // Kept with every `inUse` change, as in the explosion pool.
  LiveSlots<kCapacity> live;
  CellCounts onCell;

 private:
  void SpreadOnce();
  bool SpreadFrom(const Mushroom& m);
  bool CanSpread(const Mushroom& m) const;
  void Free(int32_t slot);
};
