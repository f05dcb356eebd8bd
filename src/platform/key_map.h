// From the keyboard's scancodes and key symbols to the virtual-key codes of
// the key table. Scancodes are the USB HID usage numbers (SDL uses the same);
// a key symbol is the character the layout puts on the key, or the scancode
// with bit 30 set for keys without one.
#pragma once

#include <cstdint>

// Virtual-key code for one key event; 0xFF for a key the game has no code for.
// Letters follow the layout (the key marked P is P); digits and everything
// else follow the key's place. The numeric pad sends its digits with Num Lock
// on and the arrows, Clear and Insert it is marked with when it is off.
int32_t VirtualKeyFor(int32_t scancode, int32_t keySymbol, bool numLock);

inline constexpr int32_t kNoVirtualKey = 0xFF;

// The scancodes named above.
enum : int32_t {
  ScanA = 4,
  ScanZ = 29,
  Scan1 = 30,
  Scan0 = 39,
  ScanReturn = 40,
  ScanEscape = 41,
  ScanBackspace = 42,
  ScanTab = 43,
  ScanSpace = 44,
  ScanMinus = 45,
  ScanEquals = 46,
  ScanLeftBracket = 47,
  ScanRightBracket = 48,
  ScanBackslash = 49,
  ScanSemicolon = 51,
  ScanApostrophe = 52,
  ScanGrave = 53,
  ScanComma = 54,
  ScanPeriod = 55,
  ScanSlash = 56,
  ScanCapsLock = 57,
  ScanF1 = 58,
  ScanF12 = 69,
  ScanPrintScreen = 70,
  ScanScrollLock = 71,
  ScanPause = 72,
  ScanInsert = 73,
  ScanHome = 74,
  ScanPageUp = 75,
  ScanDelete = 76,
  ScanEnd = 77,
  ScanPageDown = 78,
  ScanRight = 79,
  ScanLeft = 80,
  ScanDown = 81,
  ScanUp = 82,
  ScanNumLock = 83,
  ScanKpDivide = 84,
  ScanKpMultiply = 85,
  ScanKpMinus = 86,
  ScanKpPlus = 87,
  ScanKpEnter = 88,
  ScanKp1 = 89,
  ScanKp9 = 97,
  ScanKp0 = 98,
  ScanKpPeriod = 99,
  ScanClear = 156,
  ScanLCtrl = 224,
  ScanLShift = 225,
  ScanLAlt = 226,
  ScanLGui = 227,
  ScanRCtrl = 228,
  ScanRShift = 229,
  ScanRAlt = 230,
  ScanRGui = 231,
};
