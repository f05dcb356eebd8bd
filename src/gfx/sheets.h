// Finding the sheets' pictures: a replacement the player put in the game's
// data folder (platform::PlayerSheetFolder, "sprites.bmp" for "SPRITES_BMP"
// and so on) when it is a picture of exactly the sheet's size, else the
// program's own bitmap resource of the sheet's name.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

struct SheetPicture {
  std::string fileBytes;  // holds the pixels when they came from a file
  platform::BitmapView view;
};

// False when there is no usable picture of that name.
bool ReadSheetPicture(int32_t sheet, SheetPicture* out);

// Puts the sheet's picture onto its surface again after a restore; a failure
// is written to the debug channel and the surface is left as it is.
void ReloadSheetPicture(int32_t sheet, platform::Surface* surface);
