// The window, its events turned into the game's messages, and the small
// services around them: the clock, the pointer, message boxes, resources.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/key_map.h"
#include "platform/message_queue.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_internal.h"
#include "resources/embedded.h"

namespace sdl {
State& Shared() {
  static State state;
  return state;
}
}  // namespace sdl

namespace {

// The scancodes the key table was written against are SDL's.
constexpr bool Same(int ours, SDL_Scancode theirs) { return ours == static_cast<int>(theirs); }
static_assert(Same(ScanA, SDL_SCANCODE_A) && Same(ScanZ, SDL_SCANCODE_Z) && Same(Scan1, SDL_SCANCODE_1) &&
              Same(Scan0, SDL_SCANCODE_0));
static_assert(Same(ScanKp1, SDL_SCANCODE_KP_1) && Same(ScanKp9, SDL_SCANCODE_KP_9) && Same(ScanKp0, SDL_SCANCODE_KP_0));
static_assert(Same(ScanKpPeriod, SDL_SCANCODE_KP_PERIOD) && Same(ScanClear, SDL_SCANCODE_CLEAR));
static_assert(Same(ScanF1, SDL_SCANCODE_F1) && Same(ScanF12, SDL_SCANCODE_F12) && Same(ScanPause, SDL_SCANCODE_PAUSE));
static_assert(Same(ScanLCtrl, SDL_SCANCODE_LCTRL) && Same(ScanRGui, SDL_SCANCODE_RGUI) &&
              Same(ScanUp, SDL_SCANCODE_UP));
static_assert(Same(ScanKpEnter, SDL_SCANCODE_KP_ENTER) && Same(ScanInsert, SDL_SCANCODE_INSERT));

platform::MessageQueue gQueue;

// A replay being watched: its script, not the machine, moves the clock and the pointer.
struct Scripted {
  bool on = false;
  uint32_t tick = 0;
  int32_t pointerX = 0, pointerY = 0;
} gScripted;

void Push(const Message& m) { gQueue.Push(m); }
bool Pop(Message* out) { return gQueue.Take(out, sdl::Shared().windowGone); }

// One SDL event into at most one message of the game (a gamepad's may give a few).
void Translate(const SDL_Event& e) {
  sdl::State& s = sdl::Shared();
  if (s.windowGone) return;
  switch (e.type) {
    case SDL_QUIT: Push(Message{MessageKind::Close, 0}); break;  // SIGTERM, SIGINT, the last window closed
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Push(Message{MessageKind::Close, 0}); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Push(Message{MessageKind::Activate, 1}); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Push(Message{MessageKind::Activate, 0}); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: sdl::ShowLastPageAgain(); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = e.key.keysym;
      if (sdl::IsFullScreenKey(k)) {
        if (!e.key.repeat) sdl::ToggleFullScreen();  // not a key of the game's: it answers no wait
        break;
      }
      if (k.mod & KMOD_ALT) {
        // Keys with Alt belong to the system, and Alt+F4 closes, full screen or not.
        if (k.scancode == SDL_SCANCODE_F4) Push(Message{MessageKind::Close, 0});
        break;
      }
      // Auto-repeat arrives as further key-downs, marked so they are not taken for presses.
      Push(Message{MessageKind::KeyDown, VirtualKeyFor(k.scancode, k.sym, (k.mod & KMOD_NUM) != 0), e.key.repeat != 0});
      break;
    }
    case SDL_KEYUP: {
      const SDL_Keysym& k = e.key.keysym;
      if (k.scancode == SDL_SCANCODE_F11) break;  // its press never reached the game
      Push(Message{MessageKind::KeyUp, VirtualKeyFor(k.scancode, k.sym, (k.mod & KMOD_NUM) != 0)});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) Push(Message{MessageKind::LeftButtonDown, 0});
      break;
    default: sdl::SharedGamepads().Handle(e, SDL_GetTicks(), Push); break;
  }
}

// Why the game cannot be seen, or "" when it can: with no display server
// to reach, SDL falls back to an off-screen driver that shows nothing.
std::string NoDisplayReason() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return "no video driver";
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return "";
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && std::strstr(asked, driver)) return "";  // asked for by name: invisible on purpose
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool haveX = x && *x, haveWayland = wayland && *wayland;
  if (!haveX && !haveWayland) return "no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set";
  std::string reason = "cannot reach the display";
  if (haveX) reason += std::string(" DISPLAY=") + x;
  if (haveWayland) reason += std::string(" WAYLAND_DISPLAY=") + wayland;
  return reason;
}

// What the X server tells about itself before the window is made.
struct ServerFacts {
  bool x11 = false;
  bool windowManager = true;  // someone manages windows (and acts on full-screen requests)
  bool gpu = false;           // the server renders with a graphics card
};

bool gXError = false;
int NoteXError(Display*, XErrorEvent*) {
  gXError = true;
  return 0;
}

ServerFacts AskTheServer() {
  ServerFacts f;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return f;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return f;
  f.x11 = true;
  // Only one client may redirect the root window's children: the window manager.
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
  gXError = false;
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureRedirectMask);
  XSync(d, False);
  f.windowManager = gXError;
  if (!f.windowManager) {
    XSelectInput(d, root, NoEventMask);
    XSync(d, False);
  }
  XSetErrorHandler(previous);
  // Direct rendering, or NVIDIA's own GL: there is a card to draw with.
  // Virtual servers (Xvfb, Xvnc) offer neither and draw OpenGL on the CPU.
  int op = 0, event = 0, error = 0;
  for (const char* name : {"DRI3", "DRI2", "NV-GLX"})
    if (XQueryExtension(d, name, &op, &event, &error)) f.gpu = true;
  XCloseDisplay(d);
  return f;
}

// A renderer the user chose by SDL_RENDER_DRIVER is taken as it comes.
const char* ChosenRenderer() { return SDL_GetHint(SDL_HINT_RENDER_DRIVER); }

bool RendererIsOpenGl() {
  const char* r = ChosenRenderer();
  return !r || std::strncmp(r, "opengl", 6) == 0;
}

// Through a GPU renderer where a card draws it; otherwise straight into the
// window's pixels, which costs less than any renderer on the CPU and loads
// no OpenGL at all.
bool WantsRenderer(const ServerFacts& f) {
  if (ChosenRenderer()) return true;
  if (f.x11) return f.gpu;
  for (const char* node : {"/dev/dri/renderD128", "/dev/dri/card0"})
    if (access(node, F_OK) == 0) return true;
  return false;
}

}  // namespace

namespace sdl {
void PostToGame(const Message& message) { gQueue.Push(message); }
}  // namespace sdl

namespace platform {

uint32_t TickCount() { return gScripted.on ? gScripted.tick : SDL_GetTicks(); }
uint32_t RealTickCount() { return SDL_GetTicks(); }

void StartScriptedInput() { gScripted = Scripted{true, 0, 0, 0}; }
}  // namespace platform

namespace sdl {
bool OnScriptedClock() { return gScripted.on; }
}  // namespace sdl

namespace platform {
void AdvanceScriptClock(uint32_t ms) { gScripted.tick += ms; }
void SetScriptPointer(int32_t x, int32_t y) {
  gScripted.pointerX = x;
  gScripted.pointerY = y;
}
uint32_t CalendarSeconds() { return static_cast<uint32_t>(std::time(nullptr)); }

bool FindResource(const char* type, const char* name, Bytes* out) {
  const EmbeddedResource* r = FindEmbeddedResource(type, name);
  if (!r) return false;
  out->data = r->data;
  out->size = r->size;
  return true;
}

void DebugLine(const char* text) {
  const size_t n = std::strlen(text);
  std::fputs(text, stderr);
  if (n == 0 || text[n - 1] != '\n') std::fputc('\n', stderr);
}

void ShowMessageBox(const char* text, const char* caption) {
  sdl::ShowPendingPage();
  sdl::State& s = sdl::Shared();
  SDL_Window* owner = s.windowGone ? nullptr : s.window;
  if (owner && !s.windowed && !s.coversScreenByItself) {
    // A box of its own could open behind a full-screen window; step out until the next picture.
    SDL_SetWindowFullscreen(owner, 0);
    s.fullscreenSuspended = true;
  }
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, owner) != 0)
    std::fprintf(stderr, "%s: %s\n", caption, text);  // no display to show it on
}

void PointerPosition(int32_t* x, int32_t* y) {
  if (gScripted.on) {
    *x = gScripted.pointerX;
    *y = gScripted.pointerY;
    return;
  }
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  sdl::WindowToPage(wx, wy, x, y);  // the game thinks in page pixels
}

void PostClose() { Push(Message{MessageKind::Close, 0}); }

void NoteSoundEvent(int32_t, int32_t, int32_t) {}

bool CreateMainWindow(bool windowed, int32_t width, int32_t height) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "gravelorn: %s\n", SDL_GetError());
    return false;
  }
  const std::string why = NoDisplayReason();
  if (!why.empty()) {
    std::fprintf(stderr, "gravelorn: %s\n", why.c_str());
    return false;
  }
  // Gamepads as well, where there are any; the game is played without them all the same.
  // Like the keyboard, they speak to the game only while its window has the focus.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");  // crisp pixels when scaled
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  sdl::State& s = sdl::Shared();
  s.windowed = windowed;
  s.windowW = width;
  s.windowH = height;
  const ServerFacts facts = AskTheServer();
  s.unmanaged = facts.x11 && !facts.windowManager;
  s.useRenderer = WantsRenderer(facts);
  Uint32 flags = s.useRenderer && RendererIsOpenGl() ? SDL_WINDOW_OPENGL : 0;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = width, h = height;
  SDL_Rect screen;
  if (windowed) {
    flags |= SDL_WINDOW_RESIZABLE;
  } else if (s.unmanaged && SDL_GetDisplayBounds(0, &screen) == 0) {
    // Nobody would act on a request for full screen: the window simply
    // covers the screen, as the server places windows exactly as asked.
    flags |= SDL_WINDOW_BORDERLESS;
    x = screen.x, y = screen.y, w = screen.w, h = screen.h;
    s.coversScreenByItself = true;
  } else {
    // Full screen at the desktop's own mode: the page is scaled to it, the monitor never switches.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  s.window = SDL_CreateWindow("Gravelorn", x, y, w, h, flags);
  if (!s.window) return false;
  SDL_ShowCursor(SDL_DISABLE);  // the menu draws its own pointer
  // A new window is the active one; later focus changes follow.
  Push(Message{MessageKind::Activate, 1});
  return true;
}

bool PeekMessage(Message* out) {
  sdl::ShowPendingPage();
  sdl::SharedGamepads().Tick(SDL_GetTicks(), Push);
  if (Pop(out)) return true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    Translate(e);
    if (Pop(out)) return true;
  }
  return false;
}

void WaitMessage() {
  sdl::ShowPendingPage();
  SDL_Event e;
  while (!gQueue.Waiting()) {
    if (!SDL_WaitEvent(&e)) return;
    Translate(e);
    sdl::ShowPendingPage();  // an uncovered window gets its picture back while we wait
  }
}

bool WaitMessageFor(uint32_t ms) {
  sdl::ShowPendingPage();
  const uint32_t start = SDL_GetTicks();
  for (;;) {
    if (gQueue.Waiting()) return true;
    const uint32_t gone = SDL_GetTicks() - start;
    if (gone >= ms) return false;
    sdl::WaitForInput(ms - gone);
  }
}

void DestroyMainWindow() {
  sdl::State& s = sdl::Shared();
  if (s.windowGone || !s.window) return;
  // As on the original platform, the window hears of its destruction while it still exists.
  MainWindowProc(Message{MessageKind::Destroy, 0});
  sdl::SharedGamepads().CloseAll(nullptr);
  SDL_DestroyWindow(s.window);
  s.window = nullptr;
  s.windowGone = true;
}

void PostQuit(int32_t code) { gQueue.PostQuit(code); }

}  // namespace platform

namespace sdl {
bool WaitForInput(uint32_t ms) {
  SDL_Event e;
  if (ms == 0 || !SDL_WaitEventTimeout(&e, static_cast<int>(ms))) return false;
  Translate(e);
  return true;
}
}  // namespace sdl

namespace sdl {
bool SetFullScreen(bool on) {
  State& s = Shared();
  if (!s.unmanaged) return SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  // No window manager would act on the request: the window is made as large
  // as the screen, or given back its border and size, by hand.
  SDL_Rect screen;
  if (on && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(s.window), &screen) != 0) return false;
  SDL_SetWindowBordered(s.window, on ? SDL_FALSE : SDL_TRUE);
  if (on) {
    SDL_SetWindowPosition(s.window, screen.x, screen.y);
    SDL_SetWindowSize(s.window, screen.w, screen.h);
  } else {
    SDL_SetWindowSize(s.window, s.windowW, s.windowH);
  }
  s.coversScreenByItself = on;
  return true;
}
}  // namespace sdl
