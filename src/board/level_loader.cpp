// Loading a level into the board and creating the objects its cells call for.
#include <cstdio>

#include "board/level_format.h"
#include "board/level_pack.h"
#include "game/random.h"
#include "game/world.h"
#include "platform/platform.h"

bool Board::LoadLevel(int32_t n) {
  if (n < 1 || n > 30) return false;
  ClearCellWrites();
  char name[16];
  std::snprintf(name, sizeof name, "IDR_MAP%d", static_cast<int>(n));
  platform::Bytes level;
  // A pack of players' levels replaces the game's own in play; the menu's
  // background level is always one of ours.
  const bool fromPack = gApp.inGame && PackLevelImage(n, &level);
  if (fromPack || platform::FindResource("MAP", name, &level)) {
    // A level that is not ours (bad magic, or too short to hold every cell)
    // is refused before anything changes.
    if (!LevelImageUsable(level.data, level.size)) return false;
    timeLimit = level.data[10] | (level.data[11] << 8);
    width = kSize;
    height = kSize;
    const uint8_t* src = level.data + kLevelHeaderSize;
    for (int32_t y = 0; y < kSize; ++y)
      for (int32_t x = 0; x < kSize; ++x) SetCell(x, y, *src++);
  }
  if (n == 1 && !fromPack) {
    // Level 1 always gets this mutant and bomb in its top corridor, for play
    // and for the menu alike, before spawning.
    SetCell(7, 1, CellEmpty);
    SetCell(8, 1, CellYellowMutant);
    SetCell(9, 1, CellEmpty);
    SetCell(10, 1, CellBomb);
  }
  SpawnObjects();
  if (gHooks.skinChosen) gHooks.skinChosen(fromPack ? PackLevelSkin(n) : (n - 1) % 5);  // five skins, level by level
  return true;
}

void Board::SpawnObjects() {
  gYellowMutants.ClearAll();
  gPurpleMutants.ClearAll();
  gExplosions.ClearAll();
  gMushrooms.ClearAll();
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      switch (GetCell(x, y)) {
        case CellTank:
          gTank.Place(x, y);
          if (!gApp.inGame) SetCell(x, y, CellEmpty);  // the menu's board has no tank
          break;
        case CellYellowMutant: gYellowMutants.Spawn(x, y); break;
        case CellPurpleMutant: gPurpleMutants.Spawn(x, y); break;
        case CellStoneAny: SetCell(x, y, static_cast<CellCode>(CellStone0 + RandomRange(0, 4))); break;
        case CellMushroom: gMushrooms.AddMushroom(x, y); break;
        case CellExplosion: gExplosions.StartExplosion(x, y, PhaseLit); break;
        default: break;
      }
    }
  }
}
