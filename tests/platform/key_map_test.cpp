// From keyboard events to the key table's codes.
#include "platform/key_map.h"

#include <gtest/gtest.h>

#include "platform/messages.h"

namespace {

// Bit 30 lies far above the highest Unicode code point, 0x10FFFF, so a symbol built with it cannot
// be mistaken for a character.
constexpr int32_t kNoSymbol = 1 << 30;  // keys without a character have the scancode with bit 30

// Each row is one call and the code it must give. Left and right Ctrl, and likewise the two
// Shifts, share a code, so a caller cannot tell the sides apart by it. Most pad keys have two rows
// that differ only in Num Lock: pad 4 is ScanKp1 + 3 and gives VkNumpad0 + 4 with the lock on,
// VkLeft with it off. Pad 0 has its own scancode, since the run of digits starts at 1.
TEST(KeyMap, EveryKeyOfTheTableArrivesWithItsCode) {
  const struct {
    const char* key;
    // Letter rows count from ScanA, which needs letter scancodes to run in alphabetical order: O
    // is ScanA + 14.
    int32_t scancode, symbol;
    // On in the up arrow and pad Enter rows too, where the lock must not change the code.
    bool numLock;
    // Letters are expected in upper case although their symbols come in lower case.
    int32_t code;
  } cases[] = {
      {"left arrow", ScanLeft, kNoSymbol | ScanLeft, false, VkLeft},
      {"up arrow", ScanUp, kNoSymbol | ScanUp, true, VkUp},
      {"right arrow", ScanRight, kNoSymbol | ScanRight, false, VkRight},
      {"down arrow", ScanDown, kNoSymbol | ScanDown, false, VkDown},
      {"O", ScanA + ('o' - 'a'), 'o', false, 'O'},
      {"Q", ScanA + ('q' - 'a'), 'q', false, 'Q'},
      {"P", ScanA + ('p' - 'a'), 'p', false, 'P'},
      {"A", ScanA, 'a', false, 'A'},
      {"M", ScanA + ('m' - 'a'), 'm', false, 'M'},
      {"T", ScanA + ('t' - 'a'), 't', false, 'T'},
      {"S", ScanA + ('s' - 'a'), 's', false, 'S'},
      {"W", ScanA + ('w' - 'a'), 'w', false, 'W'},
      {"B", ScanA + ('b' - 'a'), 'b', false, 'B'},
      {"Y", ScanA + ('y' - 'a'), 'y', false, 'Y'},
      {"1", Scan1, '1', false, Vk1},
      {"0", Scan0, '0', false, '0'},
      {"space", ScanSpace, ' ', false, VkSpace},
      {"left ctrl", ScanLCtrl, kNoSymbol | ScanLCtrl, false, VkControl},
      {"right ctrl", ScanRCtrl, kNoSymbol | ScanRCtrl, false, VkControl},
      {"left shift", ScanLShift, kNoSymbol | ScanLShift, false, VkShift},
      {"right shift", ScanRShift, kNoSymbol | ScanRShift, false, VkShift},
      {"insert", ScanInsert, kNoSymbol | ScanInsert, false, VkInsert},
      {"clear", ScanClear, kNoSymbol | ScanClear, false, VkClear},
      {"return", ScanReturn, '\r', false, VkReturn},
      {"pad enter", ScanKpEnter, kNoSymbol | ScanKpEnter, true, VkReturn},
      {"escape", ScanEscape, 27, false, VkEscape},
      {"pause", ScanPause, kNoSymbol | ScanPause, false, VkPause},
      {"F9", ScanF1 + 8, kNoSymbol | (ScanF1 + 8), false, VkF9},
      {"F12", ScanF12, kNoSymbol | ScanF12, false, VkF12},
      // The numeric pad with Num Lock on: its digits.
      {"pad 4, lock on", ScanKp1 + 3, kNoSymbol | (ScanKp1 + 3), true, VkNumpad0 + 4},
      {"pad 8, lock on", ScanKp1 + 7, kNoSymbol | (ScanKp1 + 7), true, VkNumpad0 + 8},
      {"pad 6, lock on", ScanKp1 + 5, kNoSymbol | (ScanKp1 + 5), true, VkNumpad0 + 6},
      {"pad 2, lock on", ScanKp1 + 1, kNoSymbol | (ScanKp1 + 1), true, VkNumpad0 + 2},
      {"pad 5, lock on", ScanKp1 + 4, kNoSymbol | (ScanKp1 + 4), true, VkNumpad0 + 5},
      {"pad 0, lock on", ScanKp0, kNoSymbol | ScanKp0, true, VkNumpad0},
      // ... and off: the arrows, Clear and Insert it is marked with.
      {"pad 4, lock off", ScanKp1 + 3, kNoSymbol | (ScanKp1 + 3), false, VkLeft},
      {"pad 8, lock off", ScanKp1 + 7, kNoSymbol | (ScanKp1 + 7), false, VkUp},
      {"pad 6, lock off", ScanKp1 + 5, kNoSymbol | (ScanKp1 + 5), false, VkRight},
      {"pad 2, lock off", ScanKp1 + 1, kNoSymbol | (ScanKp1 + 1), false, VkDown},
      {"pad 5, lock off", ScanKp1 + 4, kNoSymbol | (ScanKp1 + 4), false, VkClear},
      {"pad 0, lock off", ScanKp0, kNoSymbol | ScanKp0, false, VkInsert},
      {"pad 7, lock off", ScanKp1 + 6, kNoSymbol | (ScanKp1 + 6), false, 0x24},  // Home
      {"pad 9, lock on", ScanKp9, kNoSymbol | ScanKp9, true, VkNumpad0 + 9},
      {"pad point, lock off", ScanKpPeriod, kNoSymbol | ScanKpPeriod, false, 0x2E},  // Delete
  };
  // EXPECT lets the remaining rows run after a mismatch, and the key's name tells which row
  // failed.
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyFor(c.scancode, c.symbol, c.numLock), c.code) << c.key;
}

// A Latin letter in the symbol outranks the scancode; for the top row's digits the scancode
// outranks the symbol.
TEST(KeyMap, LettersFollowTheLayoutAndDigitsTheirPlace) {
  // On a French keyboard the key in the place of Q is marked A, and the top row gives & é " ...
  EXPECT_EQ(VirtualKeyFor(ScanA + ('q' - 'a'), 'a', false), 'A');
  // The other half of the swap: the scancode alone would give A here.
  EXPECT_EQ(VirtualKeyFor(ScanA, 'q', false), 'Q');
  // The symbol '&' is 0x26, which as a Windows key code means the up arrow, so it must not pass
  // through unchanged.
  EXPECT_EQ(VirtualKeyFor(Scan1, '&', false), Vk1);
  // A layout without Latin letters: the key's place decides.
  EXPECT_EQ(VirtualKeyFor(ScanA + ('p' - 'a'), 0x0437, false), 'P');
}

TEST(KeyMap, KeysTheGameDoesNotKnowStillArrive) {
  EXPECT_EQ(VirtualKeyFor(0, 0, false), kNoVirtualKey);
  // The 200 in the low bits must not come back as if it were a code.
  EXPECT_EQ(VirtualKeyFor(200, kNoSymbol | 200, false), kNoVirtualKey);
  // Tab has no row in the table above, yet it gets its own code and not kNoVirtualKey.
  EXPECT_EQ(VirtualKeyFor(ScanTab, '\t', false), 0x09);
}

}  // namespace
