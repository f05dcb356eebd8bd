#include "actors/mushroom_colony.h"
#include "actors/pool.h"

#include "app/globals.h"
#include "game/random.h"

void MushroomColony::AddMushroom(int32_t x, int32_t y) {
  Mushroom& m = mushrooms[FirstFreeSlot(mushrooms)];
  m.x = x;
  m.y = y;
  m.stamp = clock;
  m.inUse = true;
  m.look = static_cast<int8_t>(RandomRange(0, 4));
  gBoard.SetCell(x, y, CellMushroom);
  count += 1;
}

void MushroomColony::ClearAll() {
  for (Mushroom& m : mushrooms) m.inUse = false;
  count = 0;
}

void MushroomColony::GrowColony() {
  if (count == 0) return;
  clock += 1;
  sinceGrowth += 1;
  if (sinceGrowth > interval) {
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
      // The smallest stamp spreads first; among equals the highest index.
      int32_t best = -1;
      for (int32_t i = 0; i < kCapacity; ++i) {
        if (mushrooms[i].inUse && (best < 0 || mushrooms[i].stamp <= mushrooms[best].stamp)) best = i;
      }
      if (best < 0) break;
      lastPicked = best;
      mushrooms[best].stamp = clock + 30;
      if (SpreadFrom(mushrooms[best])) break;
    }
    sinceGrowth = 0;
    interval -= 1;
    if (interval < 2) interval = 2;
  }
  if (count > kBurstSize) BurstColony();
}

bool MushroomColony::SpreadFrom(const Mushroom& m) {
  // Below, left, right, above.
  static constexpr int32_t kOrderX[4] = {0, -1, 1, 0};
  static constexpr int32_t kOrderY[4] = {1, 0, 0, -1};
  const int32_t x = m.x, y = m.y;  // AddMushroom may reuse m's slot when the pool is full
  for (int32_t i = 0; i < 4; ++i) {
    const CellCode c = gBoard.GetCell(x + kOrderX[i], y + kOrderY[i]);
    if (c == CellEarth || c == CellEmpty) {
      AddMushroom(x + kOrderX[i], y + kOrderY[i]);
      return true;
    }
  }
  return false;
}

void MushroomColony::RemoveMushroomAt(int32_t x, int32_t y) {
  for (Mushroom& m : mushrooms) {
    if (m.inUse && m.x == x && m.y == y) {
      m.inUse = false;
      if (count > 0) count -= 1;
      return;
    }
  }
}

void MushroomColony::BurstColony() {
  for (Mushroom& m : mushrooms) {
    if (!m.inUse) continue;
    gExplosions.StartExplosion(m.x, m.y, 0);
    m.inUse = false;
  }
  count = 0;
}

int32_t MushroomColony::LiveCount() const {
  int32_t n = 0;
  for (const Mushroom& m : mushrooms) n += m.inUse ? 1 : 0;
  return n;
}
