/*
 * Holds the clock, pointer, resources, sound requests and messages that a test controls or
 * inspects. Tests act through the headless functions and the platform functions read or fill the
 * same globals. Ticks move only when set or advanced, and sound requests pile up until they are
 * taken or discarded. Resource lookups try the overrides before the embedded data. Reset returns
 * this state, the window, the display and the store to their start.
 */
#include <map>

#include "platform/headless/headless.h"
#include "platform/headless/headless_internal.h"
#include "platform/platform.h"
#include "resources/embedded.h"

namespace {
// Fixed room, so that recording during a frame never allocates.
constexpr size_t kSoundCapacity = 1 << 18;
headless::SoundRequest gSounds[kSoundCapacity];
size_t gSoundCount = 0;

uint32_t gTick = 0;
uint32_t gRealTick = 0;  // moves only while WaitMessageFor waits
headless::ClockHook gClockHook = nullptr;
int32_t gPointerX = 0, gPointerY = 0;
bool gCloseRequested = false;
std::string gLastMessageBox;
int gMessageBoxCount = 0;
std::vector<std::string> gDebugLines;

// A hidden entry makes the lookup fail even if the resource is embedded. Empty bytes without
// `hidden` are still found, with size 0.
struct Override {
  bool hidden = false;
  std::vector<uint8_t> bytes;
};
// Built on first use, so it is ready even for a call made while other globals are being
// constructed.
std::map<std::pair<std::string, std::string>, Override>& Overrides() {
  static std::map<std::pair<std::string, std::string>, Override> overrides;
  return overrides;
}
}  // namespace

namespace headless {

// The clock hook stays set, and the mixer has its own ResetMixer. Data that FindResource returned
// from an override is gone after this.
void Reset() {
  gSoundCount = 0;
  gTick = 0;
  gRealTick = 0;
  gPointerX = gPointerY = 0;
  gCloseRequested = false;
  gLastMessageBox.clear();
  gMessageBoxCount = 0;
  gDebugLines.clear();
  Overrides().clear();
  internal::ResetWindow();
  internal::ResetDisplay();
  internal::ResetStore();
}

void SetTick(uint32_t ms) { gTick = ms; }
void AdvanceTick(uint32_t ms) {
  // The hook runs before the clock moves: at tick 100 with a step of 20 it gets 100 and 20, and
  // the tick is 120 afterwards. SetTick does not call it.
  if (gClockHook) gClockHook(gTick, ms);
  gTick += ms;
}
void SetClockHook(ClockHook hook) { gClockHook = hook; }
void SetPointer(int32_t x, int32_t y) {
  gPointerX = x;
  gPointerY = y;
}

size_t TakeSoundRequests(SoundRequest* out, size_t max) {
  const size_t n = gSoundCount < max ? gSoundCount : max;
  for (size_t i = 0; i < n; ++i) out[i] = gSounds[i];
  // Empties the list even when `max` was smaller: of 5 requests with room for 3, the last 2 are
  // dropped.
  gSoundCount = 0;
  return n;
}
size_t PendingSoundRequests() { return gSoundCount; }
void DiscardSoundRequests() { gSoundCount = 0; }

// Replaces an earlier override or hiding of the same pair, so bytes handed out for it before must
// no longer be used.
void OverrideResource(const std::string& type, const std::string& name, std::vector<uint8_t> bytes) {
  Overrides()[{type, name}] = Override{false, std::move(bytes)};
}
void HideResource(const std::string& type, const std::string& name) { Overrides()[{type, name}] = Override{true, {}}; }

bool CloseRequested() { return gCloseRequested; }
const std::string& LastMessageBox() { return gLastMessageBox; }
int MessageBoxCount() { return gMessageBoxCount; }
const std::vector<std::string>& DebugLines() { return gDebugLines; }

}  // namespace headless

namespace headless::internal {
// Separate from gTick, so waiting for messages does not advance the game's clock.
void PassRealTime(uint32_t ms) { gRealTick += ms; }
}  // namespace headless::internal

namespace platform {

uint32_t TickCount() { return gTick; }
uint32_t RealTickCount() { return gRealTick; }

void StartScriptedInput() {
  gTick = 0;
  gPointerX = gPointerY = 0;
}
void AdvanceScriptClock(uint32_t ms) { headless::AdvanceTick(ms); }
void SetScriptPointer(int32_t x, int32_t y) { headless::SetPointer(x, y); }
uint32_t CalendarSeconds() { return 0; }

bool FindResource(const char* type, const char* name, Bytes* out) {
  auto& overrides = Overrides();
  // Skips building the two key strings when nothing is overridden.
  if (!overrides.empty()) {
    auto it = overrides.find({type, name});
    if (it != overrides.end()) {
      if (it->second.hidden) return false;
      out->data = it->second.bytes.data();
      out->size = it->second.bytes.size();
      return true;
    }
  }
  const EmbeddedResource* r = FindEmbeddedResource(type, name);
  if (!r) return false;
  out->data = r->data;
  out->size = r->size;
  return true;
}

void DebugLine(const char* text) { gDebugLines.emplace_back(text); }

void ShowMessageBox(const char* text, const char* caption) {
  gLastMessageBox = std::string(caption) + ": " + text;
  gMessageBoxCount += 1;
}

void PointerPosition(int32_t* x, int32_t* y) {
  *x = gPointerX;
  *y = gPointerY;
}

void PostClose() {
  // The flag records the request even if a full queue drops the message.
  gCloseRequested = true;
  headless::PostMessage(Message{MessageKind::Close, 0});
}

void NoteSoundEvent(int32_t event, int32_t x, int32_t y) {
  // Requests beyond the fixed room are dropped until the list is emptied.
  if (gSoundCount < kSoundCapacity) gSounds[gSoundCount++] = headless::SoundRequest{event, x, y};
}

}  // namespace platform
