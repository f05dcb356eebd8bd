// The input and lifecycle messages the window procedure handles, in the
// game's own terms. The platform turns its events into these.
#pragma once

#include <cstdint>

// Close is a request (the window manager's close, Alt+F4, a signal, EXIT);
// Destroy follows when the window goes; Quit ends the message loop with its code.
// ControlDown and ControlUp come from a gamepad (platform/controls.h).
// WindowMode says that the player switched between full screen and a window.
enum class MessageKind {
  KeyDown,
  KeyUp,
  LeftButtonDown,
  Activate,
  Close,
  Destroy,
  Quit,
  ControlDown,
  ControlUp,
  WindowMode
};

struct Message {
  MessageKind kind;
  // virtual-key code, the active flag for Activate, the exit code for Quit,
  // a Control for ControlDown and ControlUp, 1 for full screen in WindowMode
  int32_t code;
  bool repeat = false;  // a key-down sent again by the keyboard's auto-repeat
};

// Virtual-key codes of the keys the game knows.
enum : int32_t {
  VkClear = 0x0C,
  VkReturn = 0x0D,
  VkShift = 0x10,
  VkControl = 0x11,
  VkPause = 0x13,
  VkEscape = 0x1B,
  VkSpace = 0x20,
  VkLeft = 0x25,
  VkUp = 0x26,
  VkRight = 0x27,
  VkDown = 0x28,
  VkInsert = 0x2D,
  Vk0 = 0x30,
  Vk1 = 0x31,
  VkA = 0x41,
  VkNumpad0 = 0x60,
  VkAdd = 0x6B,
  VkSubtract = 0x6D,
  VkF9 = 0x78,
  VkF11 = 0x7A,
  VkF12 = 0x7B,
  // The punctuation keys, by their place on a US keyboard.
  VkSemicolon = 0xBA,
  VkEquals = 0xBB,
  VkComma = 0xBC,
  VkMinus = 0xBD,
  VkPeriod = 0xBE,
  VkSlash = 0xBF,
  VkGrave = 0xC0,
  VkLeftBracket = 0xDB,
  VkBackslash = 0xDC,
  VkRightBracket = 0xDD,
  VkApostrophe = 0xDE,
};

// The program's window procedure, defined above the seam (as main is): the
// platform hands it the Destroy message when the window goes.
void MainWindowProc(const Message& message);
