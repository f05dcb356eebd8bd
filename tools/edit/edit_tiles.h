// The game's own tiles for the editor: the sprite sheet as a level in a given
// skin shows it, read from the game's display on the headless layer, and which
// tiles draw each cell code of a level source.
#pragma once

#include <cstdint>
#include <vector>

#include "board/cell_codes.h"

inline constexpr int32_t kEditorTileSize = 40;
inline constexpr int32_t kEditorTileCount = 45;

// Tile i occupies rows 40 i to 40 i + 39 of a 40-pixel-wide RGBA picture;
// pure black is see-through (alpha 0), as when the game draws keyed.
bool BuildTileAtlas(int32_t skin, std::vector<uint8_t>* rgba);

// The ground tile and the tile over it (-1 for none) for a cell of a level
// source: movers as they stand at the start, a random stone as look 0.
struct EditorTiles {
  int32_t ground, over;
};
EditorTiles EditorTilesFor(CellCode code, int32_t x, int32_t y);
