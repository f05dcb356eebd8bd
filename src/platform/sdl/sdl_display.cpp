// Pages and sheets are memory buffers (platform/soft_pixels.h). A present
// puts the shown page on the window scaled to fit, aspect kept, pixels crisp,
// the rest black: through a streaming texture where a GPU renderer exists,
// and otherwise straight into the window's own pixels with a scaler of ours
// (one pass that widens and scales, instead of SDL's upload, convert and
// stretch passes).
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/soft_pixels.h"

struct platform::Surface {
  soft::Buffer buffer;
  bool keyed = false;
  Surface* back = nullptr;  // the other page of a flip chain, on its front page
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
  Uint32 textureFormat = SDL_PIXELFORMAT_UNKNOWN;
  int clearFrames = 0;           // pictures still to be shown with their black bars painted
  int32_t pageW = 0, pageH = 0;  // the page last shown
  Fit fit;
  std::vector<int32_t> columnOf;    // page column of each window column of the picture
  std::vector<uint32_t> wideRow;    // one page row as XRGB8888
  std::vector<uint32_t> outRow;     // one window row of the picture
  SDL_Surface* pageView = nullptr;  // a view of the page for windows of unusual formats
  uint64_t minTicks = 0;            // a little less than one refresh, in performance-counter ticks
  uint64_t lastShow = 0;
  Surface* pending = nullptr;  // to be shown at the next look at the messages
  Surface* lastShown = nullptr;
  TTF_Font* font = nullptr;
  std::string cachedText;  // the counter changes once a second: render it only then
  SDL_Surface* cachedGlyphs = nullptr;
};
DisplayState gD;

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

// A GPU renderer when there is one; otherwise the window's own pixels, or,
// where the platform has none to give, SDL's software renderer.
bool ChoosePresentation(SDL_Window* window) {
  sdl::State& s = sdl::Shared();
  // A renderer the user chose by SDL_RENDER_DRIVER is taken as it comes.
  if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (r && !RunsOnSoftwareGl(r)) {
      s.renderer = r;
      return true;
    }
    if (r) SDL_DestroyRenderer(r);
    // The window's own framebuffer, not one drawn through OpenGL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window)) {
      gD.direct = true;
      return true;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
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

// A new page size: a window that still has the old page's size follows it;
// one the user sized stays as it is.
void FollowPageSize(const soft::Pixels& p) {
  sdl::State& s = sdl::Shared();
  if (gD.pageW == p.width && gD.pageH == p.height) return;
  if (s.windowed) {
    int w = 0, h = 0;
    SDL_GetWindowSize(s.window, &w, &h);
    if (gD.pageW == 0 || (w == gD.pageW && h == gD.pageH)) SDL_SetWindowSize(s.window, p.width, p.height);
  }
  gD.pageW = p.width;
  gD.pageH = p.height;
  gD.clearFrames = 3;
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
  gD.textureFormat = SDL_PIXELFORMAT_RGB888;
  SDL_RenderSetLogicalSize(s.renderer, p.width, p.height);  // scaled to the window, aspect kept, black bars
  return true;
}

void ShowThroughRenderer(const soft::Pixels& p) {
  sdl::State& s = sdl::Shared();
  if (!s.renderer || !FitTexture(p)) return;
  if (p.bytesPerPixel == 4) {
    SDL_UpdateTexture(gD.texture, nullptr, p.data, p.pitch);
  } else {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(gD.texture, nullptr, &pixels, &pitch) != 0) return;
    soft::ToXrgb(p, static_cast<uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(gD.texture);
  }
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, gD.texture, nullptr, nullptr);
  SDL_RenderPresent(s.renderer);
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
  gD.outRow.resize(static_cast<size_t>(f.w));
  gD.clearFrames = 3;
}

// The window's pixels are shared with the display server, which reads them
// right after: stores that go around the cache are several times faster
// there than ordinary ones (a row of ordinary stores waits for each line to
// come back from the server's side first).
void StreamRow(uint8_t* dst, const uint8_t* src, size_t bytes) {
#if defined(__SSE2__)
  while (bytes > 0 && (reinterpret_cast<uintptr_t>(dst) & 15) != 0) {
    std::memcpy(dst, src, 4);
    dst += 4, src += 4, bytes -= 4;
  }
  for (; bytes >= 16; dst += 16, src += 16, bytes -= 16)
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
#endif
  std::memcpy(dst, src, bytes);
}

// Windows of a format other than XRGB8888 (rare): SDL converts and scales.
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
}

// Nearest neighbour: every window column takes its page column.
void ScaleRow(const uint32_t* __restrict in, const int32_t* __restrict columnOf, uint32_t* __restrict out,
              int32_t width) {
  for (int32_t x = 0; x < width; ++x) out[x] = in[columnOf[x]];
}

void ShowDirect(const soft::Pixels& p) {
  SDL_Window* window = sdl::Shared().window;
  SDL_Surface* ws = SDL_GetWindowSurface(window);  // a new one after every resize
  if (!ws) return;
  FollowPageSize(p);
  UpdateFit(ws->w, ws->h, p.width, p.height);
  const Fit& f = gD.fit;
  if (gD.clearFrames > 0) {
    // The window keeps its pixels, so the black bars are painted only after a change.
    SDL_FillRect(ws, nullptr, 0);
    gD.clearFrames -= 1;
  }
  const Uint32 format = ws->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
    ShowConverted(p, ws);
  } else {
    if (SDL_MUSTLOCK(ws) && SDL_LockSurface(ws) != 0) return;
    // Each row is made in memory of our own, then streamed out.
    uint8_t* base = static_cast<uint8_t*>(ws->pixels) + static_cast<ptrdiff_t>(f.y) * ws->pitch + 4 * f.x;
    uint32_t* out = gD.outRow.data();
    int32_t lastSource = -1;
    for (int32_t y = 0; y < f.h; ++y) {
      const int32_t sy = static_cast<int32_t>(static_cast<int64_t>(y) * p.height / f.h);
      if (sy != lastSource) {
        soft::Pixels line = p;
        line.data = p.data + static_cast<ptrdiff_t>(sy) * p.pitch;
        line.height = 1;
        if (f.w == p.width) {
          soft::ToXrgb(line, reinterpret_cast<uint8_t*>(out), f.w * 4);
        } else {
          soft::ToXrgb(line, reinterpret_cast<uint8_t*>(gD.wideRow.data()), p.width * 4);
          ScaleRow(gD.wideRow.data(), gD.columnOf.data(), out, f.w);
        }
        lastSource = sy;
      }
      StreamRow(base + static_cast<ptrdiff_t>(y) * ws->pitch, reinterpret_cast<const uint8_t*>(out),
                static_cast<size_t>(f.w) * 4);
    }
#if defined(__SSE2__)
    _mm_sfence();  // every row out before the server is told
#endif
    if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
  }
  SDL_UpdateWindowSurface(window);
}

void Show(Surface* page) {
  sdl::State& s = sdl::Shared();
  if (!page || !s.window || s.windowGone) return;
  if (s.fullscreenSuspended) {
    SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    s.fullscreenSuspended = false;
    gD.clearFrames = 3;
  }
  if (gD.direct)
    ShowDirect(page->buffer.px);
  else
    ShowThroughRenderer(page->buffer.px);
  gD.lastShown = page;
  // Our own presents and some drivers return at once instead of waiting for
  // the refresh; keep to its rhythm ourselves so that a running game does not
  // spin a core. Where the present did wait, this finds the time gone already.
  const uint64_t now = SDL_GetPerformanceCounter();
  if (s.pacing && gD.lastShow != 0 && now - gD.lastShow < gD.minTicks)
    SDL_Delay(static_cast<Uint32>((gD.minTicks - (now - gD.lastShow)) * 1000 / SDL_GetPerformanceFrequency()));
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
  gD.clearFrames = 3;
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
  return front;
}

// Windowed, the window's own picture is a page of ours as well; ShowPrimary puts it out.
Surface* CreatePrimarySurface(int32_t width, int32_t height, int32_t depth) { return Make(width, height, depth); }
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
  return soft::Copy(dst->buffer.px, x, y, src->buffer.px, source, keyed && src->keyed);
}

// Memory we own is never taken away.
int32_t RestoreSurface(Surface*) { return 0; }

void FlipPages(Surface* front) {
  if (!front || !front->back) return;
  front->buffer.SwapWith(front->back->buffer);
  gD.pending = front;
}

void ShowPrimary(Surface* primary) { gD.pending = primary; }

// Our dialogs are drawn inside the game window over its last picture, so the
// picture only has to be on the screen; message boxes step out of full screen
// themselves (ShowMessageBox).
void ShowDesktop() { sdl::ShowPendingPage(); }

bool CreateTextFont(int32_t height) {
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
  if (!s || !gD.font || !text || !*text) return;
  if (!gD.cachedGlyphs || gD.cachedText != text) {
    if (gD.cachedGlyphs) SDL_FreeSurface(gD.cachedGlyphs);
    // Solid: one colour, no smoothing at the edges.
    gD.cachedGlyphs = TTF_RenderUTF8_Solid(gD.font, text, SDL_Color{0, 0, 255, 255});
    gD.cachedText = text;
  }
  SDL_Surface* g = gD.cachedGlyphs;
  if (!g || g->format->BytesPerPixel != 1) return;
  soft::Pixels& p = s->buffer.px;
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
