// libFuzzer target for the level text of gravelorn-level and the 716-byte
// level file; tools/fuzz/fuzz.sh builds and runs it. The same bytes are tried
// as both: a text that parses is checked, written out and parsed back to the
// same level; an image the checks accept holds exactly what a level may.
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/level_format.h"
#include "board/level_text.h"

namespace {

void TryText(const std::string& text) {
  LevelText level;
  std::string error;
  if (!ParseLevelText(text, &level, &error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return;
  }
  for (const auto& row : level.rows)
    for (CellCode c : row)
      if (c > 13) std::abort();
  const std::vector<std::string> problems = CheckLevel(level);
  for (const std::string& p : problems)
    if (p.empty()) std::abort();
  LevelText back;
  if (!ParseLevelText(FormatLevelText(level), &back, &error)) std::abort();
  if (back.number != level.number || back.timeValue != level.timeValue ||
      std::memcmp(back.rows, level.rows, sizeof level.rows) != 0)
    std::abort();
  if (CheckLevel(back) != problems) std::abort();
}

void TryImage(const uint8_t* data, size_t size) {
  const std::string problem = LevelImageProblem(data, size);
  if (!problem.empty()) return;
  if (size != kLevelFileSize || !LevelImageUsable(data, size)) std::abort();
  CellCode rows[kLevelCells][kLevelCells];
  for (int32_t y = 0; y < kLevelCells; ++y)
    for (int32_t x = 0; x < kLevelCells; ++x) {
      rows[y][x] = data[kLevelHeaderSize + kLevelCells * y + x];
      if (rows[y][x] > 18 || rows[y][x] == 14) std::abort();
    }
  uint8_t again[kLevelFileSize];
  EncodeLevel(static_cast<uint16_t>(data[10] | (data[11] << 8)), rows, again);
  if (LevelImageProblem(again, sizeof again) != "" ||
      std::memcmp(again + kLevelHeaderSize, data + kLevelHeaderSize, kLevelFileSize - kLevelHeaderSize) != 0 ||
      std::memcmp(again + 10, data + 10, 2) != 0)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TryText(std::string(reinterpret_cast<const char*>(data), size));
  TryImage(data, size);
  return 0;
}
