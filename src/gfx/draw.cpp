#include "gfx/draw.h"

#include <cstdio>

#include "game/world.h"
#include "gfx/display.h"

namespace {

platform::Surface* Sheet(SheetIndex i) { return gDisplay.sheets[i]; }

PageCopyList* gCollecting = nullptr;

// A copy onto the back page: made, or kept for later.
void BoardCopy(int32_t x, int32_t y, SheetIndex sheet, const Rect& s, bool keyed) {
  if (!gCollecting) {
    RecoveringBlit(gDisplay.backPage, x, y, Sheet(sheet), s, keyed);
    return;
  }
  PageCopyList& l = *gCollecting;
  if (l.count == PageCopyList::kCapacity) {
    l.full = true;
    return;
  }
  l.copies[l.count++] = PageCopy{x, y, s, sheet, keyed};
}

void TileCopy(int32_t x, int32_t y, int32_t tile, bool keyed) {
  const DrawArea& a = gDrawArea;
  const int32_t w = a.width, h = a.height;
  // Most of the board lies outside the view: four comparisons, no copy.
  if (x > w || y > h || x < -kTileSize || y < -kTileSize) return;
  if (tile < 0 || tile >= kTileCount) return;
  const TileSource& t = gTileSource[tile];
  Rect s{t.x, t.y, t.x + kTileSize, t.y + kTileSize};
  if (x < 0) {
    s.left -= x;
    x = 0;
  }
  if (y < 0) {
    s.top -= y;
    y = 0;
  }
  if (x + kTileSize > w) s.right = s.left + w - x;
  if (y + kTileSize > h) s.bottom = s.top + h - y;
  if (s.right <= s.left || s.bottom <= s.top) return;  // on the area's edge: nothing to show
  BoardCopy(x + a.left, y + a.top, SheetSprites, s, keyed);
}

// Decimal digits of a non-negative value, most significant first; returns the count.
int32_t Digits(int32_t value, char* out) {
  char buf[16];
  int32_t n = 0;
  uint32_t v = value < 0 ? 0u : static_cast<uint32_t>(value);
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  for (int32_t i = 0; i < n; ++i) out[i] = buf[n - 1 - i];
  return n;
}

// Zeros up to minDigits, then the digits, each as wide as its own picture
// (the edges of digit d are edges[d] and edges[d + 1]); returns the x after them.
int32_t DrawNumber(int32_t x, int32_t y, int32_t value, int32_t minDigits, const int32_t* edges,
                   void (*drawDigit)(int32_t, int32_t, int32_t)) {
  char digits[16];
  const int32_t n = Digits(value, digits);
  for (; n < minDigits; --minDigits) {
    drawDigit(x, y, 0);
    x += edges[1] - edges[0];
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t d = digits[i] - '0';
    drawDigit(x, y, d);
    x += edges[d + 1] - edges[d];
  }
  return x;
}

}  // namespace

void CollectPageCopies(PageCopyList* list) {
  gCollecting = list;
  if (list) {
    list->count = 0;
    list->full = false;
  }
}

void MakePageCopies(const PageCopyList& list, const Rect& clip) {
  const int32_t pageW = platform::SurfaceWidth(gDisplay.backPage), pageH = platform::SurfaceHeight(gDisplay.backPage);
  for (int32_t i = 0; i < list.count; ++i) {
    const PageCopy& c = list.copies[i];
    Rect s = c.source;
    int32_t x = c.x, y = c.y;
    const int32_t right = x + (s.right - s.left), bottom = y + (s.bottom - s.top);
    if (right <= clip.left || bottom <= clip.top || x >= clip.right || y >= clip.bottom) continue;
    // A copy the page does not hold whole goes as it is: the page takes it or refuses it, clip or none.
    const bool onPage = x >= 0 && y >= 0 && right <= pageW && bottom <= pageH;
    if (onPage) {
      if (x < clip.left) s.left += clip.left - x, x = clip.left;
      if (y < clip.top) s.top += clip.top - y, y = clip.top;
      if (right > clip.right) s.right -= right - clip.right;
      if (bottom > clip.bottom) s.bottom -= bottom - clip.bottom;
    }
    RecoveringBlit(gDisplay.backPage, x, y, Sheet(c.sheet), s, c.keyed);
  }
}

void DrawTile(int32_t x, int32_t y, int32_t tile) { TileCopy(x, y, tile, false); }
void DrawTileKeyed(int32_t x, int32_t y, int32_t tile) { TileCopy(x, y, tile, true); }

void DrawBackgroundStrip(int32_t x, int32_t y, int32_t dx, int32_t dy) {
  const TileSource& t = gTileSource[14];
  const int32_t sx = t.x, sy = t.y;
  Rect s{sx, sy, sx + kTileSize, sy + kTileSize};
  if (dx > 0) {
    s.right = sx + dx;
    x += kTileSize;
  } else if (dx < 0) {
    s.left = sx + kTileSize + dx;
    x += dx;
  } else if (dy > 0) {
    s.bottom = sy + dy;
    y += kTileSize;
  } else if (dy < 0) {
    s.top = sy + kTileSize + dy;
    y += dy;
  } else {
    return;
  }
  BoardCopy(x + gDrawArea.left, y + gDrawArea.top, SheetSprites, s, false);
}

void DrawPanelImage(const Rect& source, int32_t x, int32_t y) { BoardCopy(x, y, SheetOther, source, false); }

void DrawPanelImageClipped(Rect s, int32_t x, int32_t y) {
  if (x + (s.right - s.left) > gApp.screenWidth) s.right = s.left + gApp.screenWidth - x;
  if (y + (s.bottom - s.top) > gApp.screenHeight) s.bottom = s.top + gApp.screenHeight - y;
  DrawPanelImage(s, x, y);
}

void DrawMessageImage(const Rect& source, int32_t x, int32_t y) { BoardCopy(x, y, SheetTexts, source, true); }

void DrawMenuImage(Rect s, int32_t x, int32_t y) {
  // Against the area's edges in screen pixels, not its size; never at the left or top.
  if (x + (s.right - s.left) > gDrawArea.right) s.right = s.left + gDrawArea.right - x;
  if (y + (s.bottom - s.top) > gDrawArea.bottom) s.bottom = s.top + gDrawArea.bottom - y;
  BoardCopy(x, y, SheetMainMenu, s, true);
}

void ComposeMenuImage(const Rect& source, int32_t x, int32_t y, bool keyed) {
  RecoveringBlit(gDisplay.menuPanel, x, y, Sheet(SheetMainMenu), source, keyed);
}

void DrawMenuPanel(const Rect& source, int32_t x, int32_t y) {
  RecoveringBlit(gDisplay.backPage, x, y, gDisplay.menuPanel, source, true);
}

void DrawSmallDigit(int32_t x, int32_t y, int32_t d) { DrawPanelImageClipped(SmallDigit(d), x, y); }

void DrawSmallNumber(int32_t x, int32_t y, int32_t value, int32_t minDigits) {
  x = DrawNumber(x, y, value, minDigits, kSmallDigitEdges, DrawSmallDigit);
  // Clipped like the digits, so a patch that reaches the screen's edge still
  // covers what is left of a wider old number.
  DrawPanelImageClipped(kPanelBlank, x, y);
}

void DrawMenuDigit(int32_t x, int32_t y, int32_t d) { DrawMenuImage(MenuDigit(d), x, y); }

int32_t DrawMenuNumber(int32_t x, int32_t y, int32_t value, int32_t minDigits) {
  return DrawNumber(x, y, value, minDigits, kMenuDigitEdges, DrawMenuDigit);
}

void DrawPercentValue(int32_t x, int32_t y, int32_t value) {
  x = DrawMenuNumber(x, y, value, 3);
  DrawMenuImage(kPercentSign, x, y);
}

void DrawResolutionValue(int32_t x, int32_t y, int32_t i) {
  if (i < 0 || i > 2) i = 2;  // the panel's rule too: anything else is the largest mode
  x = DrawMenuNumber(x, y, kResolutionWidth[i], i == 2 ? 4 : 3);
  DrawMenuImage(kTimesSign, x, y);
  x += 32;
  DrawMenuNumber(x, y, kResolutionHeight[i], 3);
}

void ComposeMenuFrame(int32_t w, int32_t h) {
  for (int32_t x = 10; x < w; x += 10) {
    ComposeMenuImage(FramePiece(1), x, 0, false);
    ComposeMenuImage(FramePiece(3), x, h - 10, false);
  }
  for (int32_t y = 10; y < h; y += 10) {
    ComposeMenuImage(FramePiece(0), 0, y, false);
    ComposeMenuImage(FramePiece(2), w - 10, y, false);
  }
  ComposeMenuImage(FramePiece(4), 0, 0, false);
  ComposeMenuImage(FramePiece(5), w - 10, 0, false);
  ComposeMenuImage(FramePiece(6), w - 10, h - 10, false);
  ComposeMenuImage(FramePiece(7), 0, h - 10, false);
  for (int32_t x = 10; x < w - 10; x += 10)
    for (int32_t y = 10; y < h - 10; y += 10) ComposeMenuImage(FramePiece(8), x, y, false);
}

void DrawPanelBackground() {
  // The last strip that starts below the bottom edge has no rows left and is refused.
  for (int32_t y = 0; y < gApp.screenHeight + 40; y += 40) DrawPanelImageClipped(kPanelBackground, gDrawArea.panelX, y);
}

void PreparePanelPages() {
  DrawPanelBackground();
  PresentFrame();
  DrawPanelBackground();
}

void DrawFpsText(uint32_t value, int32_t x, int32_t y) {
  if (!gDisplay.composing) return;
  char text[24];
  std::snprintf(text, sizeof text, " %03u ", value);
  platform::DrawText(gDisplay.frontPage, x, y, text);
}
