/*
 * Holds one level as plain values and edits it by whole snapshots: a change that would alter
 * something first copies the current level onto the undo list, so undoing is a swap of copies.
 * Loading and saving also set a second copy and the text belonging to it; comparing with that copy
 * tells whether the document differs and whether those exact bytes can be written again. A drag
 * counts as one step only when its Paint calls stand between BeginStroke and EndStroke.
 */
#include "level_editor.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/file_io.h"

namespace {

bool Inside(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < 26 && y < 26; }

// Comment and blank lines before the first line of the level itself.
std::string PreambleOf(const std::string& text) {
  std::string out, line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    // A CR before the newline is dropped here; a line holding only spaces is not empty and ends
    // the preamble.
    const std::string bare = !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
    if (!bare.empty() && bare[0] != ';') break;
    out += bare + "\n";
  }
  return out;
}

constexpr size_t kMaxSourceBytes = 64 * 1024;

bool ReadSmallRegularFile(const std::string& path, std::string* out, std::string* error) {
  std::string why;
  if (ReadRegularFile(path, kMaxSourceBytes, out, &why)) return true;
  *error = path + ": not a level source (" + why + ")";
  return false;
}

}  // namespace

LevelEditor::LevelEditor() {
  level_.number = 1;
  level_.timeValue = 1000;
  for (int32_t y = 0; y < 26; ++y)
    for (int32_t x = 0; x < 26; ++x)
      level_.rows[y][x] = (x == 0 || y == 0 || x == 25 || y == 25) ? CellHardWall : CellEarth;
  level_.rows[1][1] = CellTank;
  saved_ = level_;
  preamble_ = "; A new level.\n";
}

bool LevelEditor::Open(const std::string& path, std::string* error) {
  std::string text;
  if (!ReadSmallRegularFile(path, &text, error)) return false;
  return Load(text, path, error);
}

bool LevelEditor::Load(const std::string& text, const std::string& path, std::string* error) {
  LevelText parsed;
  std::string why;
  // Parsed into a local first, so a refused text leaves the level, its history and its path
  // untouched.
  if (!ParseLevelText(text, &parsed, &why)) {
    *error = path + ": " + why;
    return false;
  }
  level_ = saved_ = parsed;
  savedText_ = text;
  preamble_ = PreambleOf(text);
  path_ = path;
  undo_.clear();
  redo_.clear();
  return true;
}

std::string LevelEditor::Text() const {
  // Undoing back to the saved state also lands here and returns the saved bytes; a new level has
  // none and is formatted.
  if (!savedText_.empty() && Same(level_, saved_)) return savedText_;
  return preamble_ + FormatLevelText(level_);
}

bool LevelEditor::Save(const std::string& path, std::string* error) {
  const std::string text = Text();
  // A temporary file of our own beside the target, never through a link, and
  // never over a folder, a pipe or a device.
  AtomicWriteOptions options;
  options.sync = true;
  std::string why;
  if (!WriteFileAtomically(path, text, options, &why)) {
    *error = path + ": " + why;
    return false;
  }
  // Set only once the write has succeeded, so a failed save still counts as modified. The history
  // stays, so a save can be undone past.
  saved_ = level_;
  savedText_ = text;
  path_ = path;
  return true;
}

bool LevelEditor::Same(const LevelText& a, const LevelText& b) {
  return a.number == b.number && a.timeValue == b.timeValue && std::memcmp(a.rows, b.rows, sizeof a.rows) == 0;
}

bool LevelEditor::Modified() const { return !Same(level_, saved_); }

void LevelEditor::Remember() {
  undo_.push_back(level_);
  if (undo_.size() > kHistory) undo_.erase(undo_.begin());
  redo_.clear();
}

void LevelEditor::BeginStroke() {
  inStroke_ = true;
  strokeChanged_ = false;
}

void LevelEditor::Paint(int32_t x, int32_t y, CellCode code) {
  if (!Inside(x, y) || code > CellExtraTank || level_.rows[y][x] == code) return;
  // If a stroke crosses three cells and the first already has the code, the second takes the
  // snapshot and the third takes none. Outside a stroke each changed cell is its own step.
  if (!inStroke_ || !strokeChanged_) Remember();  // a stroke is one step however many cells it paints
  strokeChanged_ = true;
  level_.rows[y][x] = code;
}

void LevelEditor::EndStroke() {
  inStroke_ = false;
  strokeChanged_ = false;
}

void LevelEditor::Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CellCode code) {
  if (code > CellExtraTank) return;
  // Corners may lie off the grid: a drag from (27, 3) to (24, 5) fills columns 24 to 25, rows 3 to
  // 5.
  const int32_t left = std::clamp(std::min(x0, x1), 0, 25), right = std::clamp(std::max(x0, x1), 0, 25);
  const int32_t top = std::clamp(std::min(y0, y1), 0, 25), bottom = std::clamp(std::max(y0, y1), 0, 25);
  // Built on a copy, so a fill that changes nothing adds no step and keeps the redo list.
  LevelText next = level_;
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x) next.rows[y][x] = code;
  if (Same(next, level_)) return;
  Remember();
  level_ = next;
}

void LevelEditor::SetNumber(int32_t number) {
  number = std::clamp(number, 1, 30);
  if (number == level_.number) return;
  Remember();
  level_.number = number;
}

void LevelEditor::SetTimeValue(int32_t timeValue) {
  timeValue = std::clamp(timeValue, 0, 65535);
  if (timeValue == level_.timeValue) return;
  Remember();
  level_.timeValue = timeValue;
}

bool LevelEditor::Undo() {
  if (undo_.empty()) return false;
  redo_.push_back(level_);
  level_ = undo_.back();
  undo_.pop_back();
  return true;
}

bool LevelEditor::Redo() {
  if (redo_.empty()) return false;
  // Pushed directly, since Remember would clear the redo list being walked.
  undo_.push_back(level_);
  level_ = redo_.back();
  redo_.pop_back();
  return true;
}

void LevelEditor::Counts(int32_t counts[14]) const {
  for (int32_t c = 0; c < 14; ++c) counts[c] = 0;
  for (int32_t y = 0; y < 26; ++y)
    for (int32_t x = 0; x < 26; ++x)
      if (level_.rows[y][x] < 14) counts[level_.rows[y][x]] += 1;
}

std::vector<LevelProblem> LevelEditor::Problems(bool againstTable) const {
  return FindLevelProblems(level_, againstTable);
}
