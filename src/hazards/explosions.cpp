#include "hazards/explosions.h"

#include "game/world.h"
#include "sound/sound_bank.h"

void Board::UpdateExplosions() { gExplosions.Update(); }

void ExplosionPool::StartExplosion(int32_t x, int32_t y, ExplosionPhase phase) {
  if (gBoard.GetCell(x, y) == CellExplosion) StopExplosionAt(x, y);  // one explosion per cell
  // A full pool replaces slot 0; its cell keeps 12 with nothing behind it.
  const int32_t slot = live.FirstFree();
  Explosion& e = explosions[slot];
  if (e.inUse) onCell.Remove(e.cellX, e.cellY, slot);
  live.Set(slot);
  onCell.Add(x, y, slot);
  e.inUse = true;
  e.cellX = x;
  e.cellY = y;
  e.phase = phase;
  e.fresh = true;
  gBoard.SetCell(x, y, CellExplosion);
}

// Two passes: older explosions first, then those started since the last
// update (and during pass 1), so each advances at most once per tick.
void ExplosionPool::Update() {
  for (int32_t i = live.NextFrom(0); i >= 0; i = live.NextFrom(i + 1))
    if (!explosions[i].fresh) AdvanceOne(explosions[i]);
  for (int32_t i = live.NextFrom(0); i >= 0; i = live.NextFrom(i + 1)) {
    Explosion& e = explosions[i];
    if (e.fresh) {
      e.fresh = false;
      AdvanceOne(e);
    }
  }
}

void ExplosionPool::AdvanceOne(Explosion& e) {
  switch (e.phase) {
    case PhaseLit: e.phase = PhaseBlast; break;
    case PhaseShort: e.phase = PhaseBurning; break;
    case PhaseBlast: {
      e.phase = PhaseBurning;
      const int32_t x = e.cellX, y = e.cellY;  // e may be reused by the blasts below
      for (int32_t d = 0; d < 8; ++d) ExplodeNeighbour(x + kDx[d], y + kDy[d]);
      PlaySoundEvent(SoundBlast, x, y);
      break;
    }
    case PhaseBurning: e.phase = PhaseBurningDown; break;
    case PhaseBurningDown:
      e.phase = PhaseDying;
      // A tank, mutant or stone that was already on its way into the cell when
      // the blast reached it has arrived in the fire since; it keeps its cell.
      if (gBoard.GetCell(e.cellX, e.cellY) == CellExplosion) gBoard.SetCell(e.cellX, e.cellY, CellEmpty);
      break;
    default:  // dying: the last picture has been shown
      Free(static_cast<int32_t>(&e - explosions));
      break;
  }
}

void ExplosionPool::ExplodeNeighbour(int32_t x, int32_t y) {
  switch (gBoard.GetCell(x, y)) {
    case CellTank: gTank.DestroyTank(LossDestroyed); break;
    case CellYellowMutant:
      gYellowMutants.KillAt(x, y);
      StartExplosion(x, y, PhaseShort);
      break;
    case CellPurpleMutant:
      gPurpleMutants.KillAt(x, y);
      StartExplosion(x, y, PhaseShort);
      break;
    case CellBrickWall:
    case CellEarth:
    case CellEmpty:
    case CellStone0:
    case CellStone1:
    case CellStone2:
    case CellStone3: StartExplosion(x, y, PhaseShort); break;
    case CellBomb:
    case CellBombBox:
    case CellFuelBarrel:
    case CellExtraTank: StartExplosion(x, y, PhaseLit); break;
    case CellMushroom:
      gMushrooms.RemoveMushroomAt(x, y);
      StartExplosion(x, y, PhaseShort);
      break;
    case CellExplosion: {
      // One that has yet to blast is left alone; a spent or short one burns again.
      const int32_t p = ExplosionPhaseAt(x, y);
      if (p != PhaseLit && p != PhaseBlast) {
        StopExplosionAt(x, y);
        StartExplosion(x, y, PhaseShort);
      }
      break;
    }
    default:  // hard wall, a falling bomb's start cell
      break;
  }
}

void ExplosionPool::Free(int32_t slot) {
  Explosion& e = explosions[slot];
  e.inUse = false;
  live.Clear(slot);
  onCell.Remove(e.cellX, e.cellY, slot);
}

int32_t ExplosionPool::FirstAt(int32_t x, int32_t y) const {
  if (!onCell.MayHold(x, y)) return -1;
  if (const int32_t only = onCell.OnlySlot(x, y); only >= 0) return only;
  for (int32_t i = live.NextFrom(0); i >= 0; i = live.NextFrom(i + 1))
    if (explosions[i].cellX == x && explosions[i].cellY == y) return i;
  return -1;
}

void ExplosionPool::StopExplosionAt(int32_t x, int32_t y) {
  const int32_t i = FirstAt(x, y);
  if (i < 0) return;
  gBoard.SetCell(x, y, CellEmpty);
  Free(i);
  explosions[i].fresh = false;
}

int32_t ExplosionPool::ExplosionPhaseAt(int32_t x, int32_t y) const {
  const int32_t i = FirstAt(x, y);
  return i < 0 ? PhaseBurningDown : explosions[i].phase;
}

int32_t ExplosionPool::ExplosionTile(int32_t phase, int32_t stepProgress) {
  int32_t tile = 32;
  switch (phase) {
    case PhaseBurning: tile = 34; break;
    case PhaseBurningDown: tile = 36; break;
    case PhaseDying: tile = 38; break;
    default: break;
  }
  return tile + (stepProgress >= 20 ? 1 : 0);
}

void ExplosionPool::ClearAll() {
  for (Explosion& e : explosions) e.inUse = false;
  live.ClearAll();
  onCell.ClearAll();
}
