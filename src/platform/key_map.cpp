/*
 * Translates one key event into a virtual-key code from the layout's character, the key's place
 * and the Num Lock state. A letter from the layout wins; after that only the place counts, first
 * through runs of neighbouring scancodes and then through a switch for single keys. Nothing is
 * remembered between calls, so the caller must pass the current Num Lock state each time.
 */
#include "platform/key_map.h"

#include "platform/messages.h"

namespace {
// Windows virtual-key values; those used below but not listed here come in through the included
// headers.
enum : int32_t {
  VkBack = 0x08,
  VkTab = 0x09,
  VkMenu = 0x12,
  VkCapital = 0x14,
  VkPrior = 0x21,
  VkNext = 0x22,
  VkEnd = 0x23,
  VkHome = 0x24,
  VkSnapshot = 0x2C,
  VkDelete = 0x2E,
  VkLWin = 0x5B,
  VkRWin = 0x5C,
  VkMultiply = 0x6A,
  VkDecimal = 0x6E,
  VkDivide = 0x6F,
  VkF1 = 0x70,
  VkNumLock = 0x90,
  VkScroll = 0x91,
};

// The pad's keys 1..9 with Num Lock off, in scancode order (1 2 3 4 5 6 7 8 9).
constexpr int32_t kPadNavigation[9] = {VkEnd, VkDown, VkNext, VkLeft, VkClear, VkRight, VkHome, VkUp, VkPrior};
}  // namespace

// The letter test must stay first. On a French layout the key at ScanA gives 'q' and so returns
// 'Q'; testing the place first would return 'A'.
int32_t VirtualKeyFor(int32_t scancode, int32_t keySymbol, bool numLock) {
  // Letters by the layout's character, so that the keys marked O, P, Q, A, M, T, S do their jobs.
  if (keySymbol >= 'a' && keySymbol <= 'z') return keySymbol - 'a' + 'A';
  if (scancode >= ScanA && scancode <= ScanZ) return scancode - ScanA + 'A';  // a layout without Latin letters
  // Zero ends the row in scancodes but starts the digits as characters, so it is handled apart: 30
  // gives '1', 38 gives '9' and 39 gives '0'.
  if (scancode >= Scan1 && scancode <= Scan0) return scancode == Scan0 ? '0' : '1' + (scancode - Scan1);
  // Both ranges run in step: scancode 62 is 4 past ScanF1 and gives 0x74, the code of F5.
  if (scancode >= ScanF1 && scancode <= ScanF12) return VkF1 + (scancode - ScanF1);
  // Pad 7 is scancode 95, offset 6: with Num Lock on it gives VkNumpad0 + 7, with it off entry 6
  // of the table, VkHome.
  if (scancode >= ScanKp1 && scancode <= ScanKp9)
    return numLock ? VkNumpad0 + 1 + (scancode - ScanKp1) : kPadNavigation[scancode - ScanKp1];
  switch (scancode) {
    // Pad 0 comes after pad 9 in scancodes, so the range above cannot cover it.
    case ScanKp0: return numLock ? VkNumpad0 : VkInsert;
    case ScanKpPeriod: return numLock ? VkDecimal : VkDelete;
    case ScanKpDivide: return VkDivide;
    case ScanKpMultiply: return VkMultiply;
    case ScanKpMinus: return VkSubtract;
    case ScanKpPlus: return VkAdd;
    // The pad's Enter shares the main key's code, so the two cannot be told apart afterwards.
    case ScanKpEnter:
    case ScanReturn: return VkReturn;
    case ScanEscape: return VkEscape;
    case ScanBackspace: return VkBack;
    case ScanTab: return VkTab;
    case ScanSpace: return VkSpace;
    case ScanMinus: return VkMinus;
    case ScanEquals: return VkEquals;
    case ScanLeftBracket: return VkLeftBracket;
    case ScanRightBracket: return VkRightBracket;
    case ScanBackslash: return VkBackslash;
    case ScanSemicolon: return VkSemicolon;
    case ScanApostrophe: return VkApostrophe;
    case ScanGrave: return VkGrave;
    case ScanComma: return VkComma;
    case ScanPeriod: return VkPeriod;
    case ScanSlash: return VkSlash;
    case ScanCapsLock: return VkCapital;
    case ScanPrintScreen: return VkSnapshot;
    case ScanScrollLock: return VkScroll;
    case ScanPause: return VkPause;
    case ScanInsert: return VkInsert;
    case ScanHome: return VkHome;
    case ScanPageUp: return VkPrior;
    case ScanDelete: return VkDelete;
    case ScanEnd: return VkEnd;
    case ScanPageDown: return VkNext;
    case ScanRight: return VkRight;
    case ScanLeft: return VkLeft;
    case ScanDown: return VkDown;
    case ScanUp: return VkUp;
    case ScanNumLock: return VkNumLock;
    case ScanClear: return VkClear;
    case ScanLCtrl:
    case ScanRCtrl: return VkControl;  // both report one code, as the key table expects
    case ScanLShift:
    case ScanRShift: return VkShift;
    case ScanLAlt:
    case ScanRAlt: return VkMenu;
    case ScanLGui: return VkLWin;
    case ScanRGui: return VkRWin;
    default: return kNoVirtualKey;
  }
}
