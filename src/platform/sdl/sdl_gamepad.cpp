/*
 * Turns SDL controller events into control-down and control-up messages. Device events fill and
 * empty a fixed set of pad slots; button and axis events only update the state kept in a slot.
 * Tell then merges the slots into one wanted state per control and posts where it differs from
 * what was last told. So two pads act as one player: if both hold Left, letting go on one posts
 * nothing until the other lets go too.
 */
#include "platform/sdl/sdl_gamepad.h"

namespace sdl {

namespace {
// One stick axis against the two thresholds, for the side of `sign`.
bool Pushed(bool was, int32_t value, int32_t sign) {
  // Flipping by the sign lets one comparison serve both directions. Between the thresholds the old
  // answer stands: 12000 keeps a pushed stick pushed but does not start a push.
  const int32_t v = value * sign;
  return was ? v > Gamepads::kStickOff : v > Gamepads::kStickOn;
}
}  // namespace

Gamepads& SharedGamepads() {
  static Gamepads pads;
  return pads;
}

int Gamepads::OpenCount() const {
  int n = 0;
  for (const Pad& p : pads_) n += p.controller ? 1 : 0;
  return n;
}

Gamepads::Pad* Gamepads::Find(SDL_JoystickID id) {
  for (Pad& p : pads_)
    if (p.controller && p.id == id) return &p;
  return nullptr;
}

void Gamepads::Open(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || Find(id)) return;  // told twice: at start-up SDL reports the pads already there
  for (Pad& p : pads_) {
    // With every slot taken the loop runs out and the new pad is ignored.
    if (p.controller) continue;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    p = Pad{};
    p.controller = c;
    p.id = id;
    return;
  }
}

bool Gamepads::Handle(const SDL_Event& e, uint32_t now, Post post) {
  switch (e.type) {
    // Here `which` is a device index; in the other events it is the instance id that Find looks
    // for.
    case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (Pad* p = Find(e.cdevice.which)) {
        SDL_GameControllerClose(p->controller);
        *p = Pad{};  // what it held is let go
        Tell(now, post);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* p = Find(e.cbutton.which)) {
        if (e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
          const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
          // Must come before the state is overwritten below: only a change from up to down starts
          // the hold time.
          if (e.cbutton.button == SDL_CONTROLLER_BUTTON_Y && down && !p->button[SDL_CONTROLLER_BUTTON_Y])
            p->yDownAt = now;
          p->button[e.cbutton.button] = down;
        }
        Tell(now, post);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* p = Find(e.caxis.which)) {
        const int32_t v = e.caxis.value;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
          p->stickLeft = Pushed(p->stickLeft, v, -1);
          p->stickRight = Pushed(p->stickRight, v, 1);
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
          p->stickUp = Pushed(p->stickUp, v, -1);
          p->stickDown = Pushed(p->stickDown, v, 1);
        }
        Tell(now, post);
      }
      return true;
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERTOUCHPADDOWN:
    case SDL_CONTROLLERTOUCHPADMOTION:
    case SDL_CONTROLLERTOUCHPADUP:
    case SDL_CONTROLLERSENSORUPDATE: return true;
    default: return false;
  }
}

// A button held still sends no events, so time alone must be able to complete the Y hold.
void Gamepads::Tick(uint32_t now, Post post) { Tell(now, post); }

void Gamepads::CloseAll(Post post) {
  for (Pad& p : pads_) {
    if (p.controller) SDL_GameControllerClose(p.controller);
    p = Pad{};
  }
  // No pad is left to read the time, so 0 will do; each control still told as down gets its up
  // message.
  Tell(0, post);
}

// The hold time is an unsigned difference, so it survives the tick counter wrapping: Y down at
// 0xFFFFFF00 and now 0x300 gives 1024 ms, past the 1000 needed.
void Gamepads::Tell(uint32_t now, Post post) {
  bool want[kControlCount] = {};
  auto set = [&want](Control c, bool on) { want[static_cast<int>(c)] = want[static_cast<int>(c)] || on; };
  for (const Pad& p : pads_) {
    if (!p.controller) continue;
    const bool* b = p.button;
    set(Control::Left, b[SDL_CONTROLLER_BUTTON_DPAD_LEFT] || p.stickLeft);
    set(Control::Up, b[SDL_CONTROLLER_BUTTON_DPAD_UP] || p.stickUp);
    set(Control::Right, b[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] || p.stickRight);
    set(Control::Down, b[SDL_CONTROLLER_BUTTON_DPAD_DOWN] || p.stickDown);
    set(Control::Bomb, b[SDL_CONTROLLER_BUTTON_A]);
    set(Control::Turn,
        b[SDL_CONTROLLER_BUTTON_B] || b[SDL_CONTROLLER_BUTTON_LEFTSHOULDER] || b[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER]);
    // A press of Y that slips is no self-destruct: only one held for a second.
    set(Control::SelfDestruct, b[SDL_CONTROLLER_BUTTON_Y] && now - p.yDownAt >= kSelfDestructHoldMs);
    set(Control::Pause, b[SDL_CONTROLLER_BUTTON_START]);
    set(Control::Menu, b[SDL_CONTROLLER_BUTTON_BACK]);
    set(Control::VolumeDown, b[SDL_CONTROLLER_BUTTON_LEFTSHOULDER]);
    set(Control::VolumeUp, b[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER]);
  }
  for (int i = 0; i < kControlCount; ++i) {
    if (want[i] == told_[i]) continue;
    // Recorded before posting and even without a callback, so Held agrees with the message and a
    // change is not posted twice.
    told_[i] = want[i];
    if (post) post(Message{want[i] ? MessageKind::ControlDown : MessageKind::ControlUp, i});
  }
}

}  // namespace sdl
