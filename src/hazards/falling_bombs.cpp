/*
 * Moves bombs between the board and a pool of bombs in flight. ScanBombs takes a bomb that can
 * fall or roll off its cell and starts it, AdvanceAll shifts those in flight by pixels, and
 * LandBombs ends each flight at its next cell, with a bomb or an explosion. LandBombs does not
 * check how far a bomb has moved, so it belongs after the step is complete.
 */
#include "hazards/falling_bombs.h"

#include "actors/pool.h"
#include "game/world.h"
#include "sound/sound_bank.h"

// Both pools are asked, since a stone and a bomb landing on one cell would overwrite each other.
static bool HeadingInto(int32_t x, int32_t y) { return gStones.StoneHeadingInto(x, y) || gBombs.BombHeadingInto(x, y); }

void Board::ScanBombs() {
  for (int32_t y = height - 1; y >= 1; --y) {
    for (int32_t x = width; (x = PrevInRow(bombRows, x, y)) >= 1;) {
      if (GetCell(x, y + 1) == CellYellowMutant) {
        gYellowMutants.KillAt(x, y + 1);
        gExplosions.StartExplosion(x, y + 1, PhaseLit);
      }
      // Read only now: a mutant killed above has left CellExplosion here, so the bomb stays put in
      // this scan.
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
        // Also reached when the right cell is free but already claimed: the bomb waits and the
        // left is not tried.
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
  const int32_t slot = FirstFreeSlot(bombs, top);  // a full pool drops the bomb in slot 0
  if (slot >= top) top = slot + 1;
  FallingBomb& b = bombs[slot];
  b.inUse = true;
  b.cellX = x;
  b.cellY = y;
  b.offsetX = 0;
  b.offsetY = 0;
  b.direction = direction;
  b.moving = true;
}

void FallingBombPool::AdvanceAll(int32_t pixels) {
  for (int32_t i = 0; i < top; ++i)
    if (bombs[i].inUse) bombs[i].Advance(pixels);
}

void FallingBombPool::LandBombs() {
  for (int32_t i = 0; i < top; ++i) {
    FallingBomb& b = bombs[i];
    if (!b.inUse) continue;
    b.inUse = false;
    const int32_t nx = b.NextX(), ny = b.NextY();
    if (b.direction != DirDown) {
      gBoard.SetCell(nx, ny, CellBomb);  // pushed or rolled: rests, whatever is below
      continue;
    }
    // The cell under the landing place decides: a bomb falling from (4, 2) lands on (4, 3) and
    // looks at (4, 4).
    const CellCode u = gBoard.GetCell(nx, ny + 1);
    if (u == CellYellowMutant) {
      gYellowMutants.KillAt(nx, ny + 1);
      gExplosions.StartExplosion(nx, ny + 1, PhaseLit);
    } else if (u == CellPurpleMutant) {
      gPurpleMutants.KillAt(nx, ny + 1);
      // The bomb is not written back; the explosion on the mutant's cell takes its place.
      gExplosions.StartExplosion(nx, ny + 1, PhaseLit);
    } else if (u == CellEmpty || u == CellExplosion) {
      gBoard.SetCell(nx, ny, CellBomb);
    } else {
      // Lit on the bomb's own cell, so the first update only arms it and the second blasts the
      // neighbours.
      gExplosions.StartExplosion(nx, ny, PhaseLit);
    }
  }
  LowerTop(bombs, &top);
}

bool FallingBombPool::BombHeadingInto(int32_t x, int32_t y) const {
  for (int32_t i = 0; i < top; ++i)
    if (bombs[i].inUse && bombs[i].NextCellIs(x, y)) return true;
  return false;
}

void FallingBombPool::ClearAll() {
  for (FallingBomb& b : bombs) b.inUse = false;
  top = 0;
}
