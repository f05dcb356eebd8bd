// Shared between the files of the SDL layer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/messages.h"

namespace sdl {

struct State {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool windowed = false;
  bool windowGone = false;
  bool fullscreenSuspended = false;   // left for a dialog; back at the next picture
  bool unmanaged = false;             // an X server where no window manager runs
  bool coversScreenByItself = false;  // full screen there: a borderless window as large as the screen
  int windowW = 800, windowH = 600;   // the size asked for a window
  bool useRenderer = false;  // through an SDL renderer (a GPU, or one the user chose) instead of the window's pixels
  bool pacing = true;        // keep to the display's refresh (off only to measure)
};
State& Shared();

// Puts the page last presented on the screen if that is still to be done.
// The game draws its frame counter on the shown page after presenting, so
// the picture goes out when the game next looks at its messages.
void ShowPendingPage();
// The window was uncovered or resized: show the last page again.
void ShowLastPageAgain();
// Waits up to ms for any event, handing what arrives to the game's queue;
// true when something arrived.
bool WaitForInput(uint32_t ms);
// A window position in page pixels, through the scaling.
void WindowToPage(int32_t wx, int32_t wy, int32_t* px, int32_t* py);
// The file of the system font that fontconfig picks for a pattern, or "".
std::string FontFileFor(const char* pattern);

// Alt+Enter or F11, the keys that switch between full screen and a window.
bool IsFullScreenKey(const SDL_Keysym& key);
// Switches, and tells the game (sdl_fullscreen.cpp).
void ToggleFullScreen();
// Full screen or a window; false when the platform refused.
bool SetFullScreen(bool on);
// A script's clock moves the game (a replay watched), not the machine's.
bool OnScriptedClock();
// A message into the game's queue, read once the game looks at its messages again.
void PostToGame(const Message& message);

}  // namespace sdl
