// The one grid of 26 by 26 cells, its deferred cell writes and the
// operations that scan it.
#pragma once

#include <bit>
#include <cstdint>

#include "board/cell_codes.h"

struct CellWrite {
  int32_t x;
  int32_t y;
  CellCode code;
};

class Board {
 public:
  static constexpr int32_t kSize = 26;
  static constexpr int32_t kMaxCellWrites = 500;

  virtual ~Board() = default;

  // Outside the grid reads as hard wall and writes go nowhere, so a bad
  // coordinate can never reach past the cell array.
  CellCode GetCell(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return CellHardWall;
    return cells[kSize * x + y];
  }
  void SetCell(int32_t x, int32_t y, CellCode code) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    cells[kSize * x + y] = code;
    const uint32_t bit = uint32_t{1} << x;
    stoneRows[y] = IsStone(code) ? stoneRows[y] | bit : stoneRows[y] & ~bit;
    bombRows[y] = code == CellBomb ? bombRows[y] | bit : bombRows[y] & ~bit;
  }

  // The column of the nearest marked cell left of column x in row y of
  // `rows` (stoneRows or bombRows), or -1: the scans walk a row right to left.
  static int32_t PrevInRow(const uint32_t (&rows)[kSize], int32_t x, int32_t y) {
    if (y < 0 || y >= kSize || x <= 0) return -1;
    const uint32_t left = x >= kSize ? rows[y] : rows[y] & ((uint32_t{1} << x) - 1);
    return left ? 31 - std::countl_zero(left) : -1;
  }

  // Objects leaving a cell during a decision tick queue it to be emptied, so
  // every test made later in the same tick still sees the old code.
  void QueueCellWrite(int32_t x, int32_t y, CellCode code);
  void ApplyCellWrites();
  void ClearCellWrites() { cellWriteCount = 0; }

  // Which moving object is entering (x, y); the mutant asking from
  // (askerX, askerY) never counts itself.
  CellCode IncomingAt(int32_t x, int32_t y, int32_t askerX, int32_t askerY) const;

  // A stone or bomb at (x, y) may roll to column x + side (-1 or 1): that cell
  // and the one below it are empty, and no stone or bomb rests above it.
  bool CanRollTo(int32_t x, int32_t y, int32_t side) const {
    const CellCode above = GetCell(x + side, y - 1);
    return GetCell(x + side, y) == CellEmpty && GetCell(x + side, y + 1) == CellEmpty && !IsStone(above) &&
           above != CellBomb;
  }

  bool LoadLevel(int32_t n);
  void SpawnObjects();
  void ScanStones();
  void ScanBombs();
  void UpdateExplosions();

  int32_t width = 0;
  int32_t height = 0;
  int32_t timeLimit = 0;
  int32_t cellWriteCount = 0;
  CellWrite cellWrites[kMaxCellWrites] = {};
  CellCode cells[kSize * kSize] = {};  // column by column: cell (x, y) is element 26x + y
  // Row by row, bit x for column x: the cells holding a resting stone, and a
  // resting bomb. SetCell keeps them, so the scans visit only those cells.
  uint32_t stoneRows[kSize] = {};
  uint32_t bombRows[kSize] = {};
};
