#include "gfx/board_draw.h"

#include <algorithm>

#include "game/world.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/screen_note.h"
#include "sound/sound_bank.h"

ViewOrigin ComputeViewOrigin(int32_t areaW, int32_t areaH, int32_t boardW, int32_t boardH, int32_t focusX,
                             int32_t focusY, int32_t focusDx, int32_t focusDy) {
  const int32_t halfW = areaW / 2, halfH = areaH / 2;
  const int32_t fx = kCellPixels * focusX + focusDx + 20;
  const int32_t fy = kCellPixels * focusY + focusDy + 20;
  ViewOrigin o;
  o.x = fx < halfW ? 0 : halfW - fx;
  if (fx + halfW > kCellPixels * boardW) o.x = 2 * halfW - kCellPixels * boardW;  // this test wins
  o.y = fy < halfH ? 0 : halfH - fy;
  if (fy + halfH > kCellPixels * boardH) o.y = 2 * halfH - kCellPixels * boardH;
  return o;
}

CellTiles TilesForCell(CellCode code, int32_t x, int32_t y) {
  switch (code) {
    case CellHardWall: return {12, -1};
    case CellBrickWall: return {13, -1};
    case CellEarth: return {16 + x % 2 + 2 * (y % 2), -1};  // four earth tiles in 2 by 2 blocks
    case CellBomb: return {20, -1};
    case CellBombBox: return {21, -1};
    case CellFuelBarrel: return {14, 22};
    case CellExtraTank: return {14, 15};
    case CellStone0:
    case CellStone1:
    case CellStone2:
    case CellStone3: return {24 + (code - CellStone0), -1};
    default: return {14, -1};  // empty ground; whoever stands there is drawn by its own pool
  }
}

void DrawTank(int32_t originX, int32_t originY) {
  const Tank& t = gTank;
  const int32_t sx = originX + kCellPixels * t.cellX, sy = originY + kCellPixels * t.cellY;
  // The part of the next cell already crossed shows as dug ground.
  if (t.offsetX != 0 || t.offsetY != 0) DrawBackgroundStrip(sx, sy, t.offsetX, t.offsetY);
  DrawTileKeyed(sx + t.offsetX, sy + t.offsetY, t.CurrentTile());
}

namespace {
template <class Pool>
void DrawMutants(const Pool& pool, int32_t originX, int32_t originY) {
  for (const auto& m : pool.mutants)
    if (m.inUse)
      DrawTileKeyed(originX + kCellPixels * m.cellX + m.offsetX, originY + kCellPixels * m.cellY + m.offsetY,
                    m.CurrentTile());
}
}  // namespace

void Draw(const YellowMutantPool& pool, int32_t originX, int32_t originY) { DrawMutants(pool, originX, originY); }
void Draw(const PurpleMutantPool& pool, int32_t originX, int32_t originY) { DrawMutants(pool, originX, originY); }

void Draw(const FallingStonePool& pool, int32_t originX, int32_t originY) {
  for (const FallingStone& s : pool.stones)
    if (s.inUse)
      DrawTileKeyed(originX + kCellPixels * s.cellX + s.offsetX, originY + kCellPixels * s.cellY + s.offsetY,
                    40 + s.look);
}

void Draw(const FallingBombPool& pool, int32_t originX, int32_t originY) {
  for (const FallingBomb& b : pool.bombs)
    if (b.inUse)
      DrawTileKeyed(originX + kCellPixels * b.cellX + b.offsetX, originY + kCellPixels * b.cellY + b.offsetY, 44);
}

void Draw(const ExplosionPool& pool, int32_t originX, int32_t originY, int32_t stepProgress) {
  for (const Explosion& e : pool.explosions)
    if (e.inUse)
      DrawTileKeyed(originX + kCellPixels * e.cellX, originY + kCellPixels * e.cellY,
                    ExplosionPool::ExplosionTile(e.phase, stepProgress));
}

void Draw(const MushroomColony& colony, int32_t originX, int32_t originY) {
  if (colony.count == 0) return;
  for (const Mushroom& m : colony.mushrooms)
    if (m.inUse) DrawTileKeyed(originX + kCellPixels * m.x, originY + kCellPixels * m.y, 28 + m.look);
}

void DrawBanner(const MessageBanner& banner) {
  const int32_t x = banner.x, y = banner.y;
  switch (banner.id) {
    case BannerDroidTerminated: DrawMessageImage(kMsgDroidTerminated, x, y); break;
    case BannerEnemiesDestroyed: DrawMessageImage(kMsgEnemiesDestroyed, x, y); break;
    case BannerOutOfTime: DrawMessageImage(kMsgOutOfTime, x, y); break;
    case BannerGameOver: DrawMessageImage(kMsgGameOver, x, y); break;
    case BannerPause: DrawMessageImage(kMsgPause, x, y); break;
    case BannerLevel:
      DrawMenuImage(kLevelWord, x, y);
      DrawMenuNumber(x + 116, y, gGame.level, 2);
      break;
    case BannerGameComplete:
      DrawMessageImage(kMsgGame, x, y);
      DrawMessageImage(kMsgComplete, x + 174, y);
      break;
    default: break;
  }
}

namespace {

// One frame's copies as they went onto the back page, and what they went onto.
struct BoardPass {
  PageCopyList copies;
  platform::Surface* backPage = nullptr;
  platform::Surface* frontPage = nullptr;
  uint32_t sources = 0;   // gDisplay.sourcesChanged then
  uint32_t presents = 0;  // gDisplay.presents then
  DrawArea area{};
  bool covered = false;  // drawn over by something else before it was shown
};

// The last three passes, the newest at gNewest; gKnown of them belong together.
BoardPass gPasses[3];
int32_t gNewest = 0;
int32_t gKnown = 0;

bool SameArea(const DrawArea& a, const DrawArea& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom && a.width == b.width &&
         a.height == b.height && a.panelX == b.panelX && a.panelY == b.panelY;
}

void AddTo(Rect* r, const PageCopy& c) {
  const int32_t right = c.x + c.source.right - c.source.left, bottom = c.y + c.source.bottom - c.source.top;
  if (r->right <= r->left) {
    *r = Rect{c.x, c.y, right, bottom};
    return;
  }
  r->left = std::min(r->left, c.x);
  r->top = std::min(r->top, c.y);
  r->right = std::max(r->right, right);
  r->bottom = std::max(r->bottom, bottom);
}

// The back page holds the picture of one of the two passes before this one
// (one page windowed, two that take turns in full screen). Where those two
// and this one made the same copies onto the same page, with nothing drawn
// over them since, the page already shows this pass: only the rectangle
// around the copies that differ is repainted. False: paint it all.
bool RepaintOnly(const BoardPass& now, const BoardPass& p1, const BoardPass& p2, Rect* clip) {
  if (gKnown < 3 || p1.covered || p2.covered) return false;
  for (const BoardPass* p : {&p1, &p2}) {
    if (p->backPage != now.backPage || p->frontPage != now.frontPage || p->sources != now.sources ||
        !SameArea(p->area, now.area) || p->copies.count != now.copies.count)
      return false;
  }
  // Exactly one picture shown between each two passes.
  if (now.presents != p1.presents + 1 || p1.presents != p2.presents + 1) return false;
  *clip = Rect{0, 0, 0, 0};
  const PageCopy* a = now.copies.copies;
  const PageCopy* b = p1.copies.copies;
  const PageCopy* c = p2.copies.copies;
  for (int32_t i = 0; i < now.copies.count; ++i) {
    if (a[i] == b[i] && a[i] == c[i]) continue;
    AddTo(clip, a[i]);
    AddTo(clip, b[i]);
    AddTo(clip, c[i]);
  }
  return true;
}

// The cells that can show in the view, a little more at each edge (the tile
// operations skip what lies outside): columns or rows from *lo to *hi.
void CellsInView(int32_t origin, int32_t size, int32_t cells, int32_t* lo, int32_t* hi) {
  auto floorDiv = [](int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  *lo = std::max(0, floorDiv(-origin, kCellPixels) - 1);
  *hi = std::min(cells - 1, floorDiv(size - origin, kCellPixels) + 1);
}

}  // namespace

void DrawBoard(int32_t focusX, int32_t focusY, int32_t focusDx, int32_t focusDy, int32_t stepProgress) {
  const ViewOrigin o = ComputeViewOrigin(gDrawArea.width, gDrawArea.height, gBoard.width, gBoard.height, focusX, focusY,
                                         focusDx, focusDy);
  // The sound bank pans and weakens positioned sounds from here.
  gSound.listenerX = gDrawArea.width / 2 - o.x;
  gSound.listenerY = gDrawArea.height / 2 - o.y;
  if (!gDisplay.composing) return;
  // Every cell of the view, every frame.
  int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  CellsInView(o.x, gDrawArea.width, gBoard.width, &x0, &x1);
  CellsInView(o.y, gDrawArea.height, gBoard.height, &y0, &y1);
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      const int32_t px = o.x + kCellPixels * x, py = o.y + kCellPixels * y;
      const CellTiles t = TilesForCell(gBoard.GetCell(x, y), x, y);
      DrawTile(px, py, t.tile);
      if (t.overlay >= 0) DrawTileKeyed(px, py, t.overlay);
    }
  }
  // Later draws cover earlier ones.
  if (gTank.alive) DrawTank(o.x, o.y);
  Draw(gYellowMutants, o.x, o.y);
  Draw(gPurpleMutants, o.x, o.y);
  Draw(gStones, o.x, o.y);
  Draw(gBombs, o.x, o.y);
  Draw(gExplosions, o.x, o.y, stepProgress);
  Draw(gMushrooms, o.x, o.y);
  if (gApp.inGame) DrawBanner(gBanner);
}

void DrawRepaintingWhatMoved(void (*draw)()) {
  if (!gDisplay.composing) {
    gKnown = 0;
    draw();  // for what it does besides drawing
    return;
  }
  const BoardPass& p2 = gPasses[(gNewest + 2) % 3];
  const BoardPass& p1 = gPasses[gNewest];
  gNewest = (gNewest + 1) % 3;
  BoardPass& now = gPasses[gNewest];
  CollectPageCopies(&now.copies);
  draw();
  CollectPageCopies(nullptr);
  if (now.copies.full) {  // more than a list holds: straight onto the page, and no history
    gKnown = 0;
    draw();
    return;
  }
  now.backPage = gDisplay.backPage;
  now.frontPage = gDisplay.frontPage;
  now.sources = gDisplay.sourcesChanged;
  now.presents = gDisplay.presents;
  now.area = gDrawArea;
  now.covered = false;
  gKnown = std::min(gKnown + 1, 3);
  Rect clip;
  constexpr int32_t kFar = 1 << 28;
  if (!RepaintOnly(now, p1, p2, &clip)) clip = Rect{-kFar, -kFar, kFar, kFar};
  MakePageCopies(now.copies, clip);
}

void CoveredThisFrame() { gPasses[gNewest].covered = true; }
