/*
 * Holds cell changes back in a fixed list until they are applied together, and finds what is
 * moving into a cell.
 */
#include "board/board.h"

#include "game/world.h"

void Board::QueueCellWrite(int32_t x, int32_t y, CellCode code) {
  if (cellWriteCount >= kMaxCellWrites) return;  // a full list drops the entry
  cellWrites[cellWriteCount++] = CellWrite{x, y, code};
}

// In queue order, so the last write to a cell wins.
void Board::ApplyCellWrites() {
  for (int32_t i = 0; i < cellWriteCount; ++i) SetCell(cellWrites[i].x, cellWrites[i].y, cellWrites[i].code);
  cellWriteCount = 0;
}

// The first test that holds decides, stones before bombs before the tank.
CellCode Board::IncomingAt(int32_t x, int32_t y, int32_t askerX, int32_t askerY) const {
  if (gStones.StoneHeadingInto(x, y)) return CellStoneAny;
  if (gBombs.BombHeadingInto(x, y)) return CellBomb;
  if (gTank.TargetsCell(x, y)) return CellTank;
  if (gYellowMutants.TargetsCell(x, y, askerX, askerY)) return CellYellowMutant;
  if (gPurpleMutants.TargetsCell(x, y, askerX, askerY)) return CellPurpleMutant;
  return CellEmpty;
}
