// What the game needs from the machine, in the game's own terms. Game code
// includes only this header; each executable links exactly one
// implementation (platform/sdl for the game, platform/headless for tests
// and tools).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Milliseconds as an unsigned 32-bit count that wraps.
uint32_t TickCount();

// Calendar time in seconds; seeds the random generator once at start-up.
uint32_t CalendarSeconds();

// The program's own resources, found by type and name: "MAP"/"IDR_MAP1",
// "BITMAP"/"SPRITES_BMP", "WAVE"/"#133". The bytes stay valid for the run.
struct Bytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
};
bool FindResource(const char* type, const char* name, Bytes* out);

// One line on the debug channel.
void DebugLine(const char* text);

// A modal message box with an OK button; no frame runs until it is closed.
void ShowMessageBox(const char* text, const char* caption);

// Pointer position in screen pixels.
void PointerPosition(int32_t* x, int32_t* y);

// Asks the platform to close the main window (the shutdown path follows).
void PostClose();

// Every sound request passes here first, whether or not sound is on; the
// headless layer records them, the real one ignores the call.
void NoteSoundEvent(int32_t event, int32_t x, int32_t y);

}  // namespace platform
