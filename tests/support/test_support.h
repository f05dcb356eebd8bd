// What the tests share: a fresh world to call the rules directly, boards for
// the harness, the harness itself, and readers for what it prints.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "board/cell_codes.h"
#include "sim.h"
#include "sound/sound_event.h"

// --- the world, called directly ---------------------------------------------

// A fresh world whose board is `fill` inside a hard-wall border, every pool
// empty, no sound recorded.
void FreshWorld(CellCode fill = CellEarth);
// The same with a game under way and five tanks, for rules that end it or go on.
void FreshGame(CellCode fill = CellEarth);

struct Cell {
  int x, y, code;
};
void Put(std::initializer_list<Cell> cells);

// The first live explosion on (x, y), or nullptr; how many are live.
const Explosion* LiveExplosionAt(int x, int y);
int LiveExplosions();

// --- boards and the harness ---------------------------------------------------

// The hard-wall border of every test board.
inline bool OnBorder(int x, int y) { return x == 0 || y == 0 || x == 25 || y == 25; }

// A 26x26 board of the script language: hard-wall border, `fill` inside,
// then the given cells, later ones winning ("board N" ... "end").
std::string BoardScript(int level, int fill, const std::vector<Cell>& cells);

struct SimResult {
  int status;
  std::string out;
  std::string err;
};
// Runs a script in a fresh world.
SimResult RunSim(const std::string& script, const ScriptRules& rules = ScriptRules{});

// The corner is hard wall on every board, so showing it marks a place in the
// output: kMark in a script prints kMarkLine.
inline constexpr const char* kMark = "show cell 0 0\n";
inline constexpr const char* kMarkLine = "cell 0 0 3\n";

// A new game on the given board as level `level`; after the level number has
// been shown for 520 ms `startKey` starts play, and the frame after it is the
// first decision tick. A direction key held as the start key is already seen by
// that tick (only the bomb flags are dropped by the start).
std::string Begin(int level, int fill, const std::vector<Cell>& cells, const std::string& startKey = "tap SPACE");
// Runs the script and returns what it printed after the mark of Begin.
std::string Play(const std::string& script);

// The hazard tests' board: the tank waits in the top right corner facing the
// border (it digs nothing, cannot put a bomb down, and nothing falls on it),
// and a purple mutant shut in by hard wall in the bottom left corner keeps
// the level going when a test kills the others.
inline constexpr Cell kTank{24, 1, CellTank};
inline constexpr Cell kSpare{1, 24, CellPurpleMutant};
inline constexpr Cell kSpareWallA{2, 24, CellHardWall};
inline constexpr Cell kSpareWallB{1, 23, CellHardWall};
// Level 2 as a board of `fill` with the given cells; the parked tank unless the
// cells hold one, and the spare mutant unless told otherwise. Later cells win.
std::string Level(const std::vector<Cell>& cells, bool spare = true, int fill = CellEarth);
// Starts level 2 and plays its first decision tick: the intro message has been
// shown for 520 ms, a key resumes, and the next frame is decision tick 1.
inline constexpr const char* kPlay = "start 2\nframe 20 26\ntap SPACE\nframe 20\n";

// --- what the harness prints ------------------------------------------------

// The menu clicks (SoundMenuClick) asked for since the last call; the
// recorded sound requests are emptied.
int MenuClicks();

// Our own small generator, so random key presses and boards do not disturb the game's.
struct Keys {
  uint32_t state;
  uint32_t Next(uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  }
};

// Whether the program has a level resource numbered `level`.
bool HasLevel(int level);

// Plays `level` of a world already reset by seeded random key presses and
// frame times, the game frame without its drawing, until `ticks` more
// decision ticks have run; a game over or a won level starts it again.
// `check` runs after every frame; the first fault it names is returned with
// the level, frame and tick, or "" when there was none.
std::string PlayRandomKeys(int level, uint32_t seed, uint64_t ticks, std::string (*check)());

// A sound line as the harness prints it ("sound 14 3 4\n"), and its start
// ("sound 14 ") for counting an event wherever it sounds.
std::string Sound(SoundEvent event, int x, int y);
std::string SoundPrefix(SoundEvent event);
// The sound requests since the last call, in the harness's words.
std::string TakeSounds();
// The sound lines of the hazards (stones landing, blasts) in `text`.
std::string HazardSounds(const std::string& text);

std::vector<std::string> Lines(const std::string& text);
// What follows the next mark in `out` (a test may print the mark again to
// start a fresh section).
std::string AfterMark(const std::string& out);
// The output cut at every mark line; section 0 is what came before the first.
std::vector<std::string> Sections(const std::string& out);
// The lines of `out` that start with `prefix`, each with its newline; as a list.
std::string Only(const std::string& out, const std::string& prefix);
std::vector<std::string> LinesOf(const std::string& out, const std::string& prefix);

// The value of "key=" in one line, or -99999 when it is not there.
int Field(const std::string& line, const std::string& key);
// A field of the last line that starts with prefix and has the field: "game
// ...", "tank ...", or a pool header such as "purple count=1".
int Field(const std::string& text, const std::string& prefix, const std::string& key);
// The code printed by "show cell X Y" in text, or -1.
int CellIn(const std::string& text, int x, int y);

int Count(const std::string& text, const std::string& what);
std::string Join(const std::vector<std::string>& list);

// One printed pool line: "explosion 3 x=9 y=10 phase=2 fresh=0".
struct Rec {
  int index = -1;
  std::map<std::string, int> f;
  int operator[](const std::string& k) const {
    auto it = f.find(k);
    return it == f.end() ? -99999 : it->second;
  }
};
std::vector<Rec> Records(const std::string& text, const std::string& kind);
// The record of `kind` standing on (x, y), or one with index -1.
Rec RecordAt(const std::string& text, const std::string& kind, int x, int y);

// Lines as the harness prints them.
std::string ShowCell(int x, int y);
std::string CellLine(int x, int y, int code);
std::string TankLine(int alive, int x, int y, int dir, int moving, int fuel, int bombs);
std::string MutantLine(const char* species, int index, int x, int y, int dir, int moving);

// A fresh folder under /tmp, removed with everything in it at the end of its scope.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// --- recorded play ------------------------------------------------------------

// The source of a level that is won by itself a moment after play starts: a
// bomb's blast beside a walled-in purple mutant. Without the blast the level
// is sound but never won by itself.
std::string SelfWinningLevel(int number, bool winsItself = true);

// The message loop's work as the recorder sees it, without allocating: the
// message handled and recorded; one frame after the clock moved by ms,
// game or menu, recorded, its sounds dropped.
void RecordedMessage(MessageKind kind, int32_t code, bool repeat = false);
void RecordedFrame(uint32_t ms);

// Writes the bytes to a new file (failing the test when it cannot).
void WriteTestFile(const std::string& path, const std::string& bytes);
// What the file holds, or "<unreadable>".
std::string ReadTestFile(const std::string& path);
// The names in the folder, sorted, without "." and "..".
std::vector<std::string> FolderNames(const std::string& path);

// Runs `work` on a thread of its own and waits at most `seconds` for it. A
// call that blocks (on a pipe, say) is left behind, so that the test can fail
// rather than hang.
bool FinishesWithin(int seconds, std::function<void()> work);

// Runs a program of the build (argv[0] a path) with its standard input from
// /dev/null and these variables set in its environment; status is its exit
// status, or 128 plus the signal that ended it. With termAfterMs it is asked
// to close (SIGTERM) after that long, as a desktop does. One that runs longer
// than `seconds` is killed and gets status -1.
using Environment = std::vector<std::pair<std::string, std::string>>;
SimResult RunProgram(const std::vector<std::string>& argv, int seconds = 20, const Environment& env = {},
                     int termAfterMs = 0);
