// Reading the 24-bit BMP files the sheets come in. Every length is checked
// before it is read: a file that is not what it claims gives no picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// Uncompressed 24-bit pictures only, bottom-up or top-down rows. On success
// the view points into `data`, which must outlive it.
bool ParseBmp(const uint8_t* data, size_t size, platform::BitmapView* out);

// Writes an uncompressed 24-bit bottom-up BMP of rows of red, green, blue
// bytes, top row first, into out (which must hold BmpFileSize bytes).
size_t BmpFileSize(int32_t width, int32_t height);
void EncodeBmp(const uint8_t* rgb, int32_t width, int32_t height, uint8_t* out);
