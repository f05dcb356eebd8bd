// libFuzzer target for the BMP reader of the sheets; tools/fuzz/fuzz.sh builds
// and runs it. libFuzzer hands over a heap block of exactly `size` bytes, so
// the address sanitizer catches any read past it; a picture the reader accepts
// must lie wholly inside the bytes, and written out again it reads back the same.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::BitmapView view;
  if (!ParseBmp(data, size, &view)) return 0;
  if (view.width <= 0 || view.height <= 0 || !view.firstRow) std::abort();
  const size_t rowBytes = static_cast<size_t>(view.width) * 3;
  std::vector<uint8_t> rgb(rowBytes * view.height);
  for (int32_t y = 0; y < view.height; ++y) {
    const uint8_t* row = view.firstRow + view.stride * y;
    if (row < data || row + rowBytes > data + size) std::abort();
    for (size_t x = 0; x < rowBytes; x += 3) {
      uint8_t* out = &rgb[rowBytes * y + x];
      out[0] = row[x + 2], out[1] = row[x + 1], out[2] = row[x];  // blue, green, red to red, green, blue
    }
  }
  std::vector<uint8_t> again(BmpFileSize(view.width, view.height));
  EncodeBmp(rgb.data(), view.width, view.height, again.data());
  platform::BitmapView back;
  if (!ParseBmp(again.data(), again.size(), &back) || back.width != view.width || back.height != view.height)
    std::abort();
  for (int32_t y = 0; y < view.height; ++y)
    if (std::memcmp(back.firstRow + back.stride * y, view.firstRow + view.stride * y, rowBytes) != 0) std::abort();
  return 0;
}
