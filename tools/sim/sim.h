// The headless harness: runs a script against a fresh world.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// What a script may do. A recording comes from someone else (a bug report, a
// replay shared online): it may press keys, run frames and print, but never
// name a file to read or write, and it may be held to a number of frames.
struct ScriptRules {
  bool recordingOnly = false;  // only the commands of a recording: no map, screenshot or solver commands
  bool filesAllowed = true;    // map and screenshot may name files
  uint64_t maxFrames = 0;      // frames one run may take in all; 0: no limit
};

// Whether a recording may hold this command: the one list that --verify and
// ScriptRules::recordingOnly both go by.
bool IsRecordingCommand(const std::string& command);

// The most a count in a script can ask for (frames, ticks, steps, moves).
inline constexpr long long kMaxScriptCount = 100000;
// A longer line is refused rather than read on (a script of /dev/zero).
inline constexpr size_t kMaxScriptLine = 4096;

// Runs the script; returns the exit status (0 at its end, 2 at a line it
// cannot understand, after writing "line N: REASON" to err, with control
// bytes escaped).
int RunSimScript(std::istream& script, std::ostream& out, std::ostream& err, const std::string& scriptDir,
                 const ScriptRules& rules = ScriptRules{});

// Starts a fresh world as the harness does at the start of every run.
void ResetSimWorld();

// Virtual-key code of a key name of the script language, or -1.
int KeyCodeOf(const std::string& name);

// The gamepad control (platform/controls.h) a name or number stands for, or -1.
int ControlOf(const std::string& name);

// Commands beyond the core language that help to write solutions (see
// sim_solve.cpp). Returns 1 when it ran the command, 0 when the command is
// not one of them, -1 with a reason when its line is wrong.
int RunSolverCommand(const std::vector<std::string>& words, std::ostream& out, std::string* reason);
// Forgets the keys those commands hold and where their play began.
void ResetSolver();

// One frame of the main loop after the clock advanced by ms (none while inactive).
// Stops the run when the script's rules allow no more frames.
void RunSimFrame(uint32_t ms);

// gravelorn-sim --verify: replays a recording, which may come from anyone,
// and checks that it ends on the `game` line it ends with as a comment.
// 0 when it does; 1 when not, with both lines on err; 2 when the recording
// is refused ("line N: REASON" on err): a command no recording holds, a
// damaged line, or no game line at its end (a recording cut short).
int VerifyRecording(std::istream& recording, std::ostream& out, std::ostream& err);

// What `show board`, `show tank`, `show pools`, `show game` and `show frame`
// print, in that order: the world as a replay must leave it.
void PrintWorld(std::ostream& out);
