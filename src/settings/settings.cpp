#include "settings/settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/globals.h"
#include "board/level_pack.h"
#include "platform/platform.h"

namespace {
// Three decimal digits, "%03d" without a terminator; short values are out of range.
int32_t ThreeDigits(const uint8_t* data, size_t size) {
  if (size < 3) return -1;
  return 100 * (data[0] - '0') + 10 * (data[1] - '0') + (data[2] - '0');
}

void Validate(LoadedSettings* s) {
  if (s->resolution > 2 || s->resolution < 0) s->resolution = 1;
  if (s->speed < 60 || s->speed > 130) s->speed = 100;
  if (s->clev < 1 || s->clev > 30) s->clev = 0;
}
}  // namespace

std::string ProgressValueName() {
  if (PackLevelCount() == 0) return "clev";
  std::string name = "clev.";
  for (const char c : PackName())
    name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'
                ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                : '_';
  return name.substr(0, 64);
}

void ApplyStoredValue(LoadedSettings* s, const char* name, const uint8_t* data, size_t size) {
  if (std::strcmp(name, "resolution") == 0)
    s->resolution = size >= 1 ? data[0] : -1;
  else if (std::strcmp(name, "speed") == 0)
    s->speed = ThreeDigits(data, size);
  else if (ProgressValueName() == name)
    s->clev = ThreeDigits(data, size);
  Validate(s);  // after every value, whatever its name
}

void LoadSettings() {
  platform::SettingsKey* key = platform::OpenSettingsKey(kSettingsKeyPath);
  if (!key) {
    ApplyDefaultSettings();
    return;
  }
  LoadedSettings s;
  char name[81];
  uint8_t data[80];
  for (uint32_t index = 0;; ++index) {
    size_t size = sizeof data;
    if (!platform::EnumSettingsValue(key, index, name, sizeof name, data, &size)) break;
    ApplyStoredValue(&s, name, data, size);
  }
  platform::CloseSettingsKey(key);
  gGame.levelReached = s.clev;
  gMenu.speedPercent = s.speed;
  gMenu.ApplySpeed();
  gMenu.menuResolution = 1;
  gMenu.gameResolution = s.resolution;
  gMenu.firstEntry = true;
}

void SaveSettings() {
  platform::SettingsKey* key = platform::CreateSettingsKey(kSettingsKeyPath);
  if (!key) return;  // nothing saved, nothing said
  const uint8_t resolution = static_cast<uint8_t>(gMenu.gameResolution);
  char digits[8];
  platform::SetSettingsValue(key, "resolution", &resolution, 1);
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(gMenu.speedPercent % 1000));
  platform::SetSettingsValue(key, "speed", reinterpret_cast<const uint8_t*>(digits), 3);
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(gGame.levelReached % 1000));
  platform::SetSettingsValue(key, ProgressValueName().c_str(), reinterpret_cast<const uint8_t*>(digits), 3);
  platform::FlushSettingsKey(key);
  platform::CloseSettingsKey(key);
}

void ApplyDefaultSettings() {
  gGame.levelReached = 0;
  gMenu.speedPercent = 100;
  gMenu.ApplySpeed();
  gMenu.menuResolution = 1;
  gMenu.gameResolution = 1;
  gMenu.firstEntry = true;
}
