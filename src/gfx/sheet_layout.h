// What lies where on the five sheets. Rectangles are (left, top, right,
// bottom) in sheet pixels, right and bottom exclusive. The art tools have the
// same layout in tools/art/layout.py; tools/art/check_layout.py (a test) holds
// the two together.
#pragma once

#include <cstdint>

#include "platform/platform.h"

using platform::Rect;

// The values index both kSheets and gDisplay.sheets, so a new sheet goes before kSheetCount and at
// the same place in the table below.
enum SheetIndex : int32_t { SheetSprites, SheetOther, SheetTexts, SheetMainMenu, SheetSkins, kSheetCount };

// The name serves both as the bitmap resource's name and, turned into a file name, for the
// player's replacement; that replacement must have exactly this width and height.
struct SheetInfo {
  const char* name;
  int32_t width, height;
  bool keyed;  // black is transparent
};
inline constexpr SheetInfo kSheets[kSheetCount] = {
    {"SPRITES_BMP", 320, 240, true},  {"OTHER_BMP", 200, 156, false}, {"TEXTS_BMP", 404, 220, true},
    {"MAINMENU_BMP", 512, 314, true}, {"SKINS_BMP", 240, 400, true},
};

// Both sizes are multiples of 10, the side of a FramePiece, so pieces laid from the top-left
// corner fill the panel without a cut one.
inline constexpr int32_t kMenuPanelWidth = 380;
inline constexpr int32_t kMenuPanelHeight = 330;

// --- SPRITES_BMP: 45 tiles of 40x40, eight to a row -----------------------
inline constexpr int32_t kTileCount = 45;
// Eight tiles fill the sheet's 320 pixels, and 45 tiles need six rows, its 240. Drawing code takes
// a tile's corner from gTileSource rather than working it out from the number.
inline constexpr int32_t kTileSize = 40;

// --- OTHER_BMP (always opaque) ---------------------------------------------
inline constexpr int32_t kSmallDigitEdges[11] = {0, 25, 39, 59, 76, 99, 116, 137, 157, 178, 199};
// Digits differ in width, so eleven edges bound ten digits: digit 4 spans 76 to 99, 23 pixels. d
// must be 0 to 9, as it is not checked.
inline constexpr Rect SmallDigit(int32_t d) { return {kSmallDigitEdges[d], 0, kSmallDigitEdges[d + 1], 25}; }
inline constexpr Rect kPanelClock = {0, 25, 50, 75};
inline constexpr Rect kPanelFuel = {50, 25, 95, 75};
inline constexpr Rect kPanelBomb = {95, 25, 135, 75};
inline constexpr Rect kPanelPurpleMutant = {135, 25, 185, 69};
inline constexpr Rect kPanelYellowMutant = {0, 75, 50, 115};
inline constexpr Rect kPanelTank = {50, 75, 100, 113};
// 40 rows high, the step by which DrawPanelBackground repeats it down the screen.
inline constexpr Rect kPanelBackground = {0, 116, 120, 156};
// A corner of kPanelBackground, as high as a small digit; DrawSmallNumber puts it after the last
// digit to wipe what a wider old number left.
inline constexpr Rect kPanelBlank = {0, 116, 24, 141};

// --- TEXTS_BMP -------------------------------------------------------------
inline constexpr Rect kMsgDroidTerminated = {0, 0, 403, 31};
inline constexpr Rect kMsgEnemiesDestroyed = {0, 32, 403, 62};
inline constexpr Rect kMsgOutOfTime = {0, 63, 265, 93};
inline constexpr Rect kMsgGameOver = {0, 94, 343, 136};
// The left part of kMsgGameOver, not a picture of its own: changing one in the art changes both.
inline constexpr Rect kMsgGame = {0, 94, 174, 136};
inline constexpr Rect kMsgPause = {0, 137, 168, 178};
inline constexpr Rect kMsgComplete = {0, 179, 289, 219};

// --- MAINMENU_BMP ----------------------------------------------------------
inline constexpr Rect kStartButton = {1, 1, 170, 61};
// Each lit button has the size of its plain one, 62 rows lower, so either covers the other when
// drawn at the same place.
inline constexpr Rect kStartButtonLit = {1, 63, 170, 123};
inline constexpr Rect kHelpButton = {171, 1, 339, 61};
inline constexpr Rect kHelpButtonLit = {171, 63, 339, 123};
inline constexpr Rect kExitButton = {341, 1, 509, 61};
inline constexpr Rect kExitButtonLit = {341, 63, 509, 123};
inline constexpr Rect kPointerRed = {0, 126, 34, 162};
inline constexpr Rect kPointerGreen = {0, 162, 34, 198};
inline constexpr Rect kTitleLogo = {44, 135, 474, 177};
// 0 left, 1 top, 2 right, 3 bottom edge; 4 top-left, 5 top-right,
// 6 bottom-right, 7 bottom-left corner; 8 fill.
inline constexpr Rect FramePiece(int32_t k) { return {10 * k, 199, 10 * k + 10, 209}; }
inline constexpr Rect kStartLevelLabel = {2, 219, 257, 250};
// Lies inside kStartLevelLabel, so the two share their pixels.
inline constexpr Rect kLevelWord = {148, 219, 256, 249};
// Same scheme as the small digits, on the rows of the level label but starting to the right of it,
// at 269.
inline constexpr int32_t kMenuDigitEdges[11] = {269, 301, 319, 343, 363, 390, 411, 436, 460, 486, 510};
inline constexpr Rect MenuDigit(int32_t d) { return {kMenuDigitEdges[d], 219, kMenuDigitEdges[d + 1], 249}; }
inline constexpr Rect kArrowLeft = {1, 251, 27, 277};
inline constexpr Rect kArrowLeftLit = {57, 251, 83, 277};
inline constexpr Rect kArrowRight = {29, 251, 56, 277};
inline constexpr Rect kArrowRightLit = {85, 251, 112, 277};
inline constexpr Rect kGameSpeedLabel = {113, 251, 356, 281};
inline constexpr Rect kTimesSign = {357, 251, 387, 282};
inline constexpr Rect kPercentSign = {388, 251, 423, 282};
inline constexpr Rect kResolutionLabel = {1, 282, 248, 311};

// --- SKINS_BMP: five bands of 80 rows, twelve 40x40 cells each --------------
inline constexpr int32_t kSkinCount = 5;
// Cells 0 to 5 are the band's upper row, 6 to 11 its lower one. Skin 2, cell 8 gives x = 40 * 2 =
// 80 and y = 160 + 40 = 200. Neither argument is checked here.
inline constexpr Rect SkinCell(int32_t skin, int32_t cell) {
  const int32_t x = 40 * (cell < 6 ? cell : cell - 6);
  const int32_t y = 80 * skin + (cell < 6 ? 0 : 40);
  return {x, y, x + 40, y + 40};
}
