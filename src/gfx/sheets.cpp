/*
 * Finds the picture for a sheet and puts it on a surface. ReadSheetPicture tries the player's file
 * first and falls back to the built-in bitmap resource, so a bad replacement costs one debug line
 * and never the sheet itself. ReloadSheetPicture uses the same search, so a reload reads the
 * player's file again.
 */
#include "gfx/sheets.h"

#include <unistd.h>

#include "gfx/bmp.h"
#include "gfx/sheet_layout.h"
#include "platform/file_io.h"

namespace {
constexpr size_t kMaxFileBytes = 1 << 20;  // the largest sheet is under half of that

// "SPRITES_BMP" is looked for as "sprites.bmp".
std::string FileNameOf(const char* name) {
  std::string s(name);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // Only a trailing "_bmp" becomes the extension; the comparison works because the name is already
  // in lower case.
  if (s.size() > 4 && s.compare(s.size() - 4, 4, "_bmp") == 0) s.replace(s.size() - 4, 4, ".bmp");
  return s;
}

// A replacement that is not fit to draw from is refused once, in one line, and
// the built-in sheet serves instead.
void Refuse(int32_t sheet, const std::string& path, const std::string& why) {
  // Remembers the last refused path for each sheet, so reloads do not repeat the line, while a
  // different folder is reported afresh.
  static std::string told[kSheetCount];
  if (told[sheet] == path) return;
  told[sheet] = path;
  const SheetInfo& info = kSheets[sheet];
  platform::DebugLine(("gravelorn: " + path + " is not used (" + why + "; a sheet of " + std::to_string(info.width) +
                       "x" + std::to_string(info.height) + " pixels of 24 bits is needed); the built-in sheet is")
                          .c_str());
}

bool ReadPlayerSheet(int32_t sheet, SheetPicture* out) {
  const char* folder = platform::PlayerSheetFolder();
  if (!folder || !folder[0]) return false;
  const SheetInfo& info = kSheets[sheet];
  const std::string path = std::string(folder) + "/" + FileNameOf(info.name);
  // A missing file ends here without a message; from here on each failure is reported through
  // Refuse.
  if (::access(path.c_str(), F_OK) != 0) return false;  // nothing replaced: the usual case
  std::string why;
  if (!ReadRegularFile(path, kMaxFileBytes, &out->fileBytes, &why)) {
    Refuse(sheet, path, why);
    return false;
  }
  // Parsed into a local so that out->view is set only once the size has been checked too.
  platform::BitmapView view;
  if (!ParseBmp(reinterpret_cast<const uint8_t*>(out->fileBytes.data()), out->fileBytes.size(), &view)) {
    Refuse(sheet, path, "not an uncompressed 24-bit BMP picture");
    return false;
  }
  // The rectangles in sheet_layout.h are fixed pixels, so a picture of another size cannot be
  // scaled or partly used.
  if (view.width != info.width || view.height != info.height) {
    Refuse(sheet, path, "a picture of " + std::to_string(view.width) + "x" + std::to_string(view.height));
    return false;
  }
  out->view = view;
  return true;
}
}  // namespace

bool ReadSheetPicture(int32_t sheet, SheetPicture* out) {
  if (sheet < 0 || sheet >= kSheetCount) return false;
  if (ReadPlayerSheet(sheet, out)) return true;
  // A refused replacement may have left its bytes here; the built-in picture does not use them.
  out->fileBytes.clear();
  platform::Bytes bytes;
  return platform::FindResource("BITMAP", kSheets[sheet].name, &bytes) && ParseBmp(bytes.data, bytes.size, &out->view);
}

void ReloadSheetPicture(int32_t sheet, platform::Surface* surface) {
  // Has to live until the copy below is done, since it may own the pixels that the view refers to.
  SheetPicture picture;
  if (!ReadSheetPicture(sheet, &picture)) {
    platform::DebugLine("handle is null\n");
    return;
  }
  if (!platform::CopyBitmapToSurface(surface, picture.view)) platform::DebugLine("ddcopybitmap failed\n");
}
