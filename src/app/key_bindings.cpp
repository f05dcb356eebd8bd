/*
 * Turns key settings into a table from key code to action, and back into text. BindKeys starts
 * from the defaults, reads each given value with ParseKeyList, drops the values that clash and
 * returns the finished table. What it refuses is reported as text in a list, and the action
 * concerned keeps its default keys. FormatKeyList goes the other way, from a table to a
 * comma-separated list of names.
 */
#include "app/key_bindings.h"

#include "app/key_names.h"
#include "platform/key_map.h"
#include "platform/messages.h"

namespace {
struct DefaultKey {
  KeyAction action;
  int32_t code;
};
// An action may have several rows, but a code may stand in one row only: a later row would
// overwrite the earlier one, and BindKeys relies on defaults that do not clash.
constexpr DefaultKey kDefaults[] = {
    {KeyAction::Left, VkLeft},
    {KeyAction::Left, 'O'},
    {KeyAction::Left, VkNumpad0 + 4},
    {KeyAction::Up, VkUp},
    {KeyAction::Up, 'Q'},
    {KeyAction::Up, VkNumpad0 + 8},
    {KeyAction::Right, VkRight},
    {KeyAction::Right, 'P'},
    {KeyAction::Right, VkNumpad0 + 6},
    {KeyAction::Down, VkDown},
    {KeyAction::Down, 'A'},
    {KeyAction::Down, VkNumpad0 + 2},
    {KeyAction::Bomb, VkControl},
    {KeyAction::Bomb, VkSpace},
    {KeyAction::Bomb, VkInsert},
    {KeyAction::Bomb, 'M'},
    {KeyAction::Bomb, VkNumpad0},
    {KeyAction::Turn, VkClear},
    {KeyAction::Turn, VkShift},
    {KeyAction::Turn, VkNumpad0 + 5},
    {KeyAction::SelfDestruct, 'T'},
    {KeyAction::Pause, VkPause},
    {KeyAction::Sound, 'S'},
    {KeyAction::Menu, VkEscape},
    {KeyAction::Menu, VkF12},
    {KeyAction::VolumeDown, VkMinus},
    {KeyAction::VolumeDown, VkSubtract},
    {KeyAction::VolumeUp, VkEquals},
    {KeyAction::VolumeUp, VkAdd},
};

// Indexed by the value of KeyAction, so the order here must follow the enum. Entry 0 has no name,
// and BindKeys starts at 1 to skip it.
constexpr const char* kSettingNames[kKeyActionCount] = {
    "",
    "key left",
    "key up",
    "key right",
    "key down",
    "key bomb",
    "key turn",
    "key self-destruct",
    "key pause",
    "key sound",
    "key menu",
    "key volume down",
    "key volume up",
};

// The result is a view into the caller's text, valid only as long as that text is.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// True when `action`'s keys take none of the keys another action has in `b`.
bool KeepsClearOf(const std::vector<int32_t>& keys, KeyAction action, const KeyBindings& b, std::string* why) {
  for (int32_t code : keys) {
    const KeyAction other = b.Of(code);
    if (other != KeyAction::None && other != action) {
      *why = std::string(KeyNameOf(code)) + " is a key of \"" + KeySettingName(other) + "\" already";
      return false;
    }
  }
  return true;
}
}  // namespace

KeyBindings DefaultKeyBindings() {
  KeyBindings b{};
  for (const DefaultKey& d : kDefaults) b.actionOf[d.code] = d.action;
  return b;
}

// Keys come back in ascending code order, not in the order they were bound.
std::vector<int32_t> KeyBindings::KeysOf(KeyAction action) const {
  std::vector<int32_t> keys;
  for (int32_t code = 0; code < 256; ++code)
    if (actionOf[code] == action) keys.push_back(code);
  return keys;
}

const char* KeySettingName(KeyAction action) {
  const int i = static_cast<int>(action);
  return i >= 0 && i < kKeyActionCount ? kSettingNames[i] : "";
}

// On false, codes may already hold the names read before the bad one, so it is to be used only
// after true.
bool ParseKeyList(std::string_view text, std::vector<int32_t>* codes, std::string* why) {
  codes->clear();
  size_t i = 0;
  while (true) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string_view name;
    size_t next = i;
    while (next + 1 < text.size() && (text[next + 1] == ' ' || text[next + 1] == '\t')) ++next;
    // A comma counts as a key name when only blanks separate it from the next comma or the end. In
    // "A,,,B" the middle comma is the key and its neighbours are separators; in "A,,B" the second
    // comma is followed by B, so a name is missing.
    if (i < text.size() && text[i] == ',' && (next + 1 >= text.size() || text[next + 1] == ',')) {
      name = text.substr(i, 1);  // the comma key itself
      i = next + 1;
    } else {
      const size_t end = text.find(',', i);
      name = Trim(text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
      i = end == std::string_view::npos ? text.size() : end;
    }
    if (name.empty()) {
      *why = codes->empty() && i >= text.size() ? "it names no key" : "a name is missing between two commas";
      return false;
    }
    const int32_t code = VirtualKeyNamed(name);
    if (code == kNoVirtualKey) {
      *why = "no key is named \"" + std::string(name) + "\"";
      return false;
    }
    codes->push_back(code);
    // Either branch leaves i on the separating comma or at the end of the text.
    if (i >= text.size()) return true;
    i += 1;  // the comma after the name
    if (i >= text.size()) {
      *why = "a name is missing after the last comma";
      return false;
    }
  }
}

std::string FormatKeyList(const KeyBindings& bindings, KeyAction action) {
  std::string out;
  for (int32_t code : bindings.KeysOf(action)) {
    // A key with several names is written once under each, until KeyNameOf returns null.
    for (int n = 0; const char* name = KeyNameOf(code, n); ++n) {
      if (!out.empty()) out += ',';
      out += name;
    }
  }
  return out;
}

KeyBindings BindKeys(const std::string (&text)[kKeyActionCount], const bool (&given)[kKeyActionCount],
                     std::vector<std::string>* problems) {
  const KeyBindings defaults = DefaultKeyBindings();
  std::vector<int32_t> keys[kKeyActionCount];
  bool taken[kKeyActionCount] = {};
  for (int a = 1; a < kKeyActionCount; ++a) {
    if (!given[a]) continue;
    std::string why;
    if (ParseKeyList(text[a], &keys[a], &why))
      taken[a] = true;
    else
      problems->push_back(std::string("\"") + kSettingNames[a] + "\" is ignored: " + why);
  }
  // Values that clash are dropped until none does; each drop brings back
  // defaults, which never clash among themselves, so this ends.
  for (;;) {
    // Rebuilt from the defaults in each round, because a dropped value brings its action's default
    // keys back and these may clash with a value that passed before. With left on Q and both up
    // and down on X, round one drops up and down; round two finds Q with up again and drops left.
    KeyBindings b = defaults;
    for (int a = 1; a < kKeyActionCount; ++a) {
      if (!taken[a]) continue;
      // An action with its own value gives up all its default keys, which frees them for others:
      // left and right can swap their arrow keys.
      for (int32_t code = 0; code < 256; ++code)
        if (b.actionOf[code] == static_cast<KeyAction>(a)) b.actionOf[code] = KeyAction::None;
    }
    bool clash = false;
    bool drop[kKeyActionCount] = {};
    // Each value against the others as they would stand: the values kept so far, the defaults elsewhere.
    for (int a = 1; a < kKeyActionCount; ++a) {
      if (!taken[a]) continue;
      KeyBindings others = b;
      for (int o = 1; o < kKeyActionCount; ++o)
        if (o != a && taken[o])
          for (int32_t code : keys[o]) others.actionOf[code] = static_cast<KeyAction>(o);
      std::string why;
      if (!KeepsClearOf(keys[a], static_cast<KeyAction>(a), others, &why)) {
        // Only marked here and applied after the round, so two values that claim the same key are
        // both dropped, whichever comes first.
        drop[a] = true;
        clash = true;
        problems->push_back(std::string("\"") + kSettingNames[a] + "\" is ignored: " + why);
      }
    }
    if (!clash) {
      // Written only once nothing clashes, so no assignment takes a key from another action.
      for (int a = 1; a < kKeyActionCount; ++a)
        if (taken[a])
          for (int32_t code : keys[a]) b.actionOf[code] = static_cast<KeyAction>(a);
      return b;
    }
    for (int a = 1; a < kKeyActionCount; ++a)
      if (drop[a]) taken[a] = false;
  }
}
