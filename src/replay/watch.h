// gravelorn --replay FILE: a recording, or a level solution, played in the
// game's window at its own pace. The script drives the game; of the player's
// input only Pause (and Space), F, Escape and closing the window count.
#pragma once

#include <cstdint>
#include <string>

struct CommandLine;

// How the watching stands; tests follow it through the headless layer.
struct WatchState {
  int32_t speed = 1;    // 1, 2 or 4 times the recorded pace
  bool paused = false;  // no frame runs, the picture stays as it is
  bool ended = false;   // Escape, or the window closed: the run stops after this frame
  uint64_t frames = 0;  // frames of the script run so far
  bool pacing = true;   // keep to the real clock (a test turns it off)
};
WatchState& Watching();

// Plays the file named on the command line in the window, then prints the
// game line it ended on. 0 at its end or after Escape; 1 when the window
// cannot be made; 2 for a file that cannot be read or a line that cannot be
// played ("line N: REASON" on stderr, as gravelorn-sim says it).
int WatchReplay(const CommandLine& c);

// The first line of a script that cannot be watched, with the reason; 0 when
// every line can be. A replay holds the commands of a recording and of a
// level solution, never one that names a file or makes a level of its own.
int UnwatchableLine(const std::string& text, std::string* reason);
