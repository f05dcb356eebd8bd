#include "actors/tank.h"

#include "game/world.h"
#include "sound/sound_bank.h"

void Tank::MarkTankCell() {
  if (alive) gBoard.SetCell(cellX, cellY, CellTank);
}

void Tank::ClearTankCell() {
  if (alive) gBoard.SetCell(cellX, cellY, CellEmpty);
}

void Tank::DestroyTank(LossReason reason) {
  gExplosions.StartExplosion(cellX, cellY, PhaseLit);
  alive = false;
  PlaySoundEvent(SoundStopLoops, 0, 0);
  gGame.OnTankLost(reason);
}

void Tank::DropReleasedLatches() {
  ControlFlags& f = gControls;
  if (leftWasHeld && !f.leftHeld) f.leftPressed = false;
  if (upWasHeld && !f.upHeld) f.upPressed = false;
  if (rightWasHeld && !f.rightHeld) f.rightPressed = false;
  if (downWasHeld && !f.downHeld) f.downPressed = false;
}

void Tank::SaveInputs() {
  ControlFlags& f = gControls;
  f.bombPressed = f.bombHeld;
  leftWasHeld = f.leftHeld;
  upWasHeld = f.upHeld;
  rightWasHeld = f.rightHeld;
  downWasHeld = f.downHeld;
  f.leftPressed = f.leftHeld;
  f.upPressed = f.upHeld;
  f.rightPressed = f.rightHeld;
  f.downPressed = f.downHeld;
}

void Tank::TankUpdate() {
  ControlFlags& f = gControls;
  if (!alive) {
    moving = false;
    if (f.anyKey) {
      f.anyKey = false;
      // A key in the first 500 ms of the message is swallowed.
      if (gBanner.shownMs > 500) {
        if (gGame.lives > 0)
          gGame.RestartLevel();
        else if (gHooks.gameOver)
          gHooks.gameOver();  // back to the main menu
      }
    }
    return;
  }
  if (gGame.levelWon) {
    moving = false;
    if (f.bombPressed || f.leftPressed || f.upPressed || f.rightPressed || f.downPressed) {
      // Each press is used once: one in the first 500 ms is swallowed, and one
      // that leads on cannot lead on again after the last level.
      ClearLatches(f);
      if (gBanner.shownMs > 500) gGame.NextLevel();
    }
    return;
  }
  if (gBoard.GetCell(cellX, cellY) == CellEarth) gBoard.SetCell(cellX, cellY, CellEmpty);

  DropReleasedLatches();
  // The last latched direction in this order wins: down over right over up over left.
  moving = false;
  if (f.leftPressed) direction = DirLeft, moving = true;
  if (f.upPressed) direction = DirUp, moving = true;
  if (f.rightPressed) direction = DirRight, moving = true;
  if (f.downPressed) direction = DirDown, moving = true;

  if (f.selfDestructKey) {
    DestroyTank(LossSelfDestruct);
    return;
  }
  if (f.turnHeld) moving = false;  // turn on the spot

  const int32_t ax = NextX(), ay = NextY();
  CellCode c1 = gBoard.GetCell(ax, ay);
  // One step further; outside the board reads as hard wall, which never matters there.
  const CellCode c2 = gBoard.GetCell(ax + kDx[direction], ay + kDy[direction]);

  if (f.bombPressed && !bombKeyUsed && bombs > 0) {
    if (c1 == CellEmpty || c1 == CellEarth) {
      gBoard.SetCell(ax, ay, CellBomb);
      PlaySoundEvent(SoundBombDown, ax, ay);
      bombKeyUsed = true;
      bombs -= 1;
      c1 = CellBomb;
    }
  } else {
    bombKeyUsed = false;
  }

  if (moving) {
    switch (c1) {
      case CellYellowMutant:
      case CellPurpleMutant:
        DestroyTank(LossDestroyed);
        moving = false;
        return;
      case CellHardWall:
      case CellBrickWall:
      case CellMushroom:
      case CellExplosion: moving = false; break;
      case CellEarth:
      case CellEmpty:
        if (gBombs.BombHeadingInto(ax, ay) || gStones.StoneHeadingInto(ax, ay)) moving = false;
        break;
      case CellBomb:
      case CellStone0:
      case CellStone1:
      case CellStone2:
      case CellStone3:
        // Only sideways, only into an empty cell; an object with nothing
        // under it is about to fall and the tank follows into its cell.
        if (c2 != CellEmpty || direction == DirUp || direction == DirDown) {
          moving = false;
        } else if (gBoard.GetCell(ax, ay + 1) != CellEmpty) {
          gBoard.QueueCellWrite(ax, ay, CellEmpty);
          if (c1 == CellBomb)
            gBombs.StartBomb(ax, ay, direction);
          else
            gStones.StartStone(ax, ay, direction, c1 - CellStone0);
        }
        break;
      case CellBombBox:
        bombs += 8;
        PlaySoundEvent(SoundPickUp, cellX, cellY);
        break;
      case CellFuelBarrel:
        fuel += 500;
        if (fuel > 999) fuel = 999;
        PlaySoundEvent(SoundPickUp, cellX, cellY);
        break;
      case CellExtraTank:
        gGame.lives += 1;
        PlaySoundEvent(SoundPickUp, cellX, cellY);
        break;
      default: break;
    }
  }

  if (moving) fuel -= 1;
  if (fuel < 0) {
    fuel = 0;
    moving = false;
  }

  if (moving) {
    if (IsStone(c1) || c1 == CellBomb)
      PlaySoundEvent(SoundEnginePush, cellX, cellY);
    else if (c1 == CellEarth)
      PlaySoundEvent(SoundEngineDig, cellX, cellY);
    else
      PlaySoundEvent(SoundEngineDrive, cellX, cellY);
  } else {
    PlaySoundEvent(fuel > 0 ? SoundEngineIdle : SoundStopLoops, cellX, cellY);
  }
  SaveInputs();
}
