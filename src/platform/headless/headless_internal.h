// Shared between the files of the headless layer.
#pragma once

#include <cstdint>
#include <string>

namespace headless::internal {

void ResetWindow();
// The machine's clock of the headless layer moves on while it "waits".
void PassRealTime(uint32_t ms);
void ResetDisplay();
void ResetStore();
void AddTrace(const std::string& word);

}  // namespace headless::internal
