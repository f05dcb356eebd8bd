// Explosions: one cell each, advanced once per decision tick; a full one
// blasts its eight neighbours in phase 1, a short one only burns out.
#pragma once

#include <cstdint>

#include "actors/pool.h"

class Explosion {
 public:
  virtual ~Explosion() = default;
  bool fresh = false;
  bool inUse = false;
  int32_t phase = 0;
  int32_t cellY = 0;
  int32_t cellX = 0;
};

// A full explosion is lit, blasts, burns, burns down and dies; a short one
// (a neighbour caught by a blast) starts at PhaseShort and only burns out.
enum ExplosionPhase : int32_t {
  PhaseLit = 0,
  PhaseBlast = 1,
  PhaseBurning = 2,
  PhaseBurningDown = 3,
  PhaseDying = 4,
  PhaseShort = 21,
};

class ExplosionPool {
 public:
  static constexpr int32_t kCapacity = 340;

  virtual ~ExplosionPool() = default;

  void StartExplosion(int32_t x, int32_t y, ExplosionPhase phase);
  void Update();
  void StopExplosionAt(int32_t x, int32_t y);
  int32_t ExplosionPhaseAt(int32_t x, int32_t y) const;
  static int32_t ExplosionTile(int32_t phase, int32_t stepProgress);
  void ClearAll();

  Explosion explosions[kCapacity];
  // Kept with every `inUse` change: which slots are live, and how many live
  // explosions each cell has (a cell without one is never searched).
  LiveSlots<kCapacity> live;
  CellCounts onCell;

 private:
  void AdvanceOne(Explosion& e);
  void Free(int32_t slot);
  // The first live explosion on (x, y) in slot order, or -1.
  int32_t FirstAt(int32_t x, int32_t y) const;
  void ExplodeNeighbour(int32_t x, int32_t y);
};
