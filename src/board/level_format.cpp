/*
 * Builds level file images and judges whether given bytes form one. LevelImageUsable takes longer
 * images too, while LevelImageProblem wants the exact size and looks into the cells.
 */
#include "board/level_format.h"

#include <cstring>

// Low byte first, the order in which Board::LoadLevel reads the time value back.
static void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Clearing the image first leaves the reserved bytes 12 to 39 zero.
void EncodeLevel(uint16_t timeValue, const CellCode rows[kLevelCells][kLevelCells], uint8_t out[kLevelFileSize]) {
  std::memset(out, 0, kLevelFileSize);
  out[0] = 'M';
  out[1] = 'P';
  Put16(out + 2, 1);
  Put16(out + 4, static_cast<uint16_t>(kLevelHeaderSize));
  Put16(out + 6, kLevelCells);
  Put16(out + 8, kLevelCells);
  Put16(out + 10, timeValue);
  for (int32_t y = 0; y < kLevelCells; ++y)
    for (int32_t x = 0; x < kLevelCells; ++x) out[kLevelHeaderSize + kLevelCells * y + x] = rows[y][x];
}

bool LevelImageUsable(const uint8_t* image, size_t size) {
  return image != nullptr && size >= kLevelFileSize && image[0] == 'M' && image[1] == 'P';
}

std::string LevelImageProblem(const uint8_t* image, size_t size) {
  if (size != kLevelFileSize)
    return std::to_string(size) + " bytes, not the " + std::to_string(kLevelFileSize) + " of a level file";
  if (!LevelImageUsable(image, size)) return "no \"MP\" at its start: not a level file";
  for (int32_t y = 0; y < kLevelCells; ++y)
    for (int32_t x = 0; x < kLevelCells; ++x) {
      // The size test above keeps this in range: the last cell, (25, 25), is byte 40 + 650 + 25 =
      // 715.
      const int code = image[kLevelHeaderSize + kLevelCells * y + x];
      if (code <= 18 && code != 14) continue;
      return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds code " + std::to_string(code) +
             (code == 14 ? ", which is not used" : ", outside 0..18");
    }
  return std::string();
}
