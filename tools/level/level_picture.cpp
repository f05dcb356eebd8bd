// A level drawn whole, as it stands when play begins, from the game's own
// sprite sheet in the level's skin; written as a PNG at half size.
#include "level_picture.h"

#include <zlib.h>

#include <cstdio>
#include <sstream>

#include "app/globals.h"
#include "gfx/board_draw.h"
#include "gfx/display.h"
#include "gfx/skin.h"
#include "sim.h"

namespace {

// Highest byte first, as PNG wants its numbers: 258 becomes 00 00 01 02.
void Put32(std::string* s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The length counts the data alone, while the checksum covers the type and the data together. The
// type must have four characters.
void Chunk(std::string* png, const char* type, const std::string& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png->append(body);
  Put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// The sprite sheet as RGB, read once; tiles are copied from it in our own
// loops, so the picture does not depend on the pixel format of the sheets.
struct Sheet {
  // Rows top first, three bytes a pixel, so w * h * 3 bytes in all.
  std::vector<uint8_t> rgb;
  int32_t w = 0, h = 0;
};

// Copies one tile to pixel (x, y) of a square page `side` pixels wide. Nothing is clipped: the
// tile must lie wholly inside both the sheet and the page, and `tile` must be a valid index into
// gTileSource.
void Blit(std::vector<uint8_t>* page, int32_t side, const Sheet& sheet, int32_t x, int32_t y, int32_t tile,
          bool keyed) {
  const TileSource t = gTileSource[tile];
  for (int32_t dy = 0; dy < kTileSize; ++dy)
    for (int32_t dx = 0; dx < kTileSize; ++dx) {
      const uint8_t* from = &sheet.rgb[(static_cast<size_t>(t.y + dy) * sheet.w + t.x + dx) * 3];
      if (keyed && from[0] == 0 && from[1] == 0 && from[2] == 0) continue;  // black is transparent
      uint8_t* to = &(*page)[(static_cast<size_t>(y + dy) * side + x + dx) * 3];
      to[0] = from[0], to[1] = from[1], to[2] = from[2];
    }
}

}  // namespace

// Puts a filter byte before each row, packs all rows into a single IDAT chunk and frames it with
// header and end chunks. When compression fails, *png is left untouched.
bool EncodePng(const uint8_t* rgb, int32_t w, int32_t h, std::string* png) {
  std::string raw;
  raw.reserve(static_cast<size_t>(h) * (3 * w + 1));
  for (int32_t y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    raw.append(reinterpret_cast<const char*>(rgb) + static_cast<size_t>(3) * w * y, static_cast<size_t>(3) * w);
  }
  // The buffer starts at the worst case for this input. compress2 then sets size to the bytes it
  // really wrote, and the resize below cuts off the rest.
  uLongf size = compressBound(raw.size());
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(),
                9) != Z_OK)
    return false;
  packed.resize(size);
  *png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(&header, static_cast<uint32_t>(w));
  Put32(&header, static_cast<uint32_t>(h));
  // The length is given because the text holds zero bytes, at the first of which a plain
  // conversion from a C string would stop.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  return true;
}

// Starts the level through a two-line script, then reads the board and the figures out of the
// game's globals. It therefore replaces whatever game state the process held before.
bool DrawLevelPicture(int32_t number, const std::string& mapPath, const std::string& pngPath, std::string* error) {
  // Put back right after the run, before any of the returns below, so a failure does not leave the
  // changed depth behind.
  const int32_t depth = gColourDepth;
  gColourDepth = 32;  // full colour for the picture, whatever the game's default
  std::istringstream script("map " + std::to_string(number) + " " + mapPath + "\nstart " + std::to_string(number) +
                            "\n");
  std::ostringstream out, err;
  const int rc = RunSimScript(script, out, err, ".");
  gColourDepth = depth;
  if (rc != 0 || !gDisplay.sheets[SheetSprites]) {
    *error = "the level does not start: " + err.str();
    return false;
  }
  // The harness runs without drawing, so the level's skin has not been painted
  // onto the sprite sheet yet.
  ApplySkin(gCurrentSkin);
  const int32_t side = 26 * kTileSize;
  Sheet sheet;
  const platform::Surface* sprites = gDisplay.sheets[SheetSprites];
  sheet.w = platform::SurfaceWidth(sprites), sheet.h = platform::SurfaceHeight(sprites);
  sheet.rgb.resize(static_cast<size_t>(sheet.w) * sheet.h * 3);
  // The size is tested first because Blit indexes the sheet without checks of its own.
  if (sheet.w < 8 * kTileSize || sheet.h < 6 * kTileSize ||
      !platform::ReadSurfaceRgb(sprites, sheet.rgb.data(), sheet.rgb.size())) {
    *error = "cannot read the sprite sheet";
    return false;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(side) * side * 3);
  auto put = [&](int32_t cx, int32_t cy, int32_t tile, bool keyed) {
    Blit(&rgb, side, sheet, kTileSize * cx, kTileSize * cy, tile, keyed);
  };
  // The order of drawing decides what lies on top: the ground of each cell first, opaque, then its
  // overlay, then mushrooms, mutants and last the tank. These later layers are keyed, so the
  // ground shows through their black parts.
  for (int32_t y = 0; y < 26; ++y)
    for (int32_t x = 0; x < 26; ++x) {
      const CellCode c = gBoard.GetCell(x, y);
      const CellTiles t = TilesForCell(c, x, y);
      put(x, y, t.tile, false);
      if (t.overlay >= 0) put(x, y, t.overlay, true);
      if (c == CellExplosion) put(x, y, 32, true);
    }
  // The arrays hold free slots too, and only those in use stand on the board. The look picks one
  // of the tiles that follow 28.
  for (const auto& m : gMushrooms.mushrooms)
    if (m.inUse) put(m.x, m.y, 28 + m.look, true);
  for (const auto& m : gYellowMutants.mutants)
    if (m.inUse) put(m.cellX, m.cellY, m.CurrentTile(), true);
  for (const auto& m : gPurpleMutants.mutants)
    if (m.inUse) put(m.cellX, m.cellY, m.CurrentTile(), true);
  put(gTank.cellX, gTank.cellY, gTank.CurrentTile(), true);

  // Half size: each pixel the mean of a 2 by 2 block.
  const int32_t half = side / 2;
  std::vector<uint8_t> small(static_cast<size_t>(half) * half * 3);
  for (int32_t y = 0; y < half; ++y)
    for (int32_t x = 0; x < half; ++x)
      for (int32_t k = 0; k < 3; ++k) {
        auto at = [&](int32_t px, int32_t py) { return rgb[(static_cast<size_t>(py) * side + px) * 3 + k]; };
        // Each colour is averaged by itself. Adding 2 rounds to the nearest value: 10, 11, 11, 11
        // sum to 43, and 45 / 4 gives 11 where 43 / 4 would give 10. The sum is at most 1022 and
        // is formed in int, so it cannot wrap.
        small[(static_cast<size_t>(y) * half + x) * 3 + k] = static_cast<uint8_t>(
            (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1) + 2) / 4);
      }
  std::string png;
  if (!EncodePng(small.data(), half, half, &png)) {
    *error = "cannot compress the picture";
    return false;
  }
  std::FILE* f = std::fopen(pngPath.c_str(), "wb");
  if (!f) {
    *error = pngPath + ": cannot write";
    return false;
  }
  // The result is kept instead of returning at once, so the file is closed after a short write
  // too. Closing flushes what is still buffered, so its own failure counts as a failed write.
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  if (std::fclose(f) != 0 || !ok) {
    *error = pngPath + ": cannot write";
    return false;
  }
  return true;
}
