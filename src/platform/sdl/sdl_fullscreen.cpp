// Alt+Enter and F11: full screen and a window in turn, at any time, in play,
// in the menu and in a dialog. The game hears of it to keep the choice.
#include "platform/messages.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {

bool IsFullScreenKey(const SDL_Keysym& k) {
  if (k.mod & KMOD_ALT) return k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER;
  return k.scancode == SDL_SCANCODE_F11;
}

void ToggleFullScreen() {
  State& s = Shared();
  if (!s.window || s.windowGone) return;
  const bool toWindow = !s.windowed;
  // Full screen is always the desktop's own mode, scaled to: the monitor never switches.
  if (!SetFullScreen(!toWindow)) return;
  if (toWindow) {
    SDL_SetWindowResizable(s.window, SDL_TRUE);
    SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  s.windowed = toWindow;
  s.fullscreenSuspended = false;
  ShowLastPageAgain();
  PostToGame(Message{MessageKind::WindowMode, toWindow ? 0 : 1});
}

}  // namespace sdl
