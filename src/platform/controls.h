// A gamepad as the game sees it: what each button and the stick are for,
// not which button it is. They arrive as ControlDown and ControlUp messages
// (app/messages.h), each with one of these as its code, and only when the
// state changes: two things that press Left together give one ControlDown.
#pragma once

#include <cstdint>

enum class Control : int32_t {
  Left,
  Up,
  Right,
  Down,
  Bomb,          // A
  Turn,          // B or either shoulder
  SelfDestruct,  // Y, once it has been held for a second
  Pause,         // Start
  Menu,          // Back
  VolumeDown,    // the left shoulder: the volume in the menu, turning in play
  VolumeUp,      // the right shoulder
};
inline constexpr int32_t kControlCount = 11;
