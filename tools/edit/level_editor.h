// The level editor's document: one level source, the edits made to it with
// their undo history, its problems and counts as they stand, and saving it
// back. Nothing here draws, so the editing rules are tested headless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/level_text.h"

class LevelEditor {
 public:
  // A fresh level: hard-wall border, earth inside, the tank at (1, 1).
  LevelEditor();

  // Opens a level source; false with `error` ("line N: ...") when it is not one,
  // and the document is left as it was.
  bool Open(const std::string& path, std::string* error);
  // Takes a level source's text as if opened from `path`.
  bool Load(const std::string& text, const std::string& path, std::string* error);

  // Writes the level atomically (a temporary file beside it, then a rename).
  // Unchanged since it was opened, the file gets back exactly the bytes it had.
  bool Save(const std::string& path, std::string* error);
  // What Save writes.
  std::string Text() const;

  // Painting: one stroke (a click or a drag) is one step of the history.
  void BeginStroke();
  void Paint(int32_t x, int32_t y, CellCode code);
  void EndStroke();
  // Fills the rectangle between two corners, in either order; one step.
  void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CellCode code);
  void SetNumber(int32_t number);
  void SetTimeValue(int32_t timeValue);

  bool Undo();
  bool Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  const LevelText& level() const { return level_; }
  CellCode At(int32_t x, int32_t y) const { return level_.rows[y][x]; }
  const std::string& path() const { return path_; }
  // Differs from what was opened or last saved.
  bool Modified() const;

  // Cells of each code 0..13.
  void Counts(int32_t counts[14]) const;
  // The problems a player's level may have; with `againstTable` also the game's
  // own table for levels 1..30.
  std::vector<LevelProblem> Problems(bool againstTable) const;

  // How many steps the history keeps; older ones are forgotten.
  static constexpr size_t kHistory = 500;

 private:
  void Remember();
  static bool Same(const LevelText& a, const LevelText& b);

  LevelText level_;
  LevelText saved_;        // as opened or last saved
  std::string savedText_;  // the bytes it had then
  std::string preamble_;   // the comment lines before the level, kept as written
  std::string path_;
  std::vector<LevelText> undo_, redo_;
  bool inStroke_ = false;
  bool strokeChanged_ = false;
};
