// Finding the sheets' pictures: the program's own bitmap resource of the
// sheet's name, else a file of that name in the current folder.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

struct SheetPicture {
  std::vector<uint8_t> fileBytes;  // holds the pixels when they came from a file
  platform::BitmapView view;
};

// False when there is no usable picture of that name.
bool ReadSheetPicture(int32_t sheet, SheetPicture* out);

// Puts the sheet's picture onto its surface again after a restore; a failure
// is written to the debug channel and the surface is left as it is.
void ReloadSheetPicture(int32_t sheet, platform::Surface* surface);
