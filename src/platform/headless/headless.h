// Controls of the headless platform: a clock only the caller advances,
// recorded sound requests, a scripted pointer and message queue, memory
// surfaces that can be told to lose their contents, an in-memory settings
// store, resource overrides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace headless {

struct SoundRequest {
  int32_t event, x, y;
};

// Back to the state at program start. Surfaces that exist stay (the display
// owns them), but nothing is lost or failing any more.
void Reset();

void SetTick(uint32_t ms);
void AdvanceTick(uint32_t ms);
// Called by AdvanceTick before the clock moves from `now` on by `ms`: a tool
// renders the sound of that stretch. It outlives Reset.
using ClockHook = void (*)(uint32_t now, uint32_t ms);
void SetClockHook(ClockHook hook);

void SetPointer(int32_t x, int32_t y);

// Sound requests since the last call, in order; the list is emptied.
size_t TakeSoundRequests(SoundRequest* out, size_t max);
size_t PendingSoundRequests();
void DiscardSoundRequests();

// Resource (type, name) reads from these bytes instead of the built-in one.
void OverrideResource(const std::string& type, const std::string& name, std::vector<uint8_t> bytes);
// Resource (type, name) is not found, built in or not.
void HideResource(const std::string& type, const std::string& name);

bool CloseRequested();
const std::string& LastMessageBox();  // "caption: text"
int MessageBoxCount();
const std::vector<std::string>& DebugLines();

// --- lifecycle --------------------------------------------------------------

// What happened to the window, the display and the settings store, one word
// each, in order: "window", "display", "mode WxHxD", "desktop", "store-open",
// "store-create", "store-flush", "store-close", "display-close", "destroy", "quit".
const std::string& Trace();
void FailWindowCreation(bool fail);
void FailDisplay(bool fail);

// --- messages ---------------------------------------------------------------

void PostMessage(const Message& message);
size_t QueuedMessages();
// Called whenever the loop finds the queue empty, before it gives up: a test
// drives a whole run through it (advance the clock, post input, close).
using IdleHook = void (*)();
void SetIdleHook(IdleHook hook);

// --- surfaces ---------------------------------------------------------------

// Every live surface loses its contents; copies touching one answer Lost
// until it is restored.
void LoseSurfaces();
// The next `count` copies answer `result` without copying.
void FailNextBlits(platform::BlitResult result, int count);
// The next `count` restores fail.
void FailRestores(int count);
int RestoreCount();

struct BlitRecord {
  const platform::Surface* dst;
  const platform::Surface* src;
  int32_t x, y;
  platform::Rect source;
  bool keyed;
  platform::BlitResult result;
};
// Records every copy asked for from now on (a fixed number at most).
void StartBlitLog();
void StopBlitLog();
size_t BlitLogSize();
const BlitRecord& BlitLogEntry(size_t i);

int FlipCount();                                           // FlipPages and ShowPrimary calls
uint32_t TakeHold();                                       // the last HoldPicture's ms since the last look, 0 for none
uint64_t PixelChecksum(const platform::Surface* surface);  // of its pixels as stored, row by row
int32_t ModeWidth();
int32_t ModeHeight();
int32_t ModeDepth();
int LiveSurfaceCount();
int SurfacesCreated();  // since the start of the process

// The pixel at (x, y) as 0xRRGGBB.
uint32_t PixelAt(const platform::Surface* surface, int32_t x, int32_t y);

// --- settings store ---------------------------------------------------------

// The store starts without the key.
void RemoveStoreKey();
void CreateEmptyStoreKey();
bool StoreKeyExists();
const std::string& StoreKeyPath();
void SetStoredValue(const std::string& name, std::vector<uint8_t> bytes);
bool StoredValue(const std::string& name, std::vector<uint8_t>* out);
void FailStoreCreate(bool fail);
// Every flush from now on fails for this reason (none when empty).
void FailStoreFlush(const std::string& why);

// --- the player's files -----------------------------------------------------

// The folder PlayerSheetFolder names; none after Reset.
void SetPlayerSheetFolder(const std::string& folder);

}  // namespace headless
