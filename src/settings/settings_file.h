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
// It is replaced whole on every save, through a temporary file of its own that
// is flushed to the disk before it is renamed over the old one, so that a
// crash, a full disk or a second game saving at the same moment never leaves
// a broken file nor loses the previous one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FileWriteOps;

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

// Reads at most a small regular file; false, with *why, when it cannot.
bool ReadSettingsFile(const std::string& path, std::string* text, std::string* why = nullptr);

// Writes `text` to a new temporary file beside the file (beside its target
// when it is a link), flushes it to the disk, renames it over the file and
// flushes the folder. Creates the settings folder when missing. False, with
// the old file untouched and *why saying what failed, when any step fails;
// `ops` lets a test fail any step.
bool WriteSettingsFileAtomically(const std::string& path, const std::string& text, std::string* why = nullptr,
                                 const FileWriteOps* ops = nullptr);
