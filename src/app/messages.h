// The input and lifecycle messages the window procedure handles, in the
// game's own terms. The platform turns its events into these.
#pragma once

#include <cstdint>

// Close is a request (the window manager's close, Alt+F4, a signal, EXIT);
// Destroy follows when the window goes; Quit ends the message loop with its code.
enum class MessageKind { KeyDown, KeyUp, LeftButtonDown, Activate, Close, Destroy, Quit };

struct Message {
  MessageKind kind;
  int32_t code;  // virtual-key code, the active flag for Activate, the exit code for Quit
  bool repeat = false;  // a key-down sent again by the keyboard's auto-repeat
};

// Virtual-key codes of the keys the game knows.
enum : int32_t {
  VkClear = 0x0C, VkReturn = 0x0D, VkShift = 0x10, VkControl = 0x11, VkPause = 0x13, VkEscape = 0x1B,
  VkSpace = 0x20, VkLeft = 0x25, VkUp = 0x26, VkRight = 0x27, VkDown = 0x28, VkInsert = 0x2D,
  Vk0 = 0x30, Vk1 = 0x31, VkA = 0x41, VkNumpad0 = 0x60, VkF9 = 0x78, VkF12 = 0x7B,
};

void MainWindowProc(const Message& message);
