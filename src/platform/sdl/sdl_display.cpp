// Pages and sheets are memory buffers (platform/soft_pixels.h). A present
// puts the shown page on the window scaled to fit, aspect kept, pixels crisp,
// the rest black: through a streaming texture where a GPU renderer exists,
// and otherwise straight into the window's own pixels with a scaler of ours
// (one pass that widens and scales, instead of SDL's upload, convert and
// stretch passes). Only what differs from the picture on the screen goes out,
// and a picture that stands still lets the frames slow down until input.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/soft_pixels.h"

namespace {
// Columns x0 <= x < x1 of one row; empty when x1 <= x0.
struct Span {
  int32_t x0 = 0, x1 = 0;
  bool Empty() const { return x1 <= x0; }
  void Add(int32_t a, int32_t b) {
    if (b <= a) return;
    if (Empty()) {
      x0 = a, x1 = b;
      return;
    }
    if (a < x0) x0 = a;
    if (b > x1) x1 = b;
  }
};

}  // namespace

struct platform::Surface {
  soft::Buffer buffer;
  bool keyed = false;
  Surface* back = nullptr;         // the other page of a flip chain, on its front page
  bool primary = false;            // the window's own page, windowed
  Surface* swappedWith = nullptr;  // on the primary: the page whose picture it took last
  // For the buffers that take turns on the screen: per row, where these
  // pixels may differ from the screen. Handed on with the buffer when pages swap.
  bool tracked = false;
  std::vector<Span> differs;
};

namespace {
using platform::BlitResult;
using platform::Surface;

// Where the page lands in the window.
struct Fit {
  int32_t windowW = 0, windowH = 0, pageW = 0, pageH = 0;
  int32_t x = 0, y = 0, w = 0, h = 0;
};

struct DisplayState {
  bool direct = false;  // no GPU: into the window surface ourselves
  SDL_Texture* texture = nullptr;
  int clearFrames = 0;           // pictures still to be shown with their black bars painted
  int32_t pageW = 0, pageH = 0;  // the page last shown
  Fit fit;
  std::vector<int32_t> columnOf;    // page column of each window column of the picture
  std::vector<uint32_t> wideRow;    // one page row as XRGB8888
  SDL_Surface* pageView = nullptr;  // a view of the page for windows of unusual formats
  uint64_t minTicks = 0;            // a little less than one refresh, in performance-counter ticks
  uint64_t lastShow = 0;
  int quietShows = 0;          // pictures in a row that changed nothing on the screen
  uint64_t holdUntil = 0;      // the game said its picture stays until then (performance-counter ticks)
  int vainCompares = 0;        // pictures in a row whose comparing found nearly all of them changed
  int uncomparedShows = 0;     // pictures still to go out without comparing
  Surface* pending = nullptr;  // to be shown at the next look at the messages
  Surface* lastShown = nullptr;
  Surface* primary = nullptr;
  std::vector<Surface*> tracked;  // the surfaces that keep `differs`
  // The buffer last shown: the screen holds its pixels wherever its own
  // `differs` is empty (it may be drawn on after the show). Null when the
  // screen is not known to hold any page.
  const uint8_t* shownData = nullptr;
  std::vector<Span> changed;    // per page row: what the next picture changes
  std::vector<SDL_Rect> rects;  // the changed parts, in texture or window pixels
  TTF_Font* font = nullptr;
  int32_t fontHeight = 0;  // asked for, opened at the first text
  std::string cachedText;  // the counter changes once a second: render it only then
  SDL_Surface* cachedGlyphs = nullptr;
};
DisplayState gD;

// The longest wait between frames while the picture stands still: frames
// closer than 90 ms keep their real length in the game's clock.
constexpr uint32_t kStillFrameMs = 75;
// Pictures sent without comparing once comparing has found nearly all of two pictures in a row changed.
constexpr int kUncomparedShows = 7;
// More separate pieces than this go out as their bounding boxes.
constexpr size_t kMostRects = 24;

Uint32 PageFormat(int32_t bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1: return SDL_PIXELFORMAT_RGB332;
    case 2: return SDL_PIXELFORMAT_RGB565;
    case 3: return SDL_PIXELFORMAT_RGB24;
    default: return SDL_PIXELFORMAT_RGB888;  // XRGB8888
  }
}

// Mesa's llvmpipe and its kin draw with the CPU, several times slower than
// a plain copy for what we do (one 2D picture per frame).
bool RunsOnSoftwareGl(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!glGetString) return false;
  const char* name = reinterpret_cast<const char*>(glGetString(0x1F01));  // GL_RENDERER
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
    if (std::strstr(name, soft)) return true;
  return false;
}

// The window was made knowing which way its pictures go (State::useRenderer):
// a renderer only where a card draws it or the user chose one; otherwise the
// window's own pixels, or, where the platform has none to give, SDL's
// software renderer.
bool ChoosePresentation(SDL_Window* window) {
  sdl::State& s = sdl::Shared();
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (s.useRenderer) {
    SDL_Renderer* r = SDL_CreateRenderer(
        window, -1, chosen ? SDL_RENDERER_PRESENTVSYNC : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Only a card that was there and turns out to draw on the CPU is let go.
    if (r && (chosen || !RunsOnSoftwareGl(r))) {
      s.renderer = r;
      return true;
    }
    if (r) SDL_DestroyRenderer(r);
  }
  // The window's own framebuffer, not one drawn through OpenGL again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window)) {
    gD.direct = true;
    return true;
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  s.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  return s.renderer != nullptr;
}

void ReadRefresh() {
  SDL_Window* w = sdl::Shared().window;
  SDL_DisplayMode mode;
  int hz = 60;
  if (w && SDL_GetWindowDisplayMode(w, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  gD.minTicks = SDL_GetPerformanceFrequency() * 95 / 100 / static_cast<uint64_t>(hz);
}

// --- what changed since the last picture ---------------------------------------

void DiffersEverywhere(Surface* s) {
  const soft::Pixels& p = s->buffer.px;
  s->differs.assign(static_cast<size_t>(p.height), Span{0, p.width});
}

// From now on the surface's buffer may take turns on the screen.
void Track(Surface* s) {
  if (s->tracked) return;
  s->tracked = true;
  DiffersEverywhere(s);
  gD.tracked.push_back(s);
}

// The screen no longer shows what we think: the next picture goes out whole.
void ForgetScreen() {
  gD.shownData = nullptr;
  gD.clearFrames = 3;
  for (Surface* s : gD.tracked) DiffersEverywhere(s);
}

// Something was drawn on a surface: those pixels may differ from the screen.
void MarkDrawn(Surface* s, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!s->tracked) return;
  const soft::Pixels& p = s->buffer.px;
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  if (w > p.width - x) w = p.width - x;
  if (h > p.height - y) h = p.height - y;
  if (w <= 0) return;
  for (int32_t row = y; row < y + h; ++row) s->differs[row].Add(x, x + w);
}

// Two surfaces trade pictures, and with them what is known of each.
void SwapPictures(Surface* a, Surface* b) {
  Track(a);
  Track(b);
  a->buffer.SwapWith(b->buffer);
  std::swap(a->differs, b->differs);
}

uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// The pixel columns where two rows of n bytes differ; empty when equal.
Span RowDifference(const uint8_t* a, const uint8_t* b, size_t n, int32_t bytesPerPixel) {
  if (std::memcmp(a, b, n) == 0) return Span{};
  size_t first = 0, end = n;
  while (first + 8 <= n && Load64(a + first) == Load64(b + first)) first += 8;
  while (a[first] == b[first]) ++first;
  while (end >= first + 8 && Load64(a + end - 8) == Load64(b + end - 8)) end -= 8;
  while (a[end - 1] == b[end - 1]) --end;
  return Span{static_cast<int32_t>(first) / bytesPerPixel,
              static_cast<int32_t>((end + bytesPerPixel - 1) / bytesPerPixel)};
}

// An opaque copy onto the shown buffer copies only the rows that differ and
// marks only those: the windowed page copy of every frame costs a compare.
BlitResult CopyOntoShown(Surface* to, int32_t x, int32_t y, const soft::Pixels& src, const platform::Rect& r) {
  soft::Pixels& dst = to->buffer.px;
  if (!dst.data || !src.data || dst.bytesPerPixel != src.bytesPerPixel) return BlitResult::Refused;
  if (!soft::Inside(src, r.left, r.top, r.right, r.bottom)) return BlitResult::Refused;
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  if (x < 0 || y < 0 || x > dst.width - w || y > dst.height - h) return BlitResult::Refused;
  const int32_t bpp = dst.bytesPerPixel;
  const size_t rowBytes = static_cast<size_t>(w) * bpp;
  for (int32_t row = 0; row < h; ++row) {
    const uint8_t* s =
        src.data + static_cast<ptrdiff_t>(r.top + row) * src.pitch + static_cast<ptrdiff_t>(r.left) * bpp;
    uint8_t* d = dst.data + static_cast<ptrdiff_t>(y + row) * dst.pitch + static_cast<ptrdiff_t>(x) * bpp;
    const Span diff = RowDifference(d, s, rowBytes, bpp);
    if (diff.Empty()) continue;
    std::memcpy(d + static_cast<ptrdiff_t>(diff.x0) * bpp, s + static_cast<ptrdiff_t>(diff.x0) * bpp,
                static_cast<size_t>(diff.x1 - diff.x0) * bpp);
    to->differs[y + row].Add(x + diff.x0, x + diff.x1);
  }
  return BlitResult::Ok;
}

// The tracked surface whose buffer the screen showed last, if any.
const Surface* ShownSurface(int32_t width, int32_t height, int32_t bytesPerPixel) {
  if (!gD.shownData) return nullptr;
  for (const Surface* s : gD.tracked) {
    const soft::Pixels& q = s->buffer.px;
    if (q.data == gD.shownData)
      return q.width == width && q.height == height && q.bytesPerPixel == bytesPerPixel ? s : nullptr;
  }
  return nullptr;
}

// Fills gD.changed with what showing `page` changes on the screen; false
// when nothing does. Only where the page may differ from the screen is
// looked at, and there it is compared with the buffer shown last wherever
// that still holds the screen's pixels. While the comparing finds nearly
// everything changed (the menu's pan, a scrolling view), it is left out for
// a few pictures at a time: the pixels go out all the same.
bool FindChanges(const Surface* page) {
  const soft::Pixels& p = page->buffer.px;
  gD.changed.assign(static_cast<size_t>(p.height), Span{});
  if (!gD.shownData || !page->tracked) {
    for (Span& row : gD.changed) row = Span{0, p.width};
    return true;
  }
  const Surface* shown = ShownSurface(p.width, p.height, p.bytesPerPixel);
  const bool comparing = gD.uncomparedShows == 0;
  if (!comparing) gD.uncomparedShows -= 1;
  const int32_t bpp = p.bytesPerPixel;
  int64_t looked = 0, kept = 0;
  bool any = false;
  for (int32_t y = 0; y < p.height; ++y) {
    const Span& d = page->differs[y];
    if (d.Empty()) continue;
    Span& c = gD.changed[y];
    if (comparing && shown && shown != page && shown->differs[y].Empty()) {
      const soft::Pixels& q = shown->buffer.px;
      const ptrdiff_t at = static_cast<ptrdiff_t>(d.x0) * bpp;
      const Span diff =
          RowDifference(p.data + static_cast<ptrdiff_t>(y) * p.pitch + at,
                        q.data + static_cast<ptrdiff_t>(y) * q.pitch + at, static_cast<size_t>(d.x1 - d.x0) * bpp, bpp);
      if (!diff.Empty()) c = Span{d.x0 + diff.x0, d.x0 + diff.x1};
      looked += d.x1 - d.x0;
      kept += c.x1 - c.x0;
    } else {
      c = d;
    }
    any = any || !c.Empty();
  }
  if (comparing && looked > 0) {
    const bool inVain = kept * 20 >= looked * 19;
    gD.vainCompares = inVain ? gD.vainCompares + 1 : 0;
    if (gD.vainCompares >= 2) gD.uncomparedShows = kUncomparedShows;
  }
  return any;
}

// From now on the screen holds this page's buffer; every other buffer that
// takes turns may differ from it where the picture just changed.
void NoteShown(Surface* page) {
  Track(page);
  gD.shownData = page->buffer.px.data;
  for (Span& row : page->differs) row = Span{};
  for (Surface* s : gD.tracked) {
    if (s == page) continue;
    const size_t rows = std::min(s->differs.size(), gD.changed.size());
    for (size_t y = 0; y < rows; ++y) s->differs[y].Add(gD.changed[y].x0, gD.changed[y].x1);
  }
}

// The changed rows as rectangles of page pixels: runs of changed rows with
// the union of their columns.
void GatherRects() {
  gD.rects.clear();
  const int32_t h = static_cast<int32_t>(gD.changed.size());
  for (int32_t y = 0; y < h;) {
    if (gD.changed[y].Empty()) {
      ++y;
      continue;
    }
    Span run;
    const int32_t top = y;
    for (; y < h && !gD.changed[y].Empty(); ++y) run.Add(gD.changed[y].x0, gD.changed[y].x1);
    gD.rects.push_back(SDL_Rect{run.x0, top, run.x1 - run.x0, y - top});
  }
  if (gD.rects.size() > kMostRects) {
    Span all;
    for (const SDL_Rect& r : gD.rects) all.Add(r.x, r.x + r.w);
    const int32_t top = gD.rects.front().y, bottom = gD.rects.back().y + gD.rects.back().h;
    gD.rects.assign(1, SDL_Rect{all.x0, top, all.x1 - all.x0, bottom - top});
  }
}

// --- presenting -----------------------------------------------------------------

// A new page size: a window that still has the old page's size follows it;
// one the user sized stays as it is.
void FollowPageSize(const soft::Pixels& p) {
  sdl::State& s = sdl::Shared();
  if (gD.pageW == p.width && gD.pageH == p.height) return;
  if (s.windowed) {
    int w = 0, h = 0;
    SDL_GetWindowSize(s.window, &w, &h);
    // (Asking for the size it has already costs a wait for the server's answer.)
    if ((gD.pageW == 0 || (w == gD.pageW && h == gD.pageH)) && (w != p.width || h != p.height))
      SDL_SetWindowSize(s.window, p.width, p.height);
  }
  gD.pageW = p.width;
  gD.pageH = p.height;
  ForgetScreen();
}

// The texture takes XRGB8888, which every renderer knows: pages of another
// depth are widened on the way.
bool FitTexture(const soft::Pixels& p) {
  sdl::State& s = sdl::Shared();
  if (gD.texture && gD.pageW == p.width && gD.pageH == p.height) return true;
  FollowPageSize(p);
  SDL_Texture* t =
      SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, p.width, p.height);
  if (!t) return false;
  if (gD.texture) SDL_DestroyTexture(gD.texture);
  gD.texture = t;
  SDL_RenderSetLogicalSize(s.renderer, p.width, p.height);  // scaled to the window, aspect kept, black bars
  ForgetScreen();
  return true;
}

// Only the changed rectangles go up into the texture; the renderer then
// draws the whole picture, as a card does in no time.
bool ShowThroughRenderer(const Surface* page) {
  sdl::State& s = sdl::Shared();
  const soft::Pixels& p = page->buffer.px;
  if (!s.renderer || !FitTexture(p)) return false;
  const bool clearing = gD.clearFrames > 0;
  if (!FindChanges(page) && !clearing) return false;
  GatherRects();
  for (const SDL_Rect& r : gD.rects) {
    soft::Pixels part = p;
    part.data = p.data + static_cast<ptrdiff_t>(r.y) * p.pitch + static_cast<ptrdiff_t>(r.x) * p.bytesPerPixel;
    part.width = r.w;
    part.height = r.h;
    if (p.bytesPerPixel == 4) {
      SDL_UpdateTexture(gD.texture, &r, part.data, p.pitch);
      continue;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(gD.texture, &r, &pixels, &pitch) != 0) continue;
    soft::ToXrgb(part, static_cast<uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(gD.texture);
  }
  if (clearing) gD.clearFrames -= 1;
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, gD.texture, nullptr, nullptr);
  SDL_RenderPresent(s.renderer);
  return true;
}

// The largest picture of the page's shape that the window holds, centred.
void UpdateFit(int32_t windowW, int32_t windowH, int32_t pageW, int32_t pageH) {
  Fit& f = gD.fit;
  if (f.windowW == windowW && f.windowH == windowH && f.pageW == pageW && f.pageH == pageH) return;
  f = Fit{windowW, windowH, pageW, pageH, 0, 0, windowW, windowH};
  if (static_cast<int64_t>(windowW) * pageH > static_cast<int64_t>(windowH) * pageW)
    f.w = static_cast<int32_t>(static_cast<int64_t>(windowH) * pageW / pageH);
  else
    f.h = static_cast<int32_t>(static_cast<int64_t>(windowW) * pageH / pageW);
  f.x = (windowW - f.w) / 2;
  f.y = (windowH - f.h) / 2;
  gD.columnOf.resize(static_cast<size_t>(f.w));
  for (int32_t x = 0; x < f.w; ++x) gD.columnOf[x] = static_cast<int32_t>(static_cast<int64_t>(x) * pageW / f.w);
  gD.wideRow.resize(static_cast<size_t>(pageW));
  ForgetScreen();
}

// Windows of a format other than XRGB8888 (rare): SDL converts and scales the whole page.
void ShowConverted(const soft::Pixels& p, SDL_Surface* window) {
  if (!gD.pageView || gD.pageView->w != p.width || gD.pageView->h != p.height ||
      gD.pageView->format->format != PageFormat(p.bytesPerPixel)) {
    if (gD.pageView) SDL_FreeSurface(gD.pageView);
    gD.pageView = SDL_CreateRGBSurfaceWithFormatFrom(p.data, p.width, p.height, 8 * p.bytesPerPixel, p.pitch,
                                                     PageFormat(p.bytesPerPixel));
  }
  if (gD.pageView) gD.pageView->pixels = p.data;  // the two pages take turns
  if (!gD.pageView) return;
  SDL_Rect to{gD.fit.x, gD.fit.y, gD.fit.w, gD.fit.h};
  SDL_BlitScaled(gD.pageView, nullptr, window, &to);
  gD.rects.assign(1, to);
}

// The first window position whose page position is at least v, along one axis.
int32_t WindowFromPage(int32_t v, int32_t windowSize, int32_t pageSize) {
  return static_cast<int32_t>((static_cast<int64_t>(v) * windowSize + pageSize - 1) / pageSize);
}

// One rectangle of the page into the window: widened, scaled, streamed out.
// Returns the window rectangle it covered.
SDL_Rect DrawRectDirect(const soft::Pixels& p, SDL_Surface* ws, const SDL_Rect r) {
  const Fit& f = gD.fit;
  const bool scaled = f.w != p.width || f.h != p.height;
  const int32_t wx0 = WindowFromPage(r.x, f.w, p.width), wx1 = WindowFromPage(r.x + r.w, f.w, p.width);
  const int32_t wy0 = WindowFromPage(r.y, f.h, p.height), wy1 = WindowFromPage(r.y + r.h, f.h, p.height);
  const SDL_Rect out{f.x + wx0, f.y + wy0, wx1 - wx0, wy1 - wy0};
  if (wx1 <= wx0 || wy1 <= wy0) return out;
  uint8_t* base = static_cast<uint8_t*>(ws->pixels) + static_cast<ptrdiff_t>(f.y) * ws->pitch + 4 * f.x;
  const int32_t bpp = p.bytesPerPixel;
  uint32_t* wide = gD.wideRow.data();
  int32_t lastSource = -1;
  for (int32_t wy = wy0; wy < wy1; ++wy) {
    const int32_t sy = static_cast<int32_t>(static_cast<int64_t>(wy) * p.height / f.h);
    uint8_t* from = p.data + static_cast<ptrdiff_t>(sy) * p.pitch + static_cast<ptrdiff_t>(r.x) * bpp;
    uint8_t* to = base + static_cast<ptrdiff_t>(wy) * ws->pitch + 4 * wx0;
    if (!scaled && bpp == 2) {
      soft::StreamRow565(to, from, r.w);
      continue;
    }
    if (!scaled && bpp == 4) {
      soft::StreamRow(to, from, static_cast<size_t>(r.w) * 4);
      continue;
    }
    if (sy != lastSource) {
      soft::Pixels line = p;
      line.data = from;
      line.width = r.w;
      line.height = 1;
      soft::ToXrgb(line, reinterpret_cast<uint8_t*>(wide + r.x), r.w * 4);
      lastSource = sy;
    }
    if (scaled)
      soft::StreamScaledRow(to, wide, gD.columnOf.data(), wx0, wx1);
    else
      soft::StreamRow(to, reinterpret_cast<const uint8_t*>(wide + r.x), static_cast<size_t>(r.w) * 4);
  }
  return out;
}

bool ShowDirect(const Surface* page) {
  const soft::Pixels& p = page->buffer.px;
  SDL_Window* window = sdl::Shared().window;
  SDL_Surface* ws = SDL_GetWindowSurface(window);  // a new one after every resize
  if (!ws) return false;
  FollowPageSize(p);
  UpdateFit(ws->w, ws->h, p.width, p.height);
  const bool clearing = gD.clearFrames > 0;
  if (!FindChanges(page) && !clearing) return false;
  if (clearing) {
    // The window keeps its pixels, so the black bars are painted only after a change.
    SDL_FillRect(ws, nullptr, 0);
    gD.clearFrames -= 1;
    for (Span& row : gD.changed) row = Span{0, p.width};
  }
  const Uint32 format = ws->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
    ShowConverted(p, ws);
  } else {
    if (SDL_MUSTLOCK(ws) && SDL_LockSurface(ws) != 0) return false;
    GatherRects();
    for (SDL_Rect& r : gD.rects) r = DrawRectDirect(p, ws, r);
#if defined(__SSE2__)
    _mm_sfence();  // every row out before the server is told
#endif
    if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
  }
  if (clearing)
    SDL_UpdateWindowSurface(window);
  else
    SDL_UpdateWindowSurfaceRects(window, gD.rects.data(), static_cast<int>(gD.rects.size()));
  return true;
}

void Show(Surface* page) {
  sdl::State& s = sdl::Shared();
  if (!page || !s.window || s.windowGone) return;
  if (s.fullscreenSuspended) {
    SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    s.fullscreenSuspended = false;
    ForgetScreen();
  }
  const bool changed = gD.direct ? ShowDirect(page) : ShowThroughRenderer(page);
  NoteShown(page);
  gD.lastShown = page;
  // Our own presents and some drivers return at once instead of waiting for
  // the refresh; keep to its rhythm ourselves so that a running game does not
  // spin a core. Where the present did wait, this finds the time gone already.
  // A picture that did not change waits longer before the next frame, twice
  // as long at each further one, up to kStillFrameMs; input ends the wait.
  gD.quietShows = changed ? 0 : gD.quietShows + 1;
  const uint64_t hz = SDL_GetPerformanceFrequency();
  const uint64_t now = SDL_GetPerformanceCounter();
  const uint64_t gone = now - gD.lastShow;
  const uint64_t holdUntil = gD.holdUntil;
  gD.holdUntil = 0;
  if (s.pacing && holdUntil > now) {
    // The game knows when its picture next changes: wait for that, or for input.
    const uint64_t ms = ((holdUntil - now) * 1000 + hz - 1) / hz;
    if (ms > 0 && sdl::WaitForInput(static_cast<uint32_t>(ms))) gD.quietShows = 0;
  } else if (s.pacing && gD.lastShow != 0) {
    if (gD.quietShows == 0) {
      if (gone < gD.minTicks) SDL_Delay(static_cast<Uint32>((gD.minTicks - gone) * 1000 / hz));
    } else {
      const uint64_t refreshMs = gD.minTicks * 1000 / hz;
      const uint64_t waitMs = std::min<uint64_t>(kStillFrameMs, refreshMs << std::min(gD.quietShows, 3));
      const uint64_t goneMs = gone * 1000 / hz;
      if (goneMs < waitMs && sdl::WaitForInput(static_cast<uint32_t>(waitMs - goneMs))) gD.quietShows = 0;
    }
  }
  gD.lastShow = SDL_GetPerformanceCounter();
}

Surface* Make(int32_t w, int32_t h, int32_t depth) {
  if (w <= 0 || h <= 0) return nullptr;
  Surface* s = new Surface;
  s->buffer.Allocate(w, h, depth);
  return s;
}

void Forget(Surface* s) {
  if (gD.pending == s) gD.pending = nullptr;
  if (gD.lastShown == s) gD.lastShown = nullptr;
  if (gD.shownData == s->buffer.px.data) ForgetScreen();  // a new buffer may come at the same address
  if (gD.primary == s) gD.primary = nullptr;
  if (gD.primary && gD.primary->swappedWith == s) gD.primary->swappedWith = nullptr;
  std::erase(gD.tracked, s);
  delete s;
}

}  // namespace

namespace sdl {
void ShowPendingPage() {
  if (!gD.pending) return;
  Surface* page = gD.pending;
  gD.pending = nullptr;
  Show(page);
}
void WindowToPage(int32_t wx, int32_t wy, int32_t* px, int32_t* py) {
  sdl::State& s = sdl::Shared();
  if (s.renderer) {
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(s.renderer, wx, wy, &lx, &ly);
    *px = static_cast<int32_t>(lx < 0 ? lx - 1 : lx);
    *py = static_cast<int32_t>(ly < 0 ? ly - 1 : ly);
    return;
  }
  const Fit& f = gD.fit;
  if (f.w <= 0 || f.h <= 0) {
    *px = wx;
    *py = wy;
    return;
  }
  // Floor division, so that the bars left of and above the picture are negative.
  auto scale = [](int64_t v, int64_t num, int64_t den) {
    return static_cast<int32_t>(v >= 0 ? v * num / den : -((-v * num + den - 1) / den));
  };
  *px = scale(wx - f.x, f.pageW, f.w);
  *py = scale(wy - f.y, f.pageH, f.h);
}

void ShowLastPageAgain() {
  ForgetScreen();
  if (!gD.pending) gD.pending = gD.lastShown;
}
}  // namespace sdl

namespace sdl {

std::string FontFileFor(const char* pattern) {
  // A configuration of our own, released after the one question, leaves nothing behind.
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return file;
  if (FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern))) {
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    if (FcPattern* match = FcFontMatch(config, p, &result)) {
      FcChar8* path = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(p);
  }
  FcConfigDestroy(config);
  return file;
}

}  // namespace sdl

namespace {
// The face the counter was designed with, its free look-alike next, then a
// plain sans: an unknown family alone would fall to a serif.
std::string FindFontFile() { return sdl::FontFileFor("Comic Sans MS,Comic Neue,DejaVu Sans,sans-serif"); }
}  // namespace

namespace platform {

bool OpenDisplay(bool, int32_t) {
  sdl::State& s = sdl::Shared();
  if (!s.window || !ChoosePresentation(s.window)) return false;
  ReadRefresh();
  gD.tracked.reserve(8);  // the pages of a mode, and the next mode's while the old ones go
  return true;
}

void CloseDisplay() {
  sdl::State& s = sdl::Shared();
  gD.pending = gD.lastShown = nullptr;
  if (gD.cachedGlyphs) SDL_FreeSurface(gD.cachedGlyphs);
  gD.cachedGlyphs = nullptr;
  gD.cachedText.clear();
  if (gD.pageView) SDL_FreeSurface(gD.pageView);
  gD.pageView = nullptr;
  if (gD.font) TTF_CloseFont(gD.font);
  gD.font = nullptr;
  gD.fontHeight = 0;
  if (TTF_WasInit()) TTF_Quit();
  if (gD.texture) SDL_DestroyTexture(gD.texture);
  gD.texture = nullptr;
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  s.renderer = nullptr;
  gD.direct = false;
}

// The desktop's mode stays; the next picture brings the page size to the renderer.
bool SetDisplayMode(int32_t, int32_t, int32_t) {
  ReadRefresh();
  return sdl::Shared().renderer != nullptr || gD.direct;
}

Surface* CreateFlipChain(int32_t width, int32_t height, int32_t depth, Surface** back) {
  Surface* front = Make(width, height, depth);
  Surface* b = Make(width, height, depth);
  if (!front || !b) {
    delete front;
    delete b;
    *back = nullptr;
    return nullptr;
  }
  front->back = b;
  *back = b;
  Track(front);
  Track(b);
  return front;
}

// Windowed, the window's own picture is a page of ours as well; ShowPrimary puts it out.
Surface* CreatePrimarySurface(int32_t width, int32_t height, int32_t depth) {
  Surface* s = Make(width, height, depth);
  if (s) {
    s->primary = true;
    Track(s);
  }
  gD.primary = s;
  return s;
}
Surface* CreateSurface(int32_t width, int32_t height, int32_t depth) { return Make(width, height, depth); }

void ReleaseSurface(Surface* s) {
  if (!s) return;
  if (s->back) Forget(s->back);
  Forget(s);
}

int32_t SurfaceWidth(const Surface* s) { return s ? s->buffer.px.width : 0; }
int32_t SurfaceHeight(const Surface* s) { return s ? s->buffer.px.height : 0; }

void SetBlackColourKey(Surface* s) {
  if (s) s->keyed = true;
}

bool CopyBitmapToSurface(Surface* s, const BitmapView& bitmap) { return s && soft::LoadBgr(s->buffer.px, bitmap); }

BlitResult Blit(Surface* dst, int32_t x, int32_t y, Surface* src, const Rect& source, bool keyed) {
  if (!dst || !src) return BlitResult::Refused;
  soft::Pixels& d = dst->buffer.px;
  const soft::Pixels& from = src->buffer.px;
  keyed = keyed && src->keyed;
  if (dst->primary && !keyed && dst != src && x == 0 && y == 0 && source.left == 0 && source.top == 0 &&
      source.right == from.width && source.bottom == from.height && from.width == d.width && from.height == d.height &&
      from.bytesPerPixel == d.bytesPerPixel) {
    // The whole page onto the window's page, as every windowed frame ends:
    // the two swap pictures instead. The back page then starts from the
    // picture before, as a flip chain's does; the game's frames repaint what
    // differs from that.
    SwapPictures(dst, src);
    dst->swappedWith = src;
    return BlitResult::Ok;
  }
  if (d.data == gD.shownData && !keyed && dst != src) return CopyOntoShown(dst, x, y, src->buffer.px, source);
  const BlitResult r = soft::Copy(d, x, y, src->buffer.px, source, keyed);
  if (r == BlitResult::Ok) MarkDrawn(dst, x, y, source.right - source.left, source.bottom - source.top);
  return r;
}

// Memory we own is never taken away.
int32_t RestoreSurface(Surface*) { return 0; }

void FlipPages(Surface* front) {
  if (!front || !front->back) return;
  SwapPictures(front, front->back);
  gD.pending = front;
}

void ShowPrimary(Surface* primary) { gD.pending = primary; }

void HoldPicture(uint32_t ms) {
  // A replay watched keeps its own pace: the game's time is the script's there.
  if (sdl::OnScriptedClock()) return;
  // Never sooner than the refresh would show the next picture anyway.
  const uint64_t hold = SDL_GetPerformanceFrequency() * ms / 1000;
  gD.holdUntil = ms == 0 ? 0 : SDL_GetPerformanceCounter() + std::max(hold, gD.minTicks);
}

// Our dialogs are drawn inside the game window over its last picture, so the
// picture only has to be on the screen; message boxes step out of full screen
// themselves (ShowMessageBox).
void ShowDesktop() { sdl::ShowPendingPage(); }

// The counter is shown only on request (F9): the system's fonts are looked
// up then, not while the game starts.
bool CreateTextFont(int32_t height) {
  gD.fontHeight = height;
  return height > 0;
}

bool OpenTextFont() {
  if (gD.font) return true;
  if (gD.fontHeight <= 0) return false;
  const int32_t height = gD.fontHeight;
  gD.fontHeight = 0;  // one try only
  if (!TTF_WasInit() && TTF_Init() != 0) return false;
  const std::string file = FindFontFile();
  if (file.empty()) return false;
  gD.font = TTF_OpenFont(file.c_str(), height);
  if (!gD.font) return false;
  // The height asked for is the whole cell, as the original font call meant it.
  const int cell = TTF_FontHeight(gD.font);
  if (cell > 0 && cell != height) TTF_SetFontSize(gD.font, height * height / cell);
  return true;
}

void DrawText(Surface* s, int32_t x, int32_t y, const char* text) {
  if (!s || !text || !*text || !OpenTextFont()) return;
  if (!gD.cachedGlyphs || gD.cachedText != text) {
    if (gD.cachedGlyphs) SDL_FreeSurface(gD.cachedGlyphs);
    // Solid: one colour, no smoothing at the edges.
    gD.cachedGlyphs = TTF_RenderUTF8_Solid(gD.font, text, SDL_Color{0, 0, 255, 255});
    gD.cachedText = text;
  }
  SDL_Surface* g = gD.cachedGlyphs;
  if (!g || g->format->BytesPerPixel != 1) return;
  soft::Pixels& p = s->buffer.px;
  MarkDrawn(s, x, y, g->w, g->h);
  soft::FillRect(p, x, y, g->w, g->h, soft::Pack(p.bytesPerPixel, 255, 255, 255));
  const uint32_t blue = soft::Pack(p.bytesPerPixel, 0, 0, 255);
  if (SDL_LockSurface(g) != 0) return;
  for (int32_t row = 0; row < g->h; ++row) {
    const int32_t py = y + row;
    if (py < 0 || py >= p.height) continue;
    const uint8_t* src = static_cast<const uint8_t*>(g->pixels) + static_cast<ptrdiff_t>(row) * g->pitch;
    for (int32_t col = 0; col < g->w; ++col) {
      const int32_t px = x + col;
      if (src[col] == 0 || px < 0 || px >= p.width) continue;  // index 0 is the background
      soft::Store(p.bytesPerPixel, p.data + static_cast<ptrdiff_t>(py) * p.pitch + px * p.bytesPerPixel, blue);
    }
  }
  SDL_UnlockSurface(g);
}

bool ReadSurfaceRgb(const Surface* s, uint8_t* rgb, size_t size) { return s && soft::ReadRgb(s->buffer.px, rgb, size); }

}  // namespace platform
