#include "gfx/screenshot.h"

#include <string_view>
#include <vector>

#include "gfx/bmp.h"
#include "gfx/display.h"
#include "platform/file_io.h"

bool SaveScreenshot(const std::string& path, std::string* why) {
  platform::Surface* front = gDisplay.frontPage;
  const int32_t w = platform::SurfaceWidth(front), h = platform::SurfaceHeight(front);
  if (w <= 0 || h <= 0) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  if (!platform::ReadSurfaceRgb(front, rgb.data(), rgb.size())) return false;
  std::vector<uint8_t> file(BmpFileSize(w, h));
  EncodeBmp(rgb.data(), w, h, file.data());
  // A whole picture or none, and a link at the name is replaced, never written through.
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()),
                             AtomicWriteOptions{}, why);
}
