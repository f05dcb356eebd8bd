#include "actors/mutants.h"

#include "game/world.h"
#include "sound/sound_bank.h"

template <class M, CellCode kCode>
void MutantPool<M, kCode>::FinishAllSteps() {
  for (int32_t i = 0; i < top; ++i) {
    M& m = mutants[i];
    if (!m.inUse) continue;
    const int32_t fromX = m.cellX, fromY = m.cellY;
    m.FinishStep();
    if (m.cellX != fromX || m.cellY != fromY) standing.Remove(fromX, fromY, i), standing.Add(m.cellX, m.cellY, i);
    gBoard.SetCell(m.cellX, m.cellY, kCode);
  }
}

template class MutantPool<YellowMutant, CellYellowMutant>;
template class MutantPool<PurpleMutant, CellPurpleMutant>;

static void CheckLastMutant() {
  if (gYellowMutants.count < 1 && gPurpleMutants.count < 1) gGame.OnEnemiesDestroyed();
}

void YellowMutantPool::KillAt(int32_t x, int32_t y) {
  if (Remove(x, y)) CheckLastMutant();
}

void PurpleMutantPool::KillAt(int32_t x, int32_t y) {
  if (Remove(x, y)) CheckLastMutant();
}

// Purple mutants run straight ahead and turn left on the spot when blocked.
void PurpleMutantPool::Think() {
  for (int32_t i = 0; i < top; ++i) {
    PurpleMutant& m = mutants[i];
    if (!m.inUse) continue;
    m.moving = false;
    const int32_t ax = m.NextX(), ay = m.NextY();
    const CellCode front = gBoard.GetCell(ax, ay);
    const int32_t ownX = m.cellX, ownY = m.cellY;
    if (front == CellTank) {
      gTank.DestroyTank(LossDestroyed);
      KillAt(ownX, ownY);
    } else if (front == CellEmpty) {
      m.moving = true;
      if (gBoard.IncomingAt(ax, ay, ownX, ownY) != CellEmpty) m.moving = false;
    } else if (front == CellUnused || front == CellStoneAny) {
      // A bomb that has just started to fall: neither turn nor move.
    } else {
      m.direction = TurnLeft(m.direction);
    }
    // Also for a mutant killed just now: its cell empties with the others.
    gBoard.QueueCellWrite(ownX, ownY, CellEmpty);
  }
}

static bool IsPickup(CellCode c) {
  return c == CellBomb || c == CellBombBox || c == CellFuelBarrel || c == CellMushroom || c == CellExtraTank;
}

// Yellow mutants follow the wall on their left and set off any pickup they brush.
void YellowMutantPool::Think() {
  for (int32_t i = 0; i < top; ++i) {
    YellowMutant& m = mutants[i];
    if (!m.inUse) continue;
    m.moving = false;
    const int32_t ownX = m.cellX, ownY = m.cellY;
    const int32_t ax = m.NextX(), ay = m.NextY();
    const CellCode front = gBoard.GetCell(ax, ay);
    const int32_t leftDir = TurnLeft(m.direction);
    const int32_t sx = ownX + kDx[leftDir], sy = ownY + kDy[leftDir];
    const CellCode left = gBoard.GetCell(sx, sy);

    if (IsPickup(left)) {
      gExplosions.StartExplosion(sx, sy, PhaseBlast);
      KillAt(ownX, ownY);
      // Reads as earth for the rest of the tick so the others treat it as blocked.
      gBoard.SetCell(ownX, ownY, CellEarth);
      if (left == CellMushroom) gMushrooms.RemoveMushroomAt(sx, sy);
    } else if (left == CellEmpty) {
      m.direction = leftDir;
      m.moving = true;
      if (gBoard.IncomingAt(m.NextX(), m.NextY(), ownX, ownY) != CellEmpty) m.moving = false;
    } else if (left == CellTank) {
      KillAt(ownX, ownY);
      gTank.DestroyTank(LossDestroyed);
    } else {
      switch (front) {
        case CellTank:
          KillAt(ownX, ownY);
          gTank.DestroyTank(LossDestroyed);
          break;
        case CellEmpty:
          m.moving = true;
          if (gBoard.IncomingAt(ax, ay, ownX, ownY) != CellEmpty) m.moving = false;
          break;
        case CellBomb:
        case CellBombBox:
        case CellFuelBarrel:
        case CellExtraTank:
          gExplosions.StartExplosion(ax, ay, PhaseBlast);
          KillAt(ownX, ownY);
          gBoard.SetCell(ownX, ownY, CellEarth);
          break;
        case CellMushroom:
          gExplosions.StartExplosion(ax, ay, PhaseBlast);
          KillAt(ownX, ownY);
          gMushrooms.RemoveMushroomAt(ax, ay);
          gBoard.SetCell(ownX, ownY, CellEarth);
          break;
        case CellStoneAny:
        case CellUnused: break;
        default:  // mutants, walls, earth, explosion, stones
          m.direction = TurnRight(m.direction);
          break;
      }
    }
    gBoard.QueueCellWrite(ownX, ownY, CellEmpty);
  }
}
