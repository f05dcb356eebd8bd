// Keys by the names SDL gives them ("Left", "Keypad 4", "Left Ctrl", "A"),
// so that players can write them in the settings file. Names are matched
// without regard to case.
#pragma once

#include <cstdint>
#include <string_view>

// The virtual-key code of the key with this name; kNoVirtualKey for a name
// the game does not know.
int32_t VirtualKeyNamed(std::string_view name);

// The index-th name of a code (a code may have two: "Left Ctrl" and "Right
// Ctrl" both give Ctrl); nullptr past the last.
const char* KeyNameOf(int32_t code, int index = 0);

// Every name the game knows, in table order, for the tests; nullptr past the last.
const char* KnownKeyName(int index, int32_t* code);
