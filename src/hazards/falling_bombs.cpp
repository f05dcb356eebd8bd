#include "hazards/falling_bombs.h"
#include "actors/pool.h"

#include "app/globals.h"

static bool HeadingInto(int32_t x, int32_t y) { return gStones.StoneHeadingInto(x, y) || gBombs.BombHeadingInto(x, y); }

void Board::ScanBombs() {
  for (int32_t y = height - 1; y >= 1; --y) {
    for (int32_t x = width - 1; x >= 1; --x) {
      if (GetCell(x, y) != CellBomb) continue;
      if (GetCell(x, y + 1) == CellYellowMutant) {
        gYellowMutants.KillAt(x, y + 1);
        gExplosions.StartExplosion(x, y + 1, 0);
      }
      const CellCode b = GetCell(x, y + 1);
      // The start cell shows 7 until the queued writes land, so a blast in
      // the same tick leaves the falling bomb alone.
      if (b == CellEmpty) {
        QueueCellWrite(x, y, CellEmpty);
        SetCell(x, y, CellStoneAny);
        gBombs.StartBomb(x, y, DirDown);
        continue;
      }
      // Unlike a stone, a bomb rests on a purple mutant.
      if (b == CellTank || b == CellPurpleMutant || b == CellBrickWall || b == CellEarth || b == CellExplosion)
        continue;
      if (CanRollTo(x, y, 1)) {
        if (!HeadingInto(x + 1, y)) {
          QueueCellWrite(x, y, CellEmpty);
          SetCell(x, y, CellStoneAny);
          gBombs.StartBomb(x, y, DirRight);
        }
        continue;
      }
      if (CanRollTo(x, y, -1) && !HeadingInto(x - 1, y)) {
        QueueCellWrite(x, y, CellEmpty);
        SetCell(x, y, CellStoneAny);
        gBombs.StartBomb(x, y, DirLeft);
      }
    }
  }
}

void FallingBombPool::StartBomb(int32_t x, int32_t y, int32_t direction) {
  FallingBomb& b = bombs[FirstFreeSlot(bombs)];  // a full pool drops the bomb in slot 0
  b.inUse = true;
  b.cellX = x;
  b.cellY = y;
  b.offsetX = 0;
  b.offsetY = 0;
  b.direction = direction;
  b.moving = true;
}

void FallingBombPool::AdvanceAll(int32_t pixels) {
  for (FallingBomb& b : bombs)
    if (b.inUse) b.Advance(pixels);
}

void FallingBombPool::LandBombs() {
  for (FallingBomb& b : bombs) {
    if (!b.inUse) continue;
    b.inUse = false;
    const int32_t nx = b.NextX(), ny = b.NextY();
    if (b.direction != DirDown) {
      gBoard.SetCell(nx, ny, CellBomb);  // pushed or rolled: rests, whatever is below
      continue;
    }
    const CellCode u = gBoard.GetCell(nx, ny + 1);
    if (u == CellYellowMutant) {
      gYellowMutants.KillAt(nx, ny + 1);
      gExplosions.StartExplosion(nx, ny + 1, 0);
    } else if (u == CellPurpleMutant) {
      gPurpleMutants.KillAt(nx, ny + 1);
      gExplosions.StartExplosion(nx, ny + 1, 0);
    } else if (u == CellEmpty || u == CellExplosion) {
      gBoard.SetCell(nx, ny, CellBomb);
    } else {
      gExplosions.StartExplosion(nx, ny, 0);
    }
  }
}

bool FallingBombPool::BombHeadingInto(int32_t x, int32_t y) const {
  for (const FallingBomb& b : bombs)
    if (b.inUse && b.NextCellIs(x, y)) return true;
  return false;
}

void FallingBombPool::ClearAll() {
  for (FallingBomb& b : bombs) b.inUse = false;
}
