// The settings key as a small text file under the user's configuration
// folder (settings/settings_file.h), written whole and atomically on flush;
// and the folder of the player's own sheets beside the game's other data.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "settings/settings_file.h"

struct platform::SettingsKey {
  std::string file;
  std::string keyPath;
  std::vector<StoredSetting> values;
};

namespace {
std::string gProblem;

// A file that is there but cannot be read (a folder, a pipe, too large) is
// worth a line: the player would otherwise wonder where the settings went.
bool ReadExisting(const std::string& file, std::string* text) {
  std::string why;
  if (ReadSettingsFile(file, text, &why)) return true;
  if (::access(file.c_str(), F_OK) == 0)
    platform::DebugLine(
        ("gravelorn: cannot read the settings in " + file + " (" + why + "); using the defaults").c_str());
  return false;
}
}  // namespace

namespace platform {

SettingsKey* OpenSettingsKey(const char* path) {
  std::string text;
  auto* key = new SettingsKey{SettingsFilePath(), path, {}};
  // Missing, unreadable, empty, cut short or not ours: no key, so the defaults.
  if (!ReadExisting(key->file, &text) || !ParseSettingsText(text, path, &key->values)) {
    delete key;
    return nullptr;
  }
  return key;
}

SettingsKey* CreateSettingsKey(const char* path) {
  auto* key = new SettingsKey{SettingsFilePath(), path, {}};
  if (key->file.empty()) {
    gProblem = "neither XDG_CONFIG_HOME nor HOME names a folder for them";
    delete key;
    return nullptr;
  }
  gProblem.clear();
  std::string text;
  if (ReadSettingsFile(key->file, &text)) ParseSettingsText(text, path, &key->values);  // keeps values of others
  return key;
}

bool EnumSettingsValue(SettingsKey* key, uint32_t index, char* name, size_t nameSize, uint8_t* data, size_t* dataSize) {
  if (!key || index >= key->values.size() || nameSize == 0) return false;
  const StoredSetting& v = key->values[index];
  const size_t n = v.name.size() < nameSize - 1 ? v.name.size() : nameSize - 1;
  std::memcpy(name, v.name.data(), n);
  name[n] = '\0';
  const size_t d = v.data.size() < *dataSize ? v.data.size() : *dataSize;
  if (d) std::memcpy(data, v.data.data(), d);
  *dataSize = d;
  return true;
}

bool SetSettingsValue(SettingsKey* key, const char* name, const uint8_t* data, size_t size) {
  if (!key) return false;
  for (StoredSetting& v : key->values) {
    if (v.name == name) {
      v.data.assign(data, data + size);
      v.text = false;
      return true;
    }
  }
  key->values.push_back(StoredSetting{name, std::vector<uint8_t>(data, data + size)});
  return true;
}

bool SetSettingsText(SettingsKey* key, const char* name, const char* text) {
  if (!SetSettingsValue(key, name, reinterpret_cast<const uint8_t*>(text), std::strlen(text))) return false;
  for (StoredSetting& v : key->values)
    if (v.name == name) v.text = true;
  return true;
}

bool FlushSettingsKey(SettingsKey* key) {
  if (!key) return false;
  gProblem.clear();
  return WriteSettingsFileAtomically(key->file, FormatSettingsText(key->keyPath, key->values), &gProblem);
}

void CloseSettingsKey(SettingsKey* key) { delete key; }

const char* SettingsProblem() { return gProblem.c_str(); }

const char* PlayerSheetFolder() {
  static const std::string folder = [] {
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/gravelorn/sheets";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/gravelorn/sheets";
    return std::string();
  }();
  return folder.c_str();
}

}  // namespace platform
