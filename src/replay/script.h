// The script language of the harness, recordings and level solutions: one
// interpreter, for gravelorn-sim on the headless layer and for a replay
// watched in the game's window.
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

// What the layer under a script does for it beyond the seam. The harness
// gives the headless layer's controls; a replay watched in the window gives
// its frame hook only, and such a script holds no level of its own.
struct ScriptHost {
  // Back to a fresh world, as at the start of every harness run (null: the caller has done it).
  void (*reset)() = nullptr;
  // Level n reads these bytes from now on (map, board); null: such lines are refused.
  void (*overrideLevel)(int n, std::vector<uint8_t> bytes) = nullptr;
  // Prints the sound requests since the last call (show sounds); null: there are none.
  void (*showSounds)(std::ostream& out) = nullptr;
  // After every frame, ms after the one before on the script's clock; false
  // ends the run there, with status 0 (the watcher's Escape).
  bool (*afterFrame)(uint32_t ms) = nullptr;
  // Every frame is drawn and presented. Otherwise frames draw nothing until
  // a screenshot needs a picture, which is then drawn from the start.
  bool drawsEveryFrame = false;
};

// Whether a recording may hold this command: the one list that --verify and
// ScriptRules::recordingOnly both go by.
bool IsRecordingCommand(const std::string& command);
// Whether this is one of the commands that help to write level solutions.
bool IsSolverCommand(const std::string& command);

// The most a count in a script can ask for (frames, ticks, steps, moves).
inline constexpr long long kMaxScriptCount = 100000;
// A longer line is refused rather than read on (a script of /dev/zero).
inline constexpr size_t kMaxScriptLine = 4096;
// As large as a script file may be (hours of a recording).
inline constexpr size_t kMaxScriptBytes = size_t{64} << 20;

// The command a line begins with; "" for a blank line or a comment.
std::string CommandOf(const std::string& line);

// Runs the script; returns the exit status (0 at its end, 2 at a line it
// cannot understand, after writing "line N: REASON" to err, with control
// bytes escaped).
int RunScript(std::istream& script, std::ostream& out, std::ostream& err, const std::string& scriptDir,
              const ScriptRules& rules, const ScriptHost& host);

// The world, the solver and the script's state as a fresh run of the harness
// finds them, the platform layer left as it is.
void ResetScriptWorld();

// Virtual-key code of a key name of the script language, or -1.
int KeyCodeOf(const std::string& name);

// The gamepad control (platform/controls.h) a name or number stands for, or -1.
int ControlOf(const std::string& name);

// Commands beyond the core language that help to write solutions (see
// script_solve.cpp). Returns 1 when it ran the command, 0 when the command is
// not one of them, -1 with a reason when its line is wrong.
int RunSolverCommand(const std::vector<std::string>& words, std::ostream& out, std::string* reason);
// Forgets the keys those commands hold and where their play began.
void ResetSolver();

// One frame of the main loop after the clock advanced by ms (none while inactive).
// Stops the run when the script's rules allow no more frames.
void RunSimFrame(uint32_t ms);

// What `show board`, `show tank`, `show pools`, `show game` and `show frame`
// print, in that order: the world as a replay must leave it.
void PrintWorld(std::ostream& out);
