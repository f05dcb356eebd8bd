// The settings store in memory: one key whose values keep the order in which
// they were first set, as the enumeration reports them. Also the folder of the
// player's sheets, which tests choose (none unless they do, so that nothing of
// the machine's own user reaches a test or a harness run).
#include <cstring>
#include <utility>

#include "platform/headless/headless.h"
#include "platform/headless/headless_internal.h"
#include "platform/platform.h"

struct platform::SettingsKey {
  int unused = 0;
};

namespace {
bool gKeyExists = false;
bool gFailCreate = false;
std::string gFailFlush;
std::string gProblem;
std::string gSheetFolder;
std::string gKeyPath;
// A vector rather than a map, because a value's position is the index that EnumSettingsValue uses.
std::vector<std::pair<std::string, std::vector<uint8_t>>> gValues;
// The one handle that opening and creating both return. The path is noted for tests but does not
// select anything.
platform::SettingsKey gOpenKey;

// The pointer holds only until a value is added or the list is cleared.
std::vector<uint8_t>* Find(const std::string& name) {
  for (auto& v : gValues)
    if (v.first == name) return &v.second;
  return nullptr;
}
}  // namespace

namespace headless {

namespace internal {
void ResetStore() {
  gKeyExists = false;
  gFailCreate = false;
  gFailFlush.clear();
  gProblem.clear();
  gSheetFolder.clear();
  gKeyPath.clear();
  gValues.clear();
}
}  // namespace internal

void RemoveStoreKey() {
  gKeyExists = false;
  gValues.clear();
}
void CreateEmptyStoreKey() {
  gKeyExists = true;
  gValues.clear();
}
bool StoreKeyExists() { return gKeyExists; }
const std::string& StoreKeyPath() { return gKeyPath; }

// Brings the key into existence if needed. A known name keeps its place: after setting A, B and A
// again, A is still at index 0 with the new bytes.
void SetStoredValue(const std::string& name, std::vector<uint8_t> bytes) {
  gKeyExists = true;
  if (std::vector<uint8_t>* v = Find(name))
    *v = std::move(bytes);
  else
    gValues.emplace_back(name, std::move(bytes));
}

bool StoredValue(const std::string& name, std::vector<uint8_t>* out) {
  const std::vector<uint8_t>* v = Find(name);
  if (!v) return false;
  *out = *v;
  return true;
}

void FailStoreCreate(bool fail) { gFailCreate = fail; }
void FailStoreFlush(const std::string& why) { gFailFlush = why; }
void SetPlayerSheetFolder(const std::string& folder) { gSheetFolder = folder; }

}  // namespace headless

namespace platform {

SettingsKey* OpenSettingsKey(const char* path) {
  // Traced before the check, so a failed attempt shows as well. The path is noted only on success.
  headless::internal::AddTrace("store-open");
  if (!gKeyExists) return nullptr;
  gKeyPath = path;
  return &gOpenKey;
}

// Values already stored survive, so creating an existing key merely opens it. A scripted failure
// leaves the key as it was and sets the text for SettingsProblem; success clears that text.
SettingsKey* CreateSettingsKey(const char* path) {
  headless::internal::AddTrace("store-create");
  if (gFailCreate) {
    gProblem = "no folder for them";
    return nullptr;
  }
  gProblem.clear();
  gKeyExists = true;
  gKeyPath = path;
  return &gOpenKey;
}

// Walk the index up from 0 until this returns false. `dataSize` gives the room on entry and the
// bytes copied on return. Whatever does not fit is cut without notice: a name buffer of 4 turns
// "Score" into "Sco" and the final zero.
bool EnumSettingsValue(SettingsKey* key, uint32_t index, char* name, size_t nameSize, uint8_t* data, size_t* dataSize) {
  if (!key || index >= gValues.size() || nameSize == 0) return false;
  const auto& v = gValues[index];
  const size_t n = v.first.size() < nameSize - 1 ? v.first.size() : nameSize - 1;
  std::memcpy(name, v.first.data(), n);
  name[n] = '\0';
  const size_t d = v.second.size() < *dataSize ? v.second.size() : *dataSize;
  // An empty value may have a null data pointer, which memcpy must not be given.
  if (d) std::memcpy(data, v.second.data(), d);
  *dataSize = d;
  return true;
}

bool SetSettingsValue(SettingsKey* key, const char* name, const uint8_t* data, size_t size) {
  if (!key) return false;
  headless::SetStoredValue(name, std::vector<uint8_t>(data, data + size));
  return true;
}

// The final zero is not stored: "abc" becomes 3 bytes, so readers must rely on the size.
bool SetSettingsText(SettingsKey* key, const char* name, const char* text) {
  return SetSettingsValue(key, name, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

bool FlushSettingsKey(SettingsKey* key) {
  headless::internal::AddTrace("store-flush");
  // A flush without a scripted failure also wipes the message of an earlier problem. The values
  // are kept either way.
  gProblem = gFailFlush;
  return key != nullptr && gFailFlush.empty();
}

void CloseSettingsKey(SettingsKey*) { headless::internal::AddTrace("store-close"); }

// The pointer is good only until the next create, flush or reset changes the text.
const char* SettingsProblem() { return gProblem.c_str(); }

const char* PlayerSheetFolder() { return gSheetFolder.c_str(); }

}  // namespace platform
