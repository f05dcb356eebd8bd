// The settings key as a small text file under the user's configuration
// folder (settings/settings_file.h), written whole and atomically on flush.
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

namespace platform {

SettingsKey* OpenSettingsKey(const char* path) {
  std::string text;
  auto* key = new SettingsKey{SettingsFilePath(), path, {}};
  // Missing, unreadable, empty, cut short or not ours: no key, so the defaults.
  if (!ReadSettingsFile(key->file, &text) || !ParseSettingsText(text, path, &key->values)) {
    delete key;
    return nullptr;
  }
  return key;
}

SettingsKey* CreateSettingsKey(const char* path) {
  auto* key = new SettingsKey{SettingsFilePath(), path, {}};
  if (key->file.empty()) {
    delete key;
    return nullptr;
  }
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
  return key && WriteSettingsFileAtomically(key->file, FormatSettingsText(key->keyPath, key->values));
}

void CloseSettingsKey(SettingsKey* key) { delete key; }

}  // namespace platform
