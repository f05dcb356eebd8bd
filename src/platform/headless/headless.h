// Controls of the headless platform: a clock only the caller advances,
// recorded sound requests, a scripted pointer, resource overrides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace headless {

struct SoundRequest {
  int32_t event, x, y;
};

void Reset();  // back to the state at program start

void SetTick(uint32_t ms);
void AdvanceTick(uint32_t ms);

void SetPointer(int32_t x, int32_t y);

// Sound requests since the last call, in order; the list is emptied.
size_t TakeSoundRequests(SoundRequest* out, size_t max);
size_t PendingSoundRequests();
void DiscardSoundRequests();

// Resource (type, name) reads from these bytes instead of the built-in one.
void OverrideResource(const std::string& type, const std::string& name, std::vector<uint8_t> bytes);

bool CloseRequested();
const std::string& LastMessageBox();
int MessageBoxCount();

}  // namespace headless
