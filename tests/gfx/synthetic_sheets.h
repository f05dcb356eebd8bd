// Sheets of the right sizes made in memory, so that drawing tests and golden
// frames do not depend on the art: flat blocks of 20 by 20 pixels whose
// colour follows from the sheet and the block, parted by black lines (which
// keyed copies let through); the panel's black strip stays black.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/level_format.h"
#include "gfx/bmp.h"
#include "gfx/sheet_layout.h"
#include "platform/headless/headless.h"

namespace synthetic {

inline void SheetColour(int32_t sheet, int32_t x, int32_t y, uint8_t* rgb) {
  const bool line = x % 20 == 0 || y % 20 == 0;
  const bool panelBlack = sheet == SheetOther && y >= 116;
  if (line || panelBlack) {
    rgb[0] = rgb[1] = rgb[2] = 0;
    return;
  }
  const int32_t block = (y / 20) * 32 + x / 20 + 97 * sheet;
  rgb[0] = static_cast<uint8_t>(48 + (block * 53) % 200);
  rgb[1] = static_cast<uint8_t>(48 + (block * 97) % 200);
  rgb[2] = static_cast<uint8_t>(48 + (block * 31 + y % 20 * 3) % 200);  // a little shading inside each block
}

inline std::vector<uint8_t> SheetBmp(int32_t sheet) {
  const int32_t w = kSheets[sheet].width, h = kSheets[sheet].height;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) SheetColour(sheet, x, y, &rgb[(static_cast<size_t>(y) * w + x) * 3]);
  std::vector<uint8_t> bmp(BmpFileSize(w, h));
  EncodeBmp(rgb.data(), w, h, bmp.data());
  return bmp;
}

// Puts all five in place of the built-in sheets (call after headless::Reset).
inline void InstallSheets() {
  for (int32_t i = 0; i < kSheetCount; ++i) headless::OverrideResource("BITMAP", kSheets[i].name, SheetBmp(i));
}

// One board of every kind of cell for all thirty levels, so that what is
// drawn does not change when the levels do.
inline std::vector<uint8_t> BoardBytes() {
  CellCode rows[kLevelCells][kLevelCells];
  for (int32_t y = 0; y < kLevelCells; ++y) {
    for (int32_t x = 0; x < kLevelCells; ++x) {
      CellCode c = CellEarth;
      if (x == 0 || y == 0 || x == 25 || y == 25)
        c = CellHardWall;
      else if (y % 6 == 3 && x % 7 != 2)
        c = CellEmpty;
      else if ((x * 5 + y * 3) % 17 == 0)
        c = CellStoneAny;
      else if ((x * 3 + y * 7) % 29 == 0)
        c = CellBomb;
      else if (x % 9 == 4 && y % 5 == 1)
        c = CellBrickWall;
      rows[y][x] = c;
    }
  }
  rows[3][6] = CellYellowMutant;
  rows[9][10] = CellPurpleMutant;
  rows[15][12] = CellYellowMutant;
  rows[5][4] = CellTank;
  rows[6][8] = CellFuelBarrel;
  rows[7][9] = CellExtraTank;
  rows[8][5] = CellBombBox;
  rows[11][14] = CellMushroom;
  rows[12][3] = CellMushroom;
  rows[2][20] = CellExplosion;
  std::vector<uint8_t> bytes(kLevelFileSize);
  EncodeLevel(1000, rows, bytes.data());
  return bytes;
}

inline void InstallBoards() {
  const std::vector<uint8_t> bytes = BoardBytes();
  for (int n = 1; n <= 30; ++n) headless::OverrideResource("MAP", "IDR_MAP" + std::to_string(n), bytes);
}

}  // namespace synthetic
