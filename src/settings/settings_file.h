// The per-user settings file: one key with binary values, kept as a small
// text file in the registry export format, e.g.
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Korvane\Gravelorn1.2]
//   "resolution"=hex:01
//   "speed"=hex:31,30,30
//   "clev"=hex:30,30,30
//   "key bomb"="Space,M"
//
// Binary values are written as hex; text values (the key bindings, which
// players write by hand) as quoted strings with \\ and \" escaped.
// It is replaced whole on every save, through a temporary file that is
// flushed to the disk before it is renamed over the old one, so that a crash
// or a full disk never leaves a broken file nor loses the previous one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct StoredSetting {
  std::string name;
  std::vector<uint8_t> data;
  bool text = false;  // written as "name"="text" rather than as hex
};

// $XDG_CONFIG_HOME/gravelorn/settings.reg, or ~/.config/gravelorn/settings.reg
// without it; empty when neither that nor $HOME is set.
std::string SettingsFilePath();

// The values of key `keyPath` in the text, in file order. False when the
// text holds no such key (an empty, truncated or foreign file). Lines that
// cannot be read are passed over; a value seen twice keeps the later data.
bool ParseSettingsText(std::string_view text, std::string_view keyPath, std::vector<StoredSetting>* values);

std::string FormatSettingsText(std::string_view keyPath, const std::vector<StoredSetting>& values);

// Reads at most a small file; false when it cannot be read.
bool ReadSettingsFile(const std::string& path, std::string* text);

// For the tests: where an interrupted save stops.
enum class SaveFault { None, FailWrite, StopBeforeRename };

// Writes `text` to path.tmp, flushes it to the disk, renames it over `path`
// and flushes the folder. Creates the folder when missing. False, with the
// old file untouched, when any step fails.
bool WriteSettingsFileAtomically(const std::string& path, const std::string& text, SaveFault fault = SaveFault::None);
