// The scrolling view of the board: the focus point stays centred and the
// view stops at the board's edges.
#pragma once

#include <cstdint>

#include "board/cell_codes.h"

class FallingStonePool;
class FallingBombPool;
class ExplosionPool;
class MushroomColony;
class YellowMutantPool;
class PurpleMutantPool;
class MessageBanner;

struct ViewOrigin {
  int32_t x, y;
};

// Where the board's top-left pixel lands in a W x H area focused on the
// centre of cell (focusX, focusY) moved by (focusDx, focusDy).
ViewOrigin ComputeViewOrigin(int32_t areaW, int32_t areaH, int32_t boardW, int32_t boardH, int32_t focusX,
                             int32_t focusY, int32_t focusDx, int32_t focusDy);

// The tile a cell code is drawn with, and the keyed picture over it (-1: none).
struct CellTiles {
  int32_t tile, overlay;
};
CellTiles TilesForCell(CellCode code, int32_t x, int32_t y);

void DrawBoard(int32_t focusX, int32_t focusY, int32_t focusDx, int32_t focusDy, int32_t stepProgress);
// Runs `draw` (the board, the panel) for the back page. When it makes the
// same copies as in the two frames before, apart from a few (a floating
// banner over a paused level), only the rectangle around those is
// repainted: the rest of the page holds that picture already.
void DrawRepaintingWhatMoved(void (*draw)());
// Something was drawn over this frame's copies before it was shown (a note,
// the frame counter): the next frames paint them whole again.
void CoveredThisFrame();

// The banner's message at its place, over everything else on the board.
void DrawBanner(const MessageBanner& banner);

// Each pool draws its live objects at the view origin (originX, originY).
void DrawTank(int32_t originX, int32_t originY);
void Draw(const YellowMutantPool& pool, int32_t originX, int32_t originY);
void Draw(const PurpleMutantPool& pool, int32_t originX, int32_t originY);
void Draw(const FallingStonePool& pool, int32_t originX, int32_t originY);
void Draw(const FallingBombPool& pool, int32_t originX, int32_t originY);
void Draw(const ExplosionPool& pool, int32_t originX, int32_t originY, int32_t stepProgress);
void Draw(const MushroomColony& colony, int32_t originX, int32_t originY);
