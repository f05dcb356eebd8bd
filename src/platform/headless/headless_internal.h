// Shared between the files of the headless layer.
#pragma once

#include <string>

namespace headless::internal {

void ResetWindow();
void ResetDisplay();
void ResetStore();
void AddTrace(const std::string& word);

}  // namespace headless::internal
