#include "gfx/sheets.h"

#include <cstdio>

#include "gfx/bmp.h"
#include "gfx/sheet_layout.h"

namespace {
constexpr long kMaxFileBytes = 16 << 20;  // a sheet is a few hundred kilobytes

bool ReadFile(const char* name, std::vector<uint8_t>* out) {
  std::FILE* f = std::fopen(name, "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size > 0 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    out->resize(static_cast<size_t>(size));
    ok = std::fread(out->data(), 1, out->size(), f) == out->size();
  }
  std::fclose(f);
  return ok;
}
}  // namespace

bool ReadSheetPicture(int32_t sheet, SheetPicture* out) {
  if (sheet < 0 || sheet >= kSheetCount) return false;
  const char* name = kSheets[sheet].name;
  platform::Bytes bytes;
  if (platform::FindResource("BITMAP", name, &bytes)) return ParseBmp(bytes.data, bytes.size, &out->view);
  if (!ReadFile(name, &out->fileBytes)) return false;
  return ParseBmp(out->fileBytes.data(), out->fileBytes.size(), &out->view);
}

void ReloadSheetPicture(int32_t sheet, platform::Surface* surface) {
  SheetPicture picture;
  if (!ReadSheetPicture(sheet, &picture)) {
    platform::DebugLine("handle is null\n");
    return;
  }
  if (!platform::CopyBitmapToSurface(surface, picture.view)) platform::DebugLine("ddcopybitmap failed\n");
}
