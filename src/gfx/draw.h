// The drawing operations everything on screen is built from. Each is made of
// rectangle copies through RecoveringBlit and cuts its rectangles itself
// where it clips; none reports failure.
#pragma once

#include <cstdint>

#include "gfx/sheet_layout.h"

// A 40x40 tile of "SPRITES_BMP" at (x, y) relative to the DrawArea, clipped to it.
void DrawTile(int32_t x, int32_t y, int32_t tile);
void DrawTileKeyed(int32_t x, int32_t y, int32_t tile);
// The part of tile 14 a tank leaving the cell at (x, y) has uncovered next
// door; exactly one of dx, dy is non-zero. Offset by the DrawArea, not clipped.
void DrawBackgroundStrip(int32_t x, int32_t y, int32_t dx, int32_t dy);

// "OTHER_BMP" onto the back page, opaque: as it is, or cut at the screen's right and bottom.
void DrawPanelImage(const Rect& source, int32_t x, int32_t y);
void DrawPanelImageClipped(Rect source, int32_t x, int32_t y);
// "TEXTS_BMP" onto the back page, keyed, unclipped.
void DrawMessageImage(const Rect& source, int32_t x, int32_t y);
// "MAINMENU_BMP" onto the back page, keyed, cut at the DrawArea's right and bottom.
void DrawMenuImage(Rect source, int32_t x, int32_t y);
// "MAINMENU_BMP" into the MenuPanel.
void ComposeMenuImage(const Rect& source, int32_t x, int32_t y, bool keyed);
// The MenuPanel onto the back page, keyed.
void DrawMenuPanel(const Rect& source, int32_t x, int32_t y);

void DrawSmallDigit(int32_t x, int32_t y, int32_t d);
void DrawSmallNumber(int32_t x, int32_t y, int32_t value, int32_t minDigits);
void DrawMenuDigit(int32_t x, int32_t y, int32_t d);
// Returns the x just right of the last digit.
int32_t DrawMenuNumber(int32_t x, int32_t y, int32_t value, int32_t minDigits);
void DrawPercentValue(int32_t x, int32_t y, int32_t value);
void DrawResolutionValue(int32_t x, int32_t y, int32_t resolutionIndex);
void ComposeMenuFrame(int32_t w, int32_t h);

void DrawPanelBackground();
// The black panel column on both pages; a game's first frames rely on it.
void PreparePanelPages();

// The copies a frame makes onto the back page for the board and the panel
// (tiles, the tank's strip, the banner's and the panel's pictures), kept so
// that a frame that shows much the same may repaint only what moved.
struct PageCopy {
  int32_t x, y;  // on the page
  Rect source;
  SheetIndex sheet;
  bool keyed;
};
inline bool operator==(const PageCopy& a, const PageCopy& b) {
  return a.x == b.x && a.y == b.y && a.source.left == b.source.left && a.source.top == b.source.top &&
         a.source.right == b.source.right && a.source.bottom == b.source.bottom && a.sheet == b.sheet &&
         a.keyed == b.keyed;
}
struct PageCopyList {
  static constexpr int32_t kCapacity = 4096;
  PageCopy copies[kCapacity];
  int32_t count = 0;
  bool full = false;  // copies were left out: the list cannot stand for the pass
};
// While a list is given (it is emptied first), DrawTile, DrawTileKeyed,
// DrawBackgroundStrip, DrawPanelImage, DrawMessageImage and DrawMenuImage add their copies
// to it instead of making them; null makes them again.
void CollectPageCopies(PageCopyList* list);
// Makes the copies of the list, in order, each cut to the clip (page pixels).
void MakePageCopies(const PageCopyList& list, const Rect& clip);

// " %03d " in pure blue on white at (x, y) of the page just shown.
void DrawFpsText(uint32_t value, int32_t x, int32_t y);
