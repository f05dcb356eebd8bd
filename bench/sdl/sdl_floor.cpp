// The floors the real game is measured against, as bare SDL programs.
//
//   sdl_floor start   [--fullscreen] [--renderer]
//       opens an 800x600 window (or a full-screen one), presents one grey
//       picture and waits for a close request: the start-up floor.
//   sdl_floor present [--fullscreen] [--renderer] [--seconds N]
//       copies a prepared page of the window's own size into the window's
//       framebuffer and presents it, 63 times a second: the per-frame floor.
//
// --renderer goes through SDL's default renderer and a streaming texture
// instead of the window's framebuffer (the accelerated path; software OpenGL
// here). The game's own pacing is copied: presents at most 63 times a second.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
  bool present = false;
  bool fullscreen = false;
  bool renderer = false;
  int seconds = 0;  // 0: until a close request
};

bool CloseRequested() {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) return true;
  return false;
}

// A page with something on every row, so that no copy can be skipped.
void Prepare(std::vector<uint32_t>& page, int w, int h) {
  page.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      page[static_cast<size_t>(y) * w + x] = 0x404040u + static_cast<uint32_t>((x ^ y) & 0x3F);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "present")
      o.present = true;
    else if (a == "start")
      o.present = false;
    else if (a == "--fullscreen")
      o.fullscreen = true;
    else if (a == "--renderer")
      o.renderer = true;
    else if (a == "--seconds" && i + 1 < argc)
      o.seconds = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "sdl_floor: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  // The window's framebuffer as the X server gives it: by default SDL would
  // emulate it with an OpenGL texture, which is software OpenGL here.
  if (!o.renderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
    return 1;
  }
  const Uint32 flags = o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, flags);
  if (!window) {
    std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  if (o.renderer) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
      std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
      return 1;
    }
    SDL_GetRendererOutputSize(renderer, &w, &h);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
  } else {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) {
      std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
      return 1;
    }
    w = s->w;
    h = s->h;
  }
  std::vector<uint32_t> page;
  Prepare(page, w, h);

  auto show = [&]() {
    if (renderer) {
      SDL_UpdateTexture(texture, nullptr, page.data(), w * 4);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
      return;
    }
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) return;
    if (s->w != w || s->h != h) {
      w = s->w;
      h = s->h;
      Prepare(page, w, h);
    }
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                  page.data() + static_cast<size_t>(y) * w, static_cast<size_t>(w) * 4);
    SDL_UpdateWindowSurface(window);
  };

  if (!o.present) {
    show();
    SDL_Event e;
    while (SDL_WaitEvent(&e))
      if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) break;
  } else {
    const uint64_t hz = SDL_GetPerformanceFrequency();
    const uint64_t period = hz / 63;
    const uint64_t end = o.seconds > 0 ? SDL_GetPerformanceCounter() + hz * static_cast<uint64_t>(o.seconds) : 0;
    uint64_t next = SDL_GetPerformanceCounter();
    while (!CloseRequested() && (end == 0 || SDL_GetPerformanceCounter() < end)) {
      show();
      next += period;
      const uint64_t now = SDL_GetPerformanceCounter();
      if (now < next)
        SDL_Delay(static_cast<Uint32>((next - now) * 1000 / hz));
      else
        next = now;
    }
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
