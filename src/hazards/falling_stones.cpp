#include "hazards/falling_stones.h"

#include "actors/pool.h"
#include "game/world.h"
#include "sound/sound_bank.h"

void Board::ScanStones() {
  // Bottom row first, right to left: the order decides which of two stones
  // takes a free cell.
  for (int32_t y = height - 1; y >= 1; --y) {
    // Only the row's stones, right to left, as a walk over every cell would meet them.
    for (int32_t x = width; (x = PrevInRow(stoneRows, x, y)) >= 1;) {
      const CellCode k = GetCell(x, y);
      const int32_t look = k - CellStone0;
      const CellCode b = GetCell(x, y + 1);
      if (b == CellEmpty) {
        // Falls even when something else is entering the cell below.
        QueueCellWrite(x, y, CellEmpty);
        gStones.StartStone(x, y, DirDown, look);
        continue;
      }
      if (b == CellTank || b == CellBrickWall || b == CellEarth || b == CellExplosion) continue;
      if (CanRollTo(x, y, 1)) {
        // A stone about to enter the right side holds this one back; the
        // left is not tried then.
        if (!gStones.StoneHeadingInto(x + 1, y)) {
          QueueCellWrite(x, y, CellEmpty);
          gStones.StartStone(x, y, DirRight, look);
        }
        continue;
      }
      if (CanRollTo(x, y, -1) && !gStones.StoneHeadingInto(x - 1, y)) {
        QueueCellWrite(x, y, CellEmpty);
        gStones.StartStone(x, y, DirLeft, look);
      }
    }
  }
}

void FallingStonePool::StartStone(int32_t x, int32_t y, int32_t direction, int32_t look) {
  const int32_t slot = FirstFreeSlot(stones, top);  // a full pool drops the stone in slot 0
  if (slot >= top) top = slot + 1;
  FallingStone& s = stones[slot];
  s.inUse = true;
  s.cellX = x;
  s.cellY = y;
  s.offsetX = 0;
  s.offsetY = 0;
  s.direction = direction;
  s.moving = true;
  s.look = static_cast<uint8_t>(look & 3);
}

void FallingStonePool::AdvanceAll(int32_t pixels) {
  for (int32_t i = 0; i < top; ++i)
    if (stones[i].inUse) stones[i].Advance(pixels);
}

void FallingStonePool::LandStones() {
  for (int32_t i = 0; i < top; ++i) {
    FallingStone& s = stones[i];
    if (!s.inUse) continue;
    const int32_t nx = s.NextX(), ny = s.NextY();
    gBoard.SetCell(nx, ny, static_cast<CellCode>(CellStone0 + s.look));
    s.inUse = false;
    if (s.direction != DirDown) continue;  // rolled or pushed: it only takes its new cell
    const int32_t ux = nx, uy = ny + 1;
    switch (gBoard.GetCell(ux, uy)) {
      case CellTank:
        PlaySoundEvent(SoundStoneOnTank, nx, ny);
        gTank.DestroyTank(LossDestroyed);
        break;
      case CellYellowMutant:
        gExplosions.StartExplosion(ux, uy, PhaseLit);
        gYellowMutants.KillAt(ux, uy);
        break;
      case CellPurpleMutant:
        gExplosions.StartExplosion(ux, uy, PhaseLit);
        gPurpleMutants.KillAt(ux, uy);
        break;
      case CellHardWall:
      case CellBrickWall:
      case CellStone0:
      case CellStone1:
      case CellStone2:
      case CellStone3: PlaySoundEvent(SoundStoneOnHard, nx, ny); break;
      case CellEarth:
      case CellMushroom: PlaySoundEvent(SoundStoneOnSoft, nx, ny); break;
      case CellBomb:
      case CellBombBox:
      case CellFuelBarrel:
      case CellExtraTank:
        PlaySoundEvent(SoundStoneOnHard, nx, ny);
        gExplosions.StartExplosion(ux, uy, PhaseLit);
        break;
      default:  // empty (falls on next tick), 7, explosion
        break;
    }
  }
  LowerTop(stones, &top);
}

bool FallingStonePool::StoneHeadingInto(int32_t x, int32_t y) const {
  for (int32_t i = 0; i < top; ++i)
    if (stones[i].inUse && stones[i].NextCellIs(x, y)) return true;
  return false;
}

void FallingStonePool::ClearAll() {
  for (FallingStone& s : stones) s.inUse = false;
  top = 0;
}
