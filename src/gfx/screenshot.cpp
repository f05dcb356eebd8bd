#include "gfx/screenshot.h"

#include <cstdio>
#include <vector>

#include "gfx/bmp.h"
#include "gfx/display.h"

bool SaveScreenshot(const std::string& path) {
  platform::Surface* front = gDisplay.frontPage;
  const int32_t w = platform::SurfaceWidth(front), h = platform::SurfaceHeight(front);
  if (w <= 0 || h <= 0) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  if (!platform::ReadSurfaceRgb(front, rgb.data(), rgb.size())) return false;
  std::vector<uint8_t> file(BmpFileSize(w, h));
  EncodeBmp(rgb.data(), w, h, file.data());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  return std::fclose(f) == 0 && ok;
}
