/*
 * Turns key names into virtual-key codes and codes back into names. KnownKeyName lays the letters,
 * the digits and the table end to end under one running index, and both lookups walk that index
 * from 0 until it yields nullptr, so a row added to the table is found by both. There is no
 * mutable state, and the names handed out are string literals, which stay valid for the whole run.
 */
#include "app/key_names.h"

#include <iterator>

#include "platform/key_map.h"
#include "platform/messages.h"

namespace {
struct NamedKey {
  int32_t code;
  const char* name;
};

// Letters and digits are added by rule below. The two keys of a pair (Ctrl,
// Shift) and the two Enter keys reach the game as one code, so they share it.
// Alt and the logo keys are left out: keys held with them belong to the
// system. F11 switches between full screen and a window and is left out too.
constexpr NamedKey kNamedKeys[] = {
    {0x08, "Backspace"},
    {0x09, "Tab"},
    {VkClear, "Clear"},
    {VkReturn, "Return"},
    {VkReturn, "Keypad Enter"},
    {VkShift, "Left Shift"},
    {VkShift, "Right Shift"},
    {VkControl, "Left Ctrl"},
    {VkControl, "Right Ctrl"},
    {VkPause, "Pause"},
    {0x14, "CapsLock"},
    {VkEscape, "Escape"},
    {VkSpace, "Space"},
    {0x21, "PageUp"},
    {0x22, "PageDown"},
    {0x23, "End"},
    {0x24, "Home"},
    {VkLeft, "Left"},
    {VkUp, "Up"},
    {VkRight, "Right"},
    {VkDown, "Down"},
    {0x2C, "PrintScreen"},
    {VkInsert, "Insert"},
    {0x2E, "Delete"},
    {VkNumpad0, "Keypad 0"},
    {VkNumpad0 + 1, "Keypad 1"},
    {VkNumpad0 + 2, "Keypad 2"},
    {VkNumpad0 + 3, "Keypad 3"},
    {VkNumpad0 + 4, "Keypad 4"},
    {VkNumpad0 + 5, "Keypad 5"},
    {VkNumpad0 + 6, "Keypad 6"},
    {VkNumpad0 + 7, "Keypad 7"},
    {VkNumpad0 + 8, "Keypad 8"},
    {VkNumpad0 + 9, "Keypad 9"},
    {0x6A, "Keypad *"},
    {0x6B, "Keypad +"},
    {0x6D, "Keypad -"},
    {0x6E, "Keypad ."},
    {0x6F, "Keypad /"},
    {0x70, "F1"},
    {0x71, "F2"},
    {0x72, "F3"},
    {0x73, "F4"},
    {0x74, "F5"},
    {0x75, "F6"},
    {0x76, "F7"},
    {0x77, "F8"},
    {VkF9, "F9"},
    {0x79, "F10"},
    {VkF12, "F12"},
    {0x90, "Numlock"},
    {0x91, "ScrollLock"},
    {VkSemicolon, ";"},
    {VkEquals, "="},
    {VkComma, ","},
    {VkMinus, "-"},
    {VkPeriod, "."},
    {VkSlash, "/"},
    {VkGrave, "`"},
    {VkLeftBracket, "["},
    {VkBackslash, "\\"},
    {VkRightBracket, "]"},
    {VkApostrophe, "'"},
};

constexpr const char* kLetters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                      "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr const char* kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr int kTableSize = static_cast<int>(std::size(kNamedKeys));

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The length test comes first, so "Keypad" does not match "Keypad 4" and b[i] stays in range.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}
}  // namespace

// Index 0 to 25 is a letter, 26 to 35 a digit, and the table follows: 37 becomes 11, then 1, which
// is "Tab" with code 0x09. code must not be null, and its target keeps its old value when nullptr
// comes back.
const char* KnownKeyName(int index, int32_t* code) {
  if (index < 0) return nullptr;
  if (index < 26) {
    *code = 'A' + index;
    return kLetters[index];
  }
  index -= 26;
  if (index < 10) {
    *code = '0' + index;
    return kDigits[index];
  }
  index -= 10;
  if (index < kTableSize) {
    *code = kNamedKeys[index].code;
    return kNamedKeys[index].name;
  }
  return nullptr;
}

int32_t VirtualKeyNamed(std::string_view name) {
  int32_t code = 0;
  for (int i = 0; const char* known = KnownKeyName(i, &code); ++i)
    if (SameName(name, known)) return code;
  return kNoVirtualKey;
}

// index counts down only on entries whose code matches, because && skips the decrement elsewhere.
// For VkControl and index 1, "Left Ctrl" lowers it to 0 and "Right Ctrl" is returned. A negative
// index gives nullptr.
const char* KeyNameOf(int32_t code, int index) {
  int32_t c = 0;
  for (int i = 0; const char* known = KnownKeyName(i, &c); ++i)
    if (c == code && index-- == 0) return known;
  return nullptr;
}
