// What the game needs from the machine, in the game's own terms. Game code
// includes only this header; each executable links exactly one
// implementation (platform/sdl for the game, platform/headless for tests
// and tools).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/messages.h"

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

// The folder where a player may put sheets of their own to replace the built-in
// ones ("$XDG_DATA_HOME/gravelorn/sheets"); empty where there is none.
const char* PlayerSheetFolder();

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

// --- the main window and its messages --------------------------------------

// The one window, titled "Gravelorn": full screen, or a normal window of
// width x height when windowed. False when it cannot be made.
bool CreateMainWindow(bool windowed, int32_t width, int32_t height);

// Takes the next waiting message without blocking; false when none waits.
bool PeekMessage(Message* out);

// Blocks until a message waits.
void WaitMessage();

// Destroys the main window; its Destroy message reaches MainWindowProc at once.
void DestroyMainWindow();

// Ends the message loop with this code once the queue reaches it.
void PostQuit(int32_t code);

// --- a script at the controls ----------------------------------------------

// The harness, and a replay watched in the window, play the game on a
// script's clock and pointer. From StartScriptedInput on, TickCount starts at 0
// and moves only by AdvanceScriptClock, and PointerPosition answers (0, 0)
// until SetScriptPointer says otherwise; the headless layer always works so.
void StartScriptedInput();
void AdvanceScriptClock(uint32_t ms);
void SetScriptPointer(int32_t x, int32_t y);

// The machine's own clock in milliseconds, whatever TickCount answers: what
// paces a replay being watched. The headless layer's moves only while
// WaitMessageFor waits, so a test of pacing takes no time.
uint32_t RealTickCount();

// Waits until a message waits or ms have passed; true when one waits.
bool WaitMessageFor(uint32_t ms);

// --- display and surfaces ---------------------------------------------------

// Every copy answers with one of these. Lost: the platform threw away a
// surface's contents; Busy: try again; Refused: anything else.
enum class BlitResult { Ok, Lost, Busy, Refused };

// Right and bottom are exclusive.
struct Rect {
  int32_t left, top, right, bottom;
};

struct Surface;  // pixels owned by the platform

// Rows of blue, green, red bytes; stride may be negative (bottom-up files).
struct BitmapView {
  int32_t width = 0;
  int32_t height = 0;
  const uint8_t* firstRow = nullptr;  // the top row
  ptrdiff_t stride = 0;
};

// The display object; colourDepth (8, 16, 24, 32) is the pages' pixel size.
bool OpenDisplay(bool windowed, int32_t colourDepth);
void CloseDisplay();

// Full screen: the page size the screen shows from now on.
bool SetDisplayMode(int32_t width, int32_t height, int32_t colourDepth);

// Full screen: two pages that swap on FlipPages; *back receives the back page.
Surface* CreateFlipChain(int32_t width, int32_t height, int32_t colourDepth, Surface** back);
// Windowed: the surface the window shows, drawn on by copies.
Surface* CreatePrimarySurface(int32_t width, int32_t height, int32_t colourDepth);
Surface* CreateSurface(int32_t width, int32_t height, int32_t colourDepth);
void ReleaseSurface(Surface* surface);  // a flip chain is released through its front page
int32_t SurfaceWidth(const Surface* surface);
int32_t SurfaceHeight(const Surface* surface);

// Pure black becomes the transparent colour of keyed copies from it.
void SetBlackColourKey(Surface* surface);

// Puts the picture onto the surface one to one, from its top-left corner.
bool CopyBitmapToSurface(Surface* surface, const BitmapView& bitmap);

// All or nothing: a source rectangle that is empty or not wholly inside src,
// or a destination not wholly inside dst, is refused and changes no pixel.
BlitResult Blit(Surface* dst, int32_t x, int32_t y, Surface* src, const Rect& source, bool keyed);

// Gets the memory of a lost surface back (its contents are gone); 0 on success.
int32_t RestoreSurface(Surface* surface);

// Full screen: shows the back page; afterwards the back page holds what was
// shown until now. Waits for the display's refresh.
void FlipPages(Surface* front);
// Windowed: shows the primary surface as it is now.
void ShowPrimary(Surface* primary);
// Makes the desktop visible so that a dialog opened next can be used.
void ShowDesktop();
// The picture just presented stays as it is for ms unless input comes: the
// layer may wait for input that long before the game's next frame runs.
void HoldPicture(uint32_t ms);

// The frame counter's font, from the system; false when there is none. A
// layer may look for it only when the first text is drawn.
bool CreateTextFont(int32_t height);
// Pure blue text on an opaque white box; nothing without a font.
void DrawText(Surface* surface, int32_t x, int32_t y, const char* text);

// The surface as rows of red, green, blue bytes, top row first (screenshots).
bool ReadSurfaceRgb(const Surface* surface, uint8_t* rgb, size_t size);

// --- the settings store -----------------------------------------------------

// One key with binary values, kept for the user between runs.
struct SettingsKey;
SettingsKey* OpenSettingsKey(const char* path);    // nullptr when there is none
SettingsKey* CreateSettingsKey(const char* path);  // opens, or creates it empty
// Value number `index`: false when there are no more. name gets up to
// nameSize - 1 characters and a terminator; data up to *dataSize bytes, and
// *dataSize becomes the count given.
bool EnumSettingsValue(SettingsKey* key, uint32_t index, char* name, size_t nameSize, uint8_t* data, size_t* dataSize);
bool SetSettingsValue(SettingsKey* key, const char* name, const uint8_t* data, size_t size);
// A value kept as readable text (what players edit by hand); read back like any other.
bool SetSettingsText(SettingsKey* key, const char* name, const char* text);
// Makes what was set permanent.
bool FlushSettingsKey(SettingsKey* key);
void CloseSettingsKey(SettingsKey* key);
// Why the last CreateSettingsKey or FlushSettingsKey failed, in words a player
// can act on; empty after one that worked.
const char* SettingsProblem();

}  // namespace platform
