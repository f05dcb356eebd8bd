/*
 * Keeps one short on-screen note and draws it from a picture sheet painted in memory.
 * PrepareNoteGlyphs paints box and letters into gPixels and copies them to the noteGlyphs surface,
 * which has to exist before DrawNote shows anything. ShowNote only records the note and its tick
 * in gNote; DrawNote, called for a frame, checks the age, builds the text and assembles box and
 * letters from the sheet on the back page. Painter and drawer share the cell and box constants, so
 * the positions of both change together.
 */
#include "gfx/screen_note.h"

#include <cstdio>
#include <cstring>

#include "game/world.h"
#include "gfx/board_draw.h"
#include "gfx/display.h"

namespace {
// Five by seven letters, drawn three times their size with a dark outline.
struct Glyph {
  char c;
  // Top to bottom, five characters each; '#' is ink and anything else is blank.
  const char* rows[7];
};
// A letter's place here is also its cell in the sheet, and a character missing here is drawn as a
// gap, so new note wording may need new entries.
constexpr Glyph kGlyphs[] = {
    {'S', {" ### ", "#   #", "#    ", " ### ", "    #", "#   #", " ### "}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
};
constexpr int32_t kGlyphCount = static_cast<int32_t>(sizeof kGlyphs / sizeof kGlyphs[0]);
constexpr int32_t kScale = 3;
// 5 * 3 + 2 + 1 = 18: letter in columns 1 to 15, outline reaching 0 and 16, column 17 left empty.
constexpr int32_t kCellW = 5 * kScale + 2 + 1;  // outline on both sides, one column apart
constexpr int32_t kCellH = 7 * kScale + 2;
constexpr int32_t kPad = 8;        // between the box's edge and the letters
// DrawNote cuts its box out of one this wide; a longer text would run past the painted box in the
// sheet.
constexpr int32_t kMaxChars = 10;  // "VOLUME 100"
constexpr int32_t kBoxW = kMaxChars * kCellW + 2 * kPad;
constexpr int32_t kBoxH = kCellH + 2 * kPad;
constexpr int32_t kBorder = 2;
// The surface: the box on top, the letters in a row below it.
constexpr int32_t kSheetW = kBoxW > kGlyphCount* kCellW ? kBoxW : kGlyphCount* kCellW;
// 39 rows of box plus 23 rows of letters, 62 in all.
constexpr int32_t kSheetH = kBoxH + kCellH;

// Rows lie top to bottom without padding, kSheetW * 3 bytes each, which is the stride
// PrepareNoteGlyphs passes on.
uint8_t gPixels[kSheetW * kSheetH * 3];  // blue, green, red; black is see-through

// Takes red, green, blue but stores them reversed; there is no range check, so (x, y) must lie
// within the sheet.
void Put(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
  uint8_t* p = gPixels + (static_cast<ptrdiff_t>(y) * kSheetW + x) * 3;
  p[0] = b, p[1] = g, p[2] = r;
}

bool Ink(const Glyph& g, int32_t x, int32_t y) {  // in letter pixels, outside is blank
  return x >= 0 && x < 5 && y >= 0 && y < 7 && g.rows[y][x] == '#';
}

// Everything starts black, and what stays black around the letters is skipped by the keyed copies.
// The box and outline colours are therefore dark but not pure black.
void PaintSheet() {
  std::memset(gPixels, 0, sizeof gPixels);
  for (int32_t y = 0; y < kBoxH; ++y)
    for (int32_t x = 0; x < kBoxW; ++x) {
      const bool edge = x < kBorder || y < kBorder || x >= kBoxW - kBorder || y >= kBoxH - kBorder;
      if (edge)
        Put(x, y, 120, 150, 210);
      else
        Put(x, y, 16, 22, 44);
    }
  for (int32_t i = 0; i < kGlyphCount; ++i) {
    const Glyph& g = kGlyphs[i];
    for (int32_t y = 0; y < kCellH; ++y)
      for (int32_t x = 0; x < kCellW - 1; ++x) {
        // Scaled letter pixel under (x, y), and whether one is next to it (the outline).
        const int32_t lx = (x - 1) >= 0 ? (x - 1) / kScale : -1, ly = (y - 1) >= 0 ? (y - 1) / kScale : -1;
        // The bounds on x and y keep the outline margin out: at x = 16, lx would be 5, just past
        // the letter.
        const bool inside = x >= 1 && y >= 1 && x < 1 + 5 * kScale && y < 1 + 7 * kScale && Ink(g, lx, ly);
        bool near = false;
        for (int32_t dy = -1; dy <= 1 && !near; ++dy)
          for (int32_t dx = -1; dx <= 1 && !near; ++dx) {
            const int32_t sx = x + dx - 1, sy = y + dy - 1;
            // The signs are tested before dividing because -1 / kScale is 0 in C++, which would
            // count the margin as the letter's first column or row. The neighbours are scaled
            // pixels, so the outline is one screen pixel thick, diagonals included.
            near = sx >= 0 && sy >= 0 && sx < 5 * kScale && sy < 7 * kScale && Ink(g, sx / kScale, sy / kScale);
          }
        if (inside)
          Put(i * kCellW + x, kBoxH + y, 255, 222, 96);
        else if (near)
          Put(i * kCellW + x, kBoxH + y, 40, 24, 8);
      }
  }
}

int32_t GlyphIndex(char c) {
  for (int32_t i = 0; i < kGlyphCount; ++i)
    if (kGlyphs[i].c == c) return i;
  // Covers the space and any other character without a letter.
  return -1;
}
}  // namespace

// There is a single note and no queue: asking again, even for the same kind, restarts its time.
void ShowNote(NoteKind kind, int32_t value, uint32_t now) { gNote = ScreenNote{kind, value, now}; }

const char* NoteText(const ScreenNote& note, char* buffer, int32_t size) {
  // With no room even for the terminator the buffer is left untouched and a literal is returned;
  // otherwise the text is cut to fit and terminated.
  if (size <= 0) return "";
  switch (note.kind) {
    case NoteKind::SoundOn: std::snprintf(buffer, static_cast<size_t>(size), "SOUND ON"); break;
    case NoteKind::SoundOff: std::snprintf(buffer, static_cast<size_t>(size), "SOUND OFF"); break;
    case NoteKind::Volume:
      std::snprintf(buffer, static_cast<size_t>(size), "VOLUME %d", static_cast<int>(note.value));
      break;
    case NoteKind::Speed:
      std::snprintf(buffer, static_cast<size_t>(size), "SPEED %dX", static_cast<int>(note.value));
      break;
    default: buffer[0] = '\0'; break;
  }
  return buffer;
}

bool NoteShowing(uint32_t now) {
  const ScreenNote& n = gNote;
  // The unsigned difference read as signed stays right when the tick count wraps past zero. It may
  // be negative when the note was stamped after the tick asked about: a note from tick 5000 shows
  // from 4001 to 5999.
  const int32_t age = static_cast<int32_t>(now - n.shownAt);
  return n.kind != NoteKind::None && age < static_cast<int32_t>(kNoteMs) && age > -static_cast<int32_t>(kNoteMs);
}

void DrawNote() {
  const ScreenNote& n = gNote;
  platform::Surface* glyphs = gDisplay.noteGlyphs;
  if (!NoteShowing(gFrame.lastTick) || !glyphs || !gDisplay.backPage) return;
  char text[16];
  NoteText(n, text, sizeof text);
  const int32_t chars = static_cast<int32_t>(std::strlen(text));
  // The -1 drops the empty column after the last letter, so both sides have equal padding: "SOUND
  // ON" gives 8 * 18 + 16 - 1 = 159.
  const int32_t w = chars * kCellW + 2 * kPad - 1;
  const DrawArea& a = gDrawArea;
  const int32_t x = a.left + 10, y = a.bottom - kBoxH - 10;
  CoveredThisFrame();
  // The box cut to the text's width, its right edge put back on.
  RecoveringBlit(gDisplay.backPage, x, y, glyphs, platform::Rect{0, 0, w - kBorder, kBoxH}, false);
  RecoveringBlit(gDisplay.backPage, x + w - kBorder, y, glyphs, platform::Rect{kBoxW - kBorder, 0, kBoxW, kBoxH},
                 false);
  for (int32_t i = 0; i < chars; ++i) {
    const int32_t g = GlyphIndex(text[i]);
    if (g < 0) continue;  // a space
    // Placed by i, so a skipped space still takes up its cell. Keyed, so the box shows through
    // around the letter.
    RecoveringBlit(gDisplay.backPage, x + kPad + i * kCellW, y + kPad, glyphs,
                   platform::Rect{g * kCellW, kBoxH, g * kCellW + kCellW, kBoxH + kCellH}, true);
  }
}

bool PrepareNoteGlyphs() {
  // The static makes the painting happen on the first call only; later calls reuse gPixels and
  // just copy it to the surface again.
  static const bool painted = (PaintSheet(), true);
  (void)painted;
  platform::Surface*& s = gDisplay.noteGlyphs;
  if (!s) s = platform::CreateSurface(kSheetW, kSheetH, gColourDepth);  // kept when only its pixels were lost
  if (!s) return false;
  const platform::BitmapView view{kSheetW, kSheetH, gPixels, kSheetW * 3};
  platform::CopyBitmapToSurface(s, view);
  platform::SetBlackColourKey(s);
  return true;
}

void ReleaseNoteGlyphs() {
  if (gDisplay.noteGlyphs) platform::ReleaseSurface(gDisplay.noteGlyphs);
  // Cleared so that DrawNote draws nothing and the next PrepareNoteGlyphs creates a new surface.
  gDisplay.noteGlyphs = nullptr;
}
