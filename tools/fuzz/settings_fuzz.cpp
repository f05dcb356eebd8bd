// libFuzzer target for the settings text; tools/fuzz/fuzz.sh builds and runs it.
// Whatever a file holds, what is read from it is written out and read back to
// exactly the same values, hex and text alike.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_file.h"

namespace {
constexpr std::string_view kKey = "Software\\Korvane\\Gravelorn1.2";
constexpr size_t kMaxValueBytes = 4096;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<StoredSetting> values{{"stale", {1}}};
  if (!ParseSettingsText(text, kKey, &values)) {
    if (!values.empty()) std::abort();  // no key: nothing of it
    return 0;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i].data.size() > kMaxValueBytes) std::abort();
    for (size_t j = 0; j < i; ++j)
      if (values[j].name == values[i].name) std::abort();  // a name seen twice is one value
  }
  std::vector<StoredSetting> back;
  if (!ParseSettingsText(FormatSettingsText(kKey, values), kKey, &back) || back.size() != values.size()) std::abort();
  for (size_t i = 0; i < values.size(); ++i) {
    if (back[i].name != values[i].name || back[i].data != values[i].data) std::abort();
    // A text with a control byte in it is kept, as hex; any other stays text.
    const bool controls = std::any_of(values[i].data.begin(), values[i].data.end(), [](uint8_t b) { return b < 0x20; });
    if (back[i].text != (values[i].text && !controls)) std::abort();
  }
  return 0;
}
