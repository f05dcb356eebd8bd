// A short line shown for a second in the bottom-left corner of the play
// area or the menu: the sound switched on or off, the master volume. It is
// drawn last, over everything, and has nothing to do with the message banner
// or the waits for a key. A replay being watched says its speed there too.
#pragma once

#include <cstdint>

enum class NoteKind : int32_t { None, SoundOn, SoundOff, Volume, Speed };

struct ScreenNote {
  NoteKind kind;
  int32_t value;     // the volume in percent, the replay's speed factor
  uint32_t shownAt;  // tick count when it was asked for
};
extern ScreenNote gNote;

inline constexpr uint32_t kNoteMs = 1000;

// Shows the note from the tick `now` on, in place of any other.
void ShowNote(NoteKind kind, int32_t value, uint32_t now);
// The text of the note, "SOUND OFF", "VOLUME 70", "SPEED 2X"; "" for none.
const char* NoteText(const ScreenNote& note, char* buffer, int32_t size);
// Whether the note is to be seen at the tick `now`.
bool NoteShowing(uint32_t now);
// Onto the back page, if the note is still to be seen at the frame's tick.
void DrawNote();

// The note's letters and box on a surface of their own, made with the sheets.
bool PrepareNoteGlyphs();
void ReleaseNoteGlyphs();
