// The headless harness: runs a script against a fresh world on the headless
// layer. The language itself is replay/script.h.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "replay/script.h"

// Runs the script from a fresh world; returns the exit status (0 at its end,
// 2 at a line it cannot understand, after writing "line N: REASON" to err,
// with control bytes escaped).
int RunSimScript(std::istream& script, std::ostream& out, std::ostream& err, const std::string& scriptDir,
                 const ScriptRules& rules = ScriptRules{});

// Starts a fresh world as the harness does at the start of every run.
void ResetSimWorld();

// gravelorn-sim --verify: replays a recording, which may come from anyone,
// and checks that it ends on the `game` line it ends with as a comment.
// 0 when it does; 1 when not, with both lines on err; 2 when the recording
// is refused ("line N: REASON" on err): a command no recording holds, a
// damaged line, or no game line at its end (a recording cut short).
int VerifyRecording(std::istream& recording, std::ostream& out, std::ostream& err);
