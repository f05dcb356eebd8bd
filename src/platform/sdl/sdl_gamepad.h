// Gamepads through SDL's game controller layer, plugged in and out while the
// game runs, turned into the game's control messages (platform/controls.h).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/controls.h"
#include "platform/messages.h"

namespace sdl {

class Gamepads {
 public:
  using Post = void (*)(const Message& message);

  static constexpr int kMaxPads = 4;
  static constexpr uint32_t kSelfDestructHoldMs = 1000;  // Y must be held this long
  // The stick counts as pushed past this and as let go below the second:
  // a resting stick that drifts a little does nothing.
  static constexpr int32_t kStickOn = 16000;
  static constexpr int32_t kStickOff = 10000;

  // A gamepad's event (added, removed, a button, an axis) at tick `now`:
  // true when it was one; any change of a control is posted.
  bool Handle(const SDL_Event& e, uint32_t now, Post post);
  // Called at every look at the messages: Y held long enough self-destructs.
  void Tick(uint32_t now, Post post);
  // Every pad closed; whatever was held is let go (and posted).
  void CloseAll(Post post);

  int OpenCount() const;
  bool Held(Control c) const { return told_[static_cast<int>(c)]; }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    bool button[SDL_CONTROLLER_BUTTON_MAX] = {};
    bool stickLeft = false, stickRight = false, stickUp = false, stickDown = false;
    uint32_t yDownAt = 0;
  };
  Pad* Find(SDL_JoystickID id);
  void Open(int deviceIndex);
  void Tell(uint32_t now, Post post);  // posts what differs from what the game was told

  Pad pads_[kMaxPads];
  bool told_[kControlCount] = {};
};

// The game's pads, fed from the window's event handling.
Gamepads& SharedGamepads();

}  // namespace sdl
