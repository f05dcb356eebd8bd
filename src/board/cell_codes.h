// Cell codes of the board and the direction tables every mover uses.
#pragma once

#include <cstdint>

using CellCode = uint8_t;

enum : CellCode {
  CellTank = 0,
  CellYellowMutant = 1,
  CellPurpleMutant = 2,
  CellHardWall = 3,
  CellBrickWall = 4,
  CellEarth = 5,
  CellEmpty = 6,
  CellStoneAny = 7,  // a random-look stone in a level file; a bomb that just started falling in play
  CellBomb = 8,
  CellBombBox = 9,
  CellFuelBarrel = 10,
  CellMushroom = 11,
  CellExplosion = 12,
  CellExtraTank = 13,
  CellUnused = 14,
  CellStone0 = 15,
  CellStone1 = 16,
  CellStone2 = 17,
  CellStone3 = 18,
};

inline bool IsStone(CellCode c) { return c >= CellStone0 && c <= CellStone3; }

// 0 left, 1 up, 2 right, 3 down, 4 up-left, 5 up-right, 6 down-right, 7 down-left.
enum Direction : int32_t { DirLeft = 0, DirUp = 1, DirRight = 2, DirDown = 3 };
inline constexpr int32_t kDx[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
inline constexpr int32_t kDy[8] = {0, -1, 0, 1, -1, -1, 1, 1};
inline int32_t TurnLeft(int32_t d) { return (d + 3) % 4; }
inline int32_t TurnRight(int32_t d) { return (d + 1) % 4; }

inline constexpr int32_t kCellPixels = 40;
