#include "actors/mushroom_colony.h"

#include <algorithm>

#include "game/random.h"
#include "game/world.h"
#include "sound/sound_bank.h"

namespace {
// The order in which mushrooms are picked to spread: the smallest stamp
// first, and among equal stamps the highest index.
uint64_t PickOrder(const Mushroom& m, int32_t index) {
  const uint64_t stamp = static_cast<uint32_t>(m.stamp) ^ 0x80000000u;  // signed order as unsigned
  return stamp << 32 | static_cast<uint32_t>(0xFFFF - index);
}

// Below, left, right, above.
constexpr int32_t kOrderX[4] = {0, -1, 1, 0};
constexpr int32_t kOrderY[4] = {1, 0, 0, -1};
}  // namespace

void MushroomColony::AddMushroom(int32_t x, int32_t y) {
  const int32_t slot = live.FirstFree();
  Mushroom& m = mushrooms[slot];
  if (m.inUse) onCell.Remove(m.x, m.y, slot);  // a full colony gives up slot 0
  live.Set(slot);
  onCell.Add(x, y, slot);
  m.x = x;
  m.y = y;
  m.stamp = clock;
  m.inUse = true;
  m.look = static_cast<int8_t>(RandomRange(0, 4));
  gBoard.SetCell(x, y, CellMushroom);
  count += 1;
}

void MushroomColony::Free(int32_t slot) {
  Mushroom& m = mushrooms[slot];
  m.inUse = false;
  live.Clear(slot);
  onCell.Remove(m.x, m.y, slot);
}

void MushroomColony::ClearAll() {
  for (Mushroom& m : mushrooms) m.inUse = false;
  live.ClearAll();
  onCell.ClearAll();
  count = 0;
}

void MushroomColony::GrowColony() {
  if (count == 0) return;
  clock += 1;
  sinceGrowth += 1;
  if (sinceGrowth > interval) {
    SpreadOnce();
    sinceGrowth = 0;
    interval -= 1;
    if (interval < 2) interval = 2;
  }
  if (count > kBurstSize) BurstColony();
}

// Up to 100 attempts, stopping at the first that spreads. Each picks the
// mushroom first in PickOrder and pushes its stamp to clock + 30. Stamps below
// that are tried once each, in that order; once they are all pushed, one
// mushroom stays first and is picked again and again. A failed attempt
// changes nothing but a stamp, so the outcome is found in a few passes
// instead of 100 searches of the whole colony.
void MushroomColony::SpreadOnce() {
  constexpr int32_t kAttempts = 100;
  const int32_t pushed = clock + 30;
  // The mushrooms below the pushed stamp, in PickOrder, and the first of them
  // that has room.
  uint64_t low[kCapacity];
  int32_t lowCount = 0, highestLow = -1, spreader = -1;
  uint64_t spreaderOrder = 0;
  // The others: the highest index already at the pushed stamp, the first above it.
  int32_t highestAtPushed = -1, firstAbove = -1;
  uint64_t firstAboveOrder = 0;
  // From the highest index down, so that among equal stamps the first with
  // room ends the search for the spreader.
  for (int32_t i = live.PrevFrom(kCapacity - 1); i >= 0; i = live.PrevFrom(i - 1)) {
    const Mushroom& m = mushrooms[i];
    const uint64_t order = PickOrder(m, i);
    if (m.stamp < pushed) {
      low[lowCount++] = order;
      highestLow = std::max(highestLow, i);
      if ((spreader < 0 || order < spreaderOrder) && CanSpread(m)) spreader = i, spreaderOrder = order;
    } else if (m.stamp == pushed) {
      highestAtPushed = std::max(highestAtPushed, i);
    } else if (firstAbove < 0 || order < firstAboveOrder) {
      firstAbove = i, firstAboveOrder = order;
    }
  }
  auto indexOf = [](uint64_t order) { return static_cast<int32_t>(0xFFFF - (order & 0xFFFFFFFFu)); };
  auto pushUpTo = [&](uint64_t lastOrder) {
    for (int32_t k = 0; k < lowCount; ++k)
      if (low[k] <= lastOrder) mushrooms[indexOf(low[k])].stamp = pushed;
  };
  if (spreader >= 0) {
    int32_t before = 0;
    for (int32_t k = 0; k < lowCount; ++k) before += low[k] < spreaderOrder ? 1 : 0;
    if (before < kAttempts) {
      pushUpTo(spreaderOrder);
      lastPicked = spreader;
      SpreadFrom(mushrooms[spreader]);
      return;
    }
  }
  if (lowCount >= kAttempts) {  // all 100 attempts go to the first 100 of them, in vain
    std::nth_element(low, low + (kAttempts - 1), low + lowCount);
    const uint64_t last = low[kAttempts - 1];
    pushUpTo(last);
    lastPicked = indexOf(last);
    return;
  }
  pushUpTo(~uint64_t{0});
  // Then the same one is first at every remaining attempt.
  const int32_t again = std::max(highestLow, highestAtPushed) >= 0 ? std::max(highestLow, highestAtPushed) : firstAbove;
  if (again < 0) return;
  mushrooms[again].stamp = pushed;
  lastPicked = again;
  SpreadFrom(mushrooms[again]);
}

bool MushroomColony::CanSpread(const Mushroom& m) const {
  auto open = [](CellCode c) { return c == CellEarth || c == CellEmpty; };
  if (m.x >= 1 && m.y >= 1 && m.x < Board::kSize - 1 && m.y < Board::kSize - 1) {
    const CellCode* c = &gBoard.cells[Board::kSize * m.x + m.y];
    return open(c[1]) || open(c[-Board::kSize]) || open(c[Board::kSize]) || open(c[-1]);
  }
  for (int32_t i = 0; i < 4; ++i) {
    const CellCode c = gBoard.GetCell(m.x + kOrderX[i], m.y + kOrderY[i]);
    if (c == CellEarth || c == CellEmpty) return true;
  }
  return false;
}

bool MushroomColony::SpreadFrom(const Mushroom& m) {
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
  if (!onCell.MayHold(x, y)) return;
  if (const int32_t only = onCell.OnlySlot(x, y); only >= 0) {
    Free(only);
    if (count > 0) count -= 1;
    return;
  }
  for (int32_t i = live.NextFrom(0); i >= 0; i = live.NextFrom(i + 1)) {
    if (mushrooms[i].x == x && mushrooms[i].y == y) {
      Free(i);
      if (count > 0) count -= 1;
      return;
    }
  }
}

void MushroomColony::BurstColony() {
  for (int32_t i = live.NextFrom(0); i >= 0; i = live.NextFrom(i + 1)) {
    gExplosions.StartExplosion(mushrooms[i].x, mushrooms[i].y, PhaseLit);
    mushrooms[i].inUse = false;
  }
  live.ClearAll();  // every one of them is gone
  onCell.ClearAll();
  count = 0;
}

int32_t MushroomColony::LiveCount() const {
  int32_t n = 0;
  for (const Mushroom& m : mushrooms) n += m.inUse ? 1 : 0;
  return n;
}
