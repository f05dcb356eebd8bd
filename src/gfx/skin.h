// The five skins that repaint walls, earth, stones and bombs level by level.
#pragma once

#include <cstdint>

extern int32_t gCurrentSkin;  // the skin the sprites sheet holds now

// Paints the skin's cells over the skin-dependent tiles of "SPRITES_BMP".
void ApplySkin(int32_t skin);
// SkinCell `cell` of `skin` onto the tile's place: opaque, or keyed over what is there.
void CopySkinCell(int32_t cell, int32_t tile, int32_t skin);
void OverlaySkinCell(int32_t cell, int32_t tile, int32_t skin);
