// The About dialog: the game's name and version, the credit and where to
// find the project.
#pragma once

#include <cstdint>

#include "platform/platform_dialog.h"

inline constexpr int32_t kAboutOk = platform::kDialogOk;

// Runs the About dialog over `owner` until its OK closes it.
void OpenAbout(platform::Dialog* owner);
