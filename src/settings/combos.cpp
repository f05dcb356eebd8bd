#include "settings/combos.h"

#include "app/globals.h"
#include "platform/platform.h"

// The tank's stored cell and direction count whether or not it is alive.
static CellCode Around(int32_t dx, int32_t dy) { return gBoard.GetCell(gTank.cellX + dx, gTank.cellY + dy); }

void ComboFreezeClock() {
  if (gTank.direction == DirDown && IsStone(Around(0, -1)) && Around(-1, 0) == CellBomb) gGame.clockFrozen = true;
}

void ComboRestock() {
  if (gTank.direction == DirRight && Around(0, -1) == CellBomb && Around(-1, 0) == CellEarth &&
      Around(1, 0) == CellEarth) {
    gTank.bombs = 64;
    gTank.fuel = 999;
  }
}

void ComboUnlockLevels() {
  if (gTank.direction == DirRight && gGame.level == 1 && gTank.cellX == 1 && gTank.cellY == 1)
    gGame.levelSelectUnlocked = true;
}

void ComboCredits() {
  if (gTank.direction != DirDown) return;
  if (Around(0, -1) != CellBomb || Around(-1, 0) != CellBomb || Around(1, 0) != CellBomb) return;
  if (Around(-1, 1) != CellHardWall || Around(0, 1) != CellHardWall || Around(1, 1) != CellHardWall) return;
  ShowDesktopSurface();  // or the box would open behind the full-screen page
  platform::ShowMessageBox("D u g   o u t   b y   t h e   G r a v e l o r n   c r e w", "G r a v e l o r n");
}
