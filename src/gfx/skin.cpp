#include "gfx/skin.h"

#include "gfx/display.h"

namespace {
void SkinCopy(int32_t cell, int32_t tile, int32_t skin, bool keyed) {
  if (skin < 0 || skin >= kSkinCount || tile < 0 || tile >= kTileCount) return;
  const TileSource& t = gTileSource[tile];
  RecoveringBlit(gDisplay.sheets[SheetSprites], t.x, t.y, gDisplay.sheets[SheetSkins], SkinCell(skin, cell), keyed);
}
}  // namespace

void CopySkinCell(int32_t cell, int32_t tile, int32_t skin) { SkinCopy(cell, tile, skin, false); }
void OverlaySkinCell(int32_t cell, int32_t tile, int32_t skin) { SkinCopy(cell, tile, skin, true); }

void ApplySkin(int32_t skin) {
  gCurrentSkin = skin;
  // Earth.
  CopySkinCell(0, 16, skin);
  CopySkinCell(1, 17, skin);
  CopySkinCell(6, 18, skin);
  CopySkinCell(7, 19, skin);
  // Stones on the empty ground.
  for (int32_t tile = 24; tile <= 27; ++tile) CopySkinCell(5, tile, skin);
  OverlaySkinCell(2, 24, skin);
  OverlaySkinCell(3, 25, skin);
  OverlaySkinCell(8, 26, skin);
  OverlaySkinCell(9, 27, skin);
  // Stones on black, for the falling ones.
  CopySkinCell(2, 40, skin);
  CopySkinCell(3, 41, skin);
  CopySkinCell(8, 42, skin);
  CopySkinCell(9, 43, skin);
  // A bomb on the ground, and on black.
  CopySkinCell(5, 20, skin);
  OverlaySkinCell(11, 20, skin);
  CopySkinCell(11, 44, skin);
  // The two walls and the empty ground.
  CopySkinCell(4, 12, skin);
  CopySkinCell(10, 13, skin);
  CopySkinCell(5, 14, skin);
}
