#include "edit_tiles.h"

#include <sstream>

#include "app/globals.h"
#include "gfx/board_draw.h"
#include "gfx/display.h"
#include "gfx/skin.h"
#include "platform/headless/headless.h"
#include "sim.h"

bool BuildTileAtlas(int32_t skin, std::vector<uint8_t>* rgba) {
  // The menu gives the headless game a display with the real sheets; 32 bits
  // per pixel so nothing of the art is lost on the way.
  ResetSimWorld();
  gColourDepth = 32;
  std::istringstream script("menu\n");
  std::ostringstream out, err;
  if (RunSimScript(script, out, err, "") != 0) return false;
  const platform::Surface* sheet = gDisplay.sheets[SheetSprites];
  if (!sheet) return false;
  ApplySkin(skin);
  rgba->assign(static_cast<size_t>(kEditorTileSize) * kEditorTileSize * kEditorTileCount * 4, 0);
  uint8_t* p = rgba->data();
  for (int32_t t = 0; t < kEditorTileCount; ++t)
    for (int32_t y = 0; y < kEditorTileSize; ++y)
      for (int32_t x = 0; x < kEditorTileSize; ++x, p += 4) {
        const uint32_t c = headless::PixelAt(sheet, gTileSource[t].x + x, gTileSource[t].y + y);
        p[0] = static_cast<uint8_t>(c >> 16);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c);
        p[3] = c == 0 ? 0 : 255;
      }
  return true;
}

EditorTiles EditorTilesFor(CellCode code, int32_t x, int32_t y) {
  constexpr int32_t kGround = 14;
  switch (code) {
    case CellTank: return {kGround, 2};  // facing right, as a level starts
    case CellYellowMutant: return {kGround, 4};
    case CellPurpleMutant: return {kGround, 8};
    case CellStoneAny: return {24, -1};  // its look is drawn at load time
    case CellMushroom: return {kGround, 28};
    case CellExplosion: return {kGround, 32};
    default: {
      const CellTiles t = TilesForCell(code, x, y);
      return {t.tile, t.overlay};
    }
  }
}
