// The two mutant species and their pools.
#pragma once

#include <cstdint>

#include "actors/moving_object.h"
#include "actors/pool.h"

class Mutant : public MovingObject {
 public:
  bool inUse = false;
};

class YellowMutant : public Mutant {
 public:
  YellowMutant() { tileBase = 4; }
};

class PurpleMutant : public Mutant {
 public:
  PurpleMutant() { tileBase = 8; }
};

// What both species' pools share: fixed slots, the lowest free slot (slot 0
// when full), loops in index order, and the count of live mutants.
template <class M, CellCode kCode>
class MutantPool {
 public:
  static constexpr int32_t kCapacity = 50;

  virtual ~MutantPool() = default;

  void Spawn(int32_t x, int32_t y) {
    const int32_t slot = FirstFreeSlot(mutants, top);
    if (slot >= top) top = slot + 1;
    M& m = mutants[slot];
    if (m.inUse) standing.Remove(m.cellX, m.cellY, slot);  // a full pool gives up slot 0
    standing.Add(x, y, slot);
    m.cellX = x;
    m.cellY = y;
    m.offsetX = 0;
    m.offsetY = 0;
    m.direction = DirLeft;
    m.moving = false;
    m.inUse = true;
    count += 1;
  }

  void ClearAll() {
    for (M& m : mutants) m.inUse = false;
    count = 0;
    top = 0;
    standing.ClearAll();
  }

  void AdvanceAll(int32_t pixels) {
    for (int32_t i = 0; i < top; ++i)
      if (mutants[i].inUse) mutants[i].Advance(pixels);
  }

  // Arrival at the end of a step: each mutant marks its new cell.
  void FinishAllSteps();

  // A live, moving mutant not standing on (selfX, selfY) whose next cell is
  // (x, y). Only one standing next to (x, y) can be one, since mutants face
  // left, up, right or down only; the cells around are looked at instead of
  // every slot.
  bool TargetsCell(int32_t x, int32_t y, int32_t selfX, int32_t selfY) const {
    for (int32_t d = 0; d < 4; ++d) {
      const int32_t nx = x - kDx[d], ny = y - kDy[d];
      if ((nx == selfX && ny == selfY) || !standing.MayHold(nx, ny)) continue;
      if (const int32_t only = standing.OnlySlot(nx, ny); only >= 0) {
        if (Enters(mutants[only], nx, ny, x, y)) return true;
        continue;
      }
      for (int32_t i = 0; i < top; ++i)
        if (Enters(mutants[i], nx, ny, x, y)) return true;
    }
    return false;
  }

  int32_t LiveCount() const {
    int32_t n = 0;
    for (const M& m : mutants) n += m.inUse ? 1 : 0;
    return n;
  }

  int32_t count = 0;
  M mutants[kCapacity];
  // One past the highest slot that may be in use: loops stop here.
  int32_t top = 0;
  // Where the live mutants stand, kept by Spawn, the steps and the kills.
  // A slot freed by hand stays counted; the questions read each slot again.
  CellCounts standing;

 protected:
  static bool Enters(const M& m, int32_t fromX, int32_t fromY, int32_t x, int32_t y) {
    return m.inUse && m.moving && m.cellX == fromX && m.cellY == fromY && m.NextCellIs(x, y);
  }

  // Frees the live mutant with the lowest index on (x, y); false when none.
  bool Remove(int32_t x, int32_t y) {
    for (int32_t i = 0; i < top; ++i) {
      M& m = mutants[i];
      if (m.inUse && m.cellX == x && m.cellY == y) {
        m.inUse = false;
        count -= 1;
        standing.Remove(x, y, i);
        LowerTop(mutants, &top);
        return true;
      }
    }
    return false;
  }
};

class YellowMutantPool : public MutantPool<YellowMutant, CellYellowMutant> {
 public:
  void Think();
  void KillAt(int32_t x, int32_t y);
};

class PurpleMutantPool : public MutantPool<PurpleMutant, CellPurpleMutant> {
 public:
  void Think();
  void KillAt(int32_t x, int32_t y);
};
