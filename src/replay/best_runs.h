// The best run of each level: the winning attempt with the fewest decision
// ticks (with as many, the most time left), kept with its recording for
// good. The table lives in $XDG_DATA_HOME/gravelorn/best-runs, one line a
// level; the game's own levels and each pack (by its name) have lines of
// their own and never mix. A pack level's run counts only for the exact
// source bytes it was won on.
#pragma once

#include <cstdint>
#include <cstdio>

#include "board/level_digest.h"

struct BestRun {
  int32_t level = 0;  // 0: no run
  uint32_t ticks = 0;
  int32_t left = 0;                    // time left at the win, tenths of a second as the panel counts
  int32_t taken = 0;                   // the level's time less what was left
  char file[64] = {};                  // the recording, in the replays folder
  char digest[kLevelDigestSize] = {};  // of the level's source; "-" for the game's own
};

// Whether a win of `ticks` decision ticks with `left` time left beats `best`
// (any win beats no run; a run as good as the best does not replace it).
bool IsBetterRun(uint32_t ticks, int32_t left, const BestRun& best);

// Start-up: the table in dataFolder (.../gravelorn) for the levels in play,
// the pack's or the game's own. A damaged line or a run whose recording is
// gone is left out with a line on standard error; the game plays on.
void LoadBestRuns(const char* dataFolder);

// The best run of level n of what plays, or null.
const BestRun* BestRunOf(int32_t level);

// A won attempt's recording is in place in the replays folder: when it is
// its level's new best, the table is written (atomically) and only then the
// old best's recording removed; true when the run is kept for good. An old
// best of other bytes of the level is not removed but named in `released`
// (else it is set empty): it is one more recording of the last hundred now,
// so an editor can still find a win of the level as it was. Writes through
// fixed buffers: allocates nothing.
bool OfferBestRun(const BestRun& run, char (&released)[sizeof BestRun::file]);

// Whether the file (a name in the replays folder) is some level's best run,
// of any pack: such files are never removed to make room.
bool IsBestRunFile(const char* name);

// One line a level with a best run, lowest level first.
void PrintBestRuns(std::FILE* out, const char* replayFolder);
