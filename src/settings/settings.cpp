/*
 * Moves the player's settings between the platform's key store and the live globals gSound, gApp,
 * gGame, gMenu and gKeyBindings. Loading gathers the stored values in a LoadedSettings, where a
 * bad one gives way to its default, and copies the result to the globals at the end; saving reads
 * the globals and writes them in the same formats. The progress value is named after the current
 * level pack, so that pack must be in place before either runs.
 */
#include "settings/settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/globals.h"
#include "board/level_pack.h"
#include "platform/platform.h"

namespace {
constexpr size_t kMaxKeyText = 512;  // a value this long is cut: never bind what was cut
bool gHeld = false;                  // a replay is being watched: nothing to keep

// Three decimal digits, "%03d" without a terminator; short values are out of range.
int32_t ThreeDigits(const uint8_t* data, size_t size) {
  if (size < 3) return -1;
  // The bytes "100" give 100. A byte below '0' counts as negative, so "-10" gives -300 + 10 + 0 =
  // -290, which the callers' range checks turn away.
  return 100 * (data[0] - '0') + 10 * (data[1] - '0') + (data[2] - '0');
}

// The values that came after the first three: each checked on its own, and
// a bad one told rather than passed over in silence, since players edit them.
void ApplyAddedValue(LoadedSettings* s, const char* name, const uint8_t* data, size_t size) {
  const std::string quoted = std::string("\"") + name + "\"";
  if (std::strcmp(name, "volume") == 0) {
    const int32_t v = ThreeDigits(data, size);
    if (size == 3 && v >= 0 && v <= 100)
      s->volume = v;
    else
      s->problems.push_back(quoted + " is ignored: not three digits from 000 to 100");
    return;
  }
  if (std::strcmp(name, "fullscreen") == 0) {
    if (size == 1 && data[0] <= 1)
      s->fullScreen = data[0] == 1;
    else
      s->problems.push_back(quoted + " is ignored: not one byte 00 or 01");
    return;
  }
  // Starts at 1, so action 0 has no stored value. A name that matches no action falls out of the
  // loop and is dropped without a problem entry.
  for (int a = 1; a < kKeyActionCount; ++a) {
    if (std::strcmp(name, KeySettingName(static_cast<KeyAction>(a))) != 0) continue;
    // A size equal to the buffer may mean a cut text, so 511 bytes is the longest accepted.
    if (size >= kMaxKeyText) {
      s->problems.push_back(quoted + " is ignored: it is too long");
      return;
    }
    s->keyText[a].assign(reinterpret_cast<const char*>(data), size);
    s->keyGiven[a] = true;
    return;
  }
}

// Puts a value out of range back to its default without a problem entry. The -1 for a short value
// fails these tests too: a two-byte speed ends as 100, a two-byte clev as 0.
void Validate(LoadedSettings* s) {
  if (s->resolution > 2 || s->resolution < 0) s->resolution = 1;
  if (s->speed < 60 || s->speed > 130) s->speed = 100;
  if (s->clev < 1 || s->clev > 30) s->clev = 0;
}
}  // namespace

// A pack called "My Pack!" gives "clev.my_pack_". The cut to 64 characters counts the prefix,
// which leaves 59 for the pack.
std::string ProgressValueName() {
  if (PackLevelCount() == 0) return "clev";
  std::string name = "clev.";
  for (const char c : PackName())
    name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'
                ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                : '_';
  return name.substr(0, 64);
}

// Progress stored for another pack does not match the current name, so it ends in ApplyAddedValue
// and is ignored there.
void ApplyStoredValue(LoadedSettings* s, const char* name, const uint8_t* data, size_t size) {
  if (std::strcmp(name, "resolution") == 0)
    s->resolution = size >= 1 ? data[0] : -1;
  else if (std::strcmp(name, "speed") == 0)
    s->speed = ThreeDigits(data, size);
  else if (ProgressValueName() == name)
    s->clev = ThreeDigits(data, size);
  else
    ApplyAddedValue(s, name, data, size);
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
  uint8_t data[kMaxKeyText];
  for (uint32_t index = 0;; ++index) {
    // Set afresh on each pass, because the call gets a pointer to it and it may still hold the
    // previous value's size.
    size_t size = sizeof data;
    if (!platform::EnumSettingsValue(key, index, name, sizeof name, data, &size)) break;
    ApplyStoredValue(&s, name, data, size);
  }
  platform::CloseSettingsKey(key);
  // Done once the whole key is read, as the key texts may come in any order, and before the
  // printing, since BindKeys is handed the problem list too.
  gKeyBindings = BindKeys(s.keyText, s.keyGiven, &s.problems);
  for (const std::string& p : s.problems) platform::DebugLine(("gravelorn: settings: " + p).c_str());
  gSound.masterVolume = s.volume;
  gApp.preferWindow = !s.fullScreen;
  gGame.levelReached = s.clev;
  gMenu.speedPercent = s.speed;
  gMenu.ApplySpeed();
  gMenu.menuResolution = 1;
  gMenu.gameResolution = s.resolution;
  gMenu.firstEntry = true;
}

void HoldSettings(bool held) { gHeld = held; }

void SaveSettings() {
  if (gHeld) return;
  platform::SettingsKey* key = platform::CreateSettingsKey(kSettingsKeyPath);
  bool saved = key != nullptr;
  if (key) {
    const uint8_t resolution = static_cast<uint8_t>(gMenu.gameResolution);
    char digits[8];
    // The call stands before "&& saved", so the remaining values are still written after one
    // fails, while the failure is remembered to the end.
    saved = platform::SetSettingsValue(key, "resolution", &resolution, 1) && saved;
    std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(gMenu.speedPercent % 1000));
    saved = platform::SetSettingsValue(key, "speed", reinterpret_cast<const uint8_t*>(digits), 3) && saved;
    std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(gGame.levelReached % 1000));
    saved = platform::SetSettingsValue(key, ProgressValueName().c_str(), reinterpret_cast<const uint8_t*>(digits), 3) &&
            saved;
    std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(gSound.masterVolume % 1000));
    saved = platform::SetSettingsValue(key, "volume", reinterpret_cast<const uint8_t*>(digits), 3) && saved;
    const uint8_t fullScreen = gApp.preferWindow ? 0 : 1;
    saved = platform::SetSettingsValue(key, "fullscreen", &fullScreen, 1) && saved;
    // The keys as they are in force: a value that was refused is not written back.
    for (int a = 1; a < kKeyActionCount; ++a) {
      const KeyAction action = static_cast<KeyAction>(a);
      saved =
          platform::SetSettingsText(key, KeySettingName(action), FormatKeyList(gKeyBindings, action).c_str()) && saved;
    }
    saved = platform::FlushSettingsKey(key) && saved;
    platform::CloseSettingsKey(key);
  }
  if (saved) return;
  // The old file is still whole, but this run's progress is lost: the player should know why.
  const char* why = platform::SettingsProblem();
  const std::string text = std::string("The settings could not be saved: ") + (why[0] ? why : "the store refused them");
  platform::DebugLine(("gravelorn: " + text).c_str());
  platform::ShowMessageBox(text.c_str(), "Gravelorn");
}

// Stands in for LoadSettings when there is no key, so it must set the same globals. Its numbers
// repeat the initial values in LoadedSettings; a default has to be changed in both.
void ApplyDefaultSettings() {
  gKeyBindings = DefaultKeyBindings();
  gSound.masterVolume = 100;
  gApp.preferWindow = false;
  gGame.levelReached = 0;
  gMenu.speedPercent = 100;
  gMenu.ApplySpeed();
  gMenu.menuResolution = 1;
  gMenu.gameResolution = 1;
  gMenu.firstEntry = true;
}
