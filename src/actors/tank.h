// The player's digging tank.
#pragma once

#include <cstdint>

#include "actors/moving_object.h"

enum LossReason : int32_t { LossDestroyed = 0, LossOutOfTime = 1, LossSelfDestruct = 2 };

class Tank : public MovingObject {
 public:
  Tank() { tileBase = 0; }

  void TankUpdate();
  void MarkTankCell();
  void ClearTankCell();
  void DestroyTank(LossReason reason);
  bool TargetsCell(int32_t x, int32_t y) const { return moving && NextCellIs(x, y); }

  bool alive = false;
  int32_t fuel = 0;
  int32_t bombs = 0;
  bool bombKeyUsed = false;

  // The held direction flags as they were at the previous decision tick.
  bool leftWasHeld = false;
  bool upWasHeld = false;
  bool rightWasHeld = false;
  bool downWasHeld = false;

 private:
  void DropReleasedLatches();
  void SaveInputs();
};
