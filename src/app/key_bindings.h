// Which key does what. Every action can have several keys; a key does one
// action at most. The defaults are the keys the game has always had, and the
// settings file may bind others ("key left"="Left,O,Keypad 4").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class KeyAction : uint8_t {
  None,
  Left,
  Up,
  Right,
  Down,
  Bomb,
  Turn,
  SelfDestruct,
  Pause,
  Sound,
  Menu,  // Escape: back to the menu in play, leave the game in the menu
  VolumeDown,
  VolumeUp,
};
inline constexpr int kKeyActionCount = 13;  // None included

struct KeyBindings {
  KeyAction actionOf[256];

  KeyAction Of(int32_t code) const { return code >= 0 && code < 256 ? actionOf[code] : KeyAction::None; }
  // The keys of an action, in code order.
  std::vector<int32_t> KeysOf(KeyAction action) const;
};

KeyBindings DefaultKeyBindings();
extern KeyBindings gKeyBindings;

// "key left", "key self-destruct", ...: the action's value in the settings.
const char* KeySettingName(KeyAction action);

// A list of key names separated by commas ("Left, O, Keypad 4"; a comma key
// stands alone between two commas). False, with the reason, when a name is
// unknown or the list is empty.
bool ParseKeyList(std::string_view text, std::vector<int32_t>* codes, std::string* why);
// The keys of an action as such a list, every name of each key.
std::string FormatKeyList(const KeyBindings& bindings, KeyAction action);

// The bindings that the settings' key values give over the defaults. text[a]
// is the value of action a, given[a] says whether the file had one. A value
// that names an unknown key, or takes a key that another action keeps, is
// left out (that action keeps its defaults) and told in `problems`, one line
// each, naming the value.
KeyBindings BindKeys(const std::string (&text)[kKeyActionCount], const bool (&given)[kKeyActionCount],
                     std::vector<std::string>* problems);
