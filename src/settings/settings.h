// The persisted values (resolution for play, game speed, highest level
// completed; and the master volume, full screen or a window, and the keys)
// and their defaults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/key_bindings.h"

inline constexpr const char* kSettingsKeyPath = "Software\\Korvane\\Gravelorn1.2";

class Settings {
 public:
  virtual ~Settings() = default;
};

// What a key's values come to after the validation of each one.
struct LoadedSettings {
  int32_t resolution = 1;
  int32_t speed = 100;
  int32_t clev = 0;
  // Added later; a bad one is told in `problems` and gives the default.
  int32_t volume = 100;  // master volume in percent, 0..100
  bool fullScreen = true;
  std::string keyText[kKeyActionCount];  // the key values as written
  bool keyGiven[kKeyActionCount] = {};
  std::vector<std::string> problems;
};
// Reads one value into `s` by its exact name, then validates all three.
void ApplyStoredValue(LoadedSettings* s, const char* name, const uint8_t* data, size_t size);

// The value that keeps the highest level completed: "clev" for the game's own
// levels, "clev.NAME" for the pack NAME, so each pack has its own progress.
std::string ProgressValueName();

void LoadSettings();
void SaveSettings();
// While a replay is watched the settings in force are the recording's, not
// the player's: SaveSettings then keeps nothing.
void HoldSettings(bool held);
void ApplyDefaultSettings();
