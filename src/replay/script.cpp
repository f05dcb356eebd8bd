// The script language: one line at a time against the world, on whatever
// layer the host (the harness, a replay watched in the window) runs it.
#include "replay/script.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "app/globals.h"
#include "app/key_bindings.h"
#include "board/level_format.h"
#include "board/level_pack.h"
#include "board/level_text.h"
#include "game/random.h"
#include "gfx/screenshot.h"
#include "platform/controls.h"
#include "platform/file_io.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "replay/attempt_state.h"
#include "replay/game_line.h"

namespace {

// Thrown wherever a line turns out to be wrong. RunLines catches it and prints the reason with the
// number of the line.
struct ScriptError {
  std::string reason;
};
// The host asked to end the run after a frame.
struct ScriptStop {};

// Set by RunScript for the length of a run and null otherwise, which is why its users test it
// first. The host object belongs to the caller.
const ScriptHost* gHost = nullptr;  // the running script's

// Tells start whether it still has to enter the menu itself; ResetScriptWorld clears it.
bool gMenuEntered = false;
// Frames the running script may still take, when its rules count them.
uint64_t gFrameLimit = 0;
// Moves on only while gFrameLimit is not zero.
uint64_t gFramesRun = 0;

// The whole word has to be a number: "12ab" stops at position 2 of 4 and is refused. For "0x1F"
// the digits are read without the prefix, so 2 is added to the position to match the word's length
// of 4. stoll throws on a word without digits or on overflow, which gives false here. *value may
// have been changed even then.
bool ParseInt(const std::string& word, long long* value) {
  if (word.empty()) return false;
  size_t pos = 0;
  try {
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X'))
      *value = std::stoll(word.substr(2), &pos, 16), pos += 2;
    else
      *value = std::stoll(word, &pos, 10);
  } catch (...) {
    return false;
  }
  return pos == word.size();
}

// Reads word i as a number from lo to hi, both included. A missing word, a malformed one and one
// out of range get different messages: "speed 200" fails with "speed 200 outside 60..130".
long long Number(const std::vector<std::string>& w, size_t i, long long lo, long long hi, const char* what) {
  long long v = 0;
  if (i >= w.size()) throw ScriptError{std::string("missing ") + what};
  if (!ParseInt(w[i], &v)) throw ScriptError{std::string("bad ") + what + " '" + w[i] + "'"};
  if (v < lo || v > hi)
    throw ScriptError{std::string(what) + " " + w[i] + " outside " + std::to_string(lo) + ".." + std::to_string(hi)};
  return v;
}

// n counts the command word too. For "menu now" the call NoMore(w, 1) complains about 'now', so a
// typing error does not pass unnoticed.
void NoMore(const std::vector<std::string>& w, size_t n) {
  if (w.size() > n) throw ScriptError{"unexpected '" + w[n] + "'"};
}

void RunOneFrame(uint32_t ms) { RunSimFrame(ms); }

}  // namespace

// Takes one step of the world: the limit first, then the clock, then the game's frame, then the
// host's say. An inactive game still uses up clock time and counts toward the limit.
void RunSimFrame(uint32_t ms) {
  // Counted before the comparison, so a limit of 3 lets three frames run and the fourth throws
  // before the clock moves.
  if (gFrameLimit != 0 && ++gFramesRun > gFrameLimit)
    throw ScriptError{"more than " + std::to_string(gFrameLimit) + " frames in this run"};
  platform::AdvanceScriptClock(ms);
  if (gApp.appActive) RunFrame();  // otherwise the clock goes on, no frame runs
  // The host is asked after the frame has run, so what it sees includes that frame. False ends the
  // script without an error.
  if (gHost && gHost->afterFrame && !gHost->afterFrame(ms)) throw ScriptStop{};
}

namespace {

// Runs frames of 20 ms until the chosen counter of gFrame has gone up by count. The target is
// relative: with the counter at 10, a count of 3 runs until it is at least 13, and a count of 0
// runs no frame.
void RunUntil(uint64_t FrameClock::*counter, long long count) {
  const uint64_t target = gFrame.*counter + static_cast<uint64_t>(count);
  for (int frames = 0; gFrame.*counter < target; ++frames) {
    // A counter may stand still, for instance while the game is inactive and no frame runs, so the
    // wait has to be bounded.
    if (frames >= kMaxScriptCount) throw ScriptError{"100000 frames passed without reaching the count"};
    RunOneFrame(20);
  }
}

// Enters the menu at each call; the flag only records that it has happened. The menu command calls
// this regardless, while start first looks at the flag.
void EnterMenuOnce() {
  EnterMenu();
  gMenuEntered = true;
}

// Shared by map and board: the host takes over the bytes as what level n is to be. A host without
// this hook refuses both commands, and the command's name is passed just for that message.
void OverrideLevel(const std::string& command, int n, std::vector<uint8_t> bytes) {
  if (!gHost || !gHost->overrideLevel) throw ScriptError{"'" + command + "' has no place in a replay"};
  gHost->overrideLevel(n, std::move(bytes));
}

int B(bool b) { return b ? 1 : 0; }

// After TooLong the rest of the line is still in the stream, so the reader cannot simply go on;
// the callers treat it as an error that ends the run.
enum class LineRead { Line, End, TooLong };

// One line without its end; a line longer than the script language allows
// is not read to its end.
LineRead ReadLine(std::istream& in, std::string* line) {
  line->clear();
  std::streambuf* buf = in.rdbuf();
  for (;;) {
    // Reads from the buffer directly, one character at a time, so an overlong line is noticed
    // without being stored whole. A stream without a buffer counts as ended.
    const int c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
    // A last line without a newline is still handed out; the call after it reports the end.
    if (c == std::char_traits<char>::eof()) return line->empty() ? LineRead::End : LineRead::Line;
    if (c == '\n') return LineRead::Line;
    // Tested after the newline, so a line of exactly kMaxScriptLine characters passes and one more
    // character is too many.
    if (line->size() == kMaxScriptLine) return LineRead::TooLong;
    *line += static_cast<char>(c);
  }
}

// The bytes of a level file named by a script, with the checks `board` and
// the level loader make: a file of another size, without the magic or with a
// cell code the board does not know is refused, never half played.
std::vector<uint8_t> ReadLevelFile(const std::string& path, const std::string& name) {
  std::string bytes, why;
  // path is what gets opened, name is what the script wrote; messages quote the latter.
  if (!ReadRegularFile(path, kLevelFileSize, &bytes, &why)) throw ScriptError{"cannot read " + name + ": " + why};
  const uint8_t* image = reinterpret_cast<const uint8_t*>(bytes.data());
  const std::string problem = LevelImageProblem(image, bytes.size());
  if (!problem.empty()) throw ScriptError{name + ": " + problem};
  return std::vector<uint8_t>(image, image + bytes.size());
}

// Counts of frames, ticks, steps and moves: bounded, so that no line runs for ever.
long long Count(const std::vector<std::string>& w, size_t i) { return Number(w, i, 0, kMaxScriptCount, "count"); }

}  // namespace

// Finds the first word the same way as RunLines splits a line: "  frame 16 # x" gives "frame" and
// "menu#x" gives "menu". A blank line or a comment gives an empty string.
std::string CommandOf(const std::string& line) {
  const size_t begin = line.find_first_not_of(" \t\r");
  if (begin == std::string::npos || line[begin] == '#') return "";
  const size_t end = line.find_first_of(" \t\r#", begin);
  return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Just compares names. RunLines does not ask it; it hands the words it does not know to
// RunSolverCommand.
bool IsSolverCommand(const std::string& command) {
  static const char* const kSolver[] = {"begin", "go", "bomb", "face", "drive", "wait", "expect", "view", "status"};
  for (const char* c : kSolver)
    if (command == c) return true;
  return false;
}

// A list of what is allowed: a new command is refused in recordings until its name is added here.
// RunLines asks it when the rules say recordingOnly.
bool IsRecordingCommand(const std::string& command) {
  // Set-up, the start, input and frames: nothing that reads or writes files
  // (map, screenshot, levels), no board of its own (a pack's level it was
  // played on comes as its bytes), no solver command.
  static const char* const kRecorded[] = {"seed", "speed",   "resolution", "reached", "menu",    "start", "carry",
                                          "key",  "release", "tap",        "repeat",  "pointer", "click", "activate",
                                          "pad",  "bind",    "frame",      "tick",    "step",    "show",  "pack"};
  for (const char* c : kRecorded)
    if (command == c) return true;
  return false;
}

namespace {

// Prints 26 rows of 26 numbers separated by blanks, y downwards and x across, the layout in which
// a numeric board block is read.
void ShowBoard(std::ostream& out) {
  for (int y = 0; y < 26; ++y) {
    std::string row;
    for (int x = 0; x < 26; ++x) {
      if (x) row += ' ';
      row += std::to_string(gBoard.GetCell(x, y));
    }
    out << row << '\n';
  }
}

void ShowTank(std::ostream& out) {
  char buf[256];
  const Tank& t = gTank;
  std::snprintf(buf, sizeof buf, "tank alive=%d x=%d y=%d ox=%d oy=%d dir=%d moving=%d fuel=%d bombs=%d\n", B(t.alive),
                t.cellX, t.cellY, t.offsetX, t.offsetY, t.direction, B(t.moving), t.fuel, t.bombs);
  out << buf;
}

// The same text that the recorder puts, behind a #, at the end of a recording, so the two can be
// compared as strings.
void ShowGame(std::ostream& out) {
  char buf[256];
  FormatGameLine(buf, sizeof buf);
  out << buf << '\n';
}

void ShowFrame(std::ostream& out) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "frame ms=%d pixels=%d progress=%d done=%d\n", gFrame.measuredMs, gFrame.stepPixels,
                gFrame.stepProgress, B(gFrame.stepDone));
  out << buf;
}

// For each pool a heading comes first, then a line for each slot in use. The number after the name
// is the slot, so gaps in the numbering are normal.
void ShowPools(std::ostream& out) {
  char buf[256];
  // Generic so that it serves both mutant pools whatever their types; a pool needs count,
  // kCapacity and mutants.
  auto mutants = [&](const char* name, const auto& pool) {
    out << name << " count=" << pool.count << '\n';
    // Goes through the whole capacity rather than up to count, because the slots in use need not
    // be the first ones.
    for (int i = 0; i < pool.kCapacity; ++i) {
      const auto& m = pool.mutants[i];
      if (!m.inUse) continue;
      std::snprintf(buf, sizeof buf, "%s %d x=%d y=%d ox=%d oy=%d dir=%d moving=%d\n", name, i, m.cellX, m.cellY,
                    m.offsetX, m.offsetY, m.direction, B(m.moving));
      out << buf;
    }
  };
  mutants("yellow", gYellowMutants);
  mutants("purple", gPurpleMutants);
  out << "stones\n";
  for (int i = 0; i < FallingStonePool::kCapacity; ++i) {
    const FallingStone& s = gStones.stones[i];
    if (!s.inUse) continue;
    std::snprintf(buf, sizeof buf, "stone %d x=%d y=%d ox=%d oy=%d dir=%d look=%d\n", i, s.cellX, s.cellY, s.offsetX,
                  s.offsetY, s.direction, s.look);
    out << buf;
  }
  out << "bombs\n";
  for (int i = 0; i < FallingBombPool::kCapacity; ++i) {
    const FallingBomb& b = gBombs.bombs[i];
    if (!b.inUse) continue;
    std::snprintf(buf, sizeof buf, "bomb %d x=%d y=%d ox=%d oy=%d dir=%d\n", i, b.cellX, b.cellY, b.offsetX, b.offsetY,
                  b.direction);
    out << buf;
  }
  out << "explosions\n";
  for (int i = 0; i < ExplosionPool::kCapacity; ++i) {
    const Explosion& e = gExplosions.explosions[i];
    if (!e.inUse) continue;
    std::snprintf(buf, sizeof buf, "explosion %d x=%d y=%d phase=%d fresh=%d\n", i, e.cellX, e.cellY, e.phase,
                  B(e.fresh));
    out << buf;
  }
  const MushroomColony& c = gMushrooms;
  std::snprintf(buf, sizeof buf, "mushrooms count=%d interval=%d since=%d clock=%d\n", c.count, c.interval,
                c.sinceGrowth, c.clock);
  out << buf;
  for (int i = 0; i < MushroomColony::kCapacity; ++i) {
    const Mushroom& m = c.mushrooms[i];
    if (!m.inUse) continue;
    std::snprintf(buf, sizeof buf, "mushroom %d x=%d y=%d stamp=%d look=%d\n", i, m.x, m.y, m.stamp, m.look);
    out << buf;
  }
}

}  // namespace

// The full state in the formats of the show commands, in a fixed order. Sounds are left out, and
// the stream is not flushed here.
void PrintWorld(std::ostream& out) {
  ShowBoard(out);
  ShowTank(out);
  ShowPools(out);
  ShowGame(out);
  ShowFrame(out);
}

// Takes a name or a number: "BOMB" and "4" both give 4, since a name's place in the table is its
// control's number. Changing the table's order would therefore change what scripts press. The
// recorder writes numbers. Returns -1 for what it does not know.
int ControlOf(const std::string& name) {
  static const char* const kNames[kControlCount] = {"LEFT",         "UP",    "RIGHT", "DOWN",       "BOMB",    "TURN",
                                                    "SELFDESTRUCT", "PAUSE", "MENU",  "VOLUMEDOWN", "VOLUMEUP"};
  for (int i = 0; i < kControlCount; ++i)
    if (name == kNames[i]) return i;
  long long v = 0;
  if (ParseInt(name, &v) && v >= 0 && v < kControlCount) return static_cast<int>(v);
  return -1;
}

// Turns a key's name into its code, or -1. Names are in capitals. A single letter or digit means
// the key with that character, so "5" is the digit key with code 0x35, not code 5; a code given as
// a number needs the 0x form.
int KeyCodeOf(const std::string& name) {
  static const struct {
    const char* name;
    int code;
  } kNamed[] = {{"LEFT", VkLeft},   {"UP", VkUp},         {"RIGHT", VkRight},   {"DOWN", VkDown},
                {"SPACE", VkSpace}, {"CTRL", VkControl},  {"SHIFT", VkShift},   {"INSERT", VkInsert},
                {"CLEAR", VkClear}, {"RETURN", VkReturn}, {"ESCAPE", VkEscape}, {"PAUSE", VkPause},
                {"F9", VkF9},       {"F12", VkF12}};
  for (const auto& k : kNamed)
    if (name == k.name) return k.code;
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return name[0];
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return name[0];
  // rfind from position 0 tests for the prefix. NUMPAD7 gives VkNumpad0 + 7.
  if (name.size() == 7 && name.rfind("NUMPAD", 0) == 0 && name[6] >= '0' && name[6] <= '9')
    return VkNumpad0 + (name[6] - '0');
  long long v = 0;
  // The form the recorder writes for key events and bindings. The upper bound matters, as bind
  // uses the code as an index into the binding table.
  if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X') && ParseInt(name, &v) && v >= 0 &&
      v <= 0xFF)
    return static_cast<int>(v);
  return -1;
}

// DrawFromTheStart falls back on this when the host has no reset. RunScript does not, so under
// such a host a script starts from the world as it stands. The settings are assigned after
// ResetWorld so that they have the last word.
void ResetScriptWorld() {
  DropLevelPack();
  ResetWorld();
  ResetSolver();
  // A freshly started game before its main menu: sound allowed and switched
  // on, settings at their defaults, the window shown and active.
  gSound.enabled = true;
  gSound.soundOn = true;
  ApplyDefaultSettings();
  gApp.appActive = 1;
  // Makes the next start enter the menu again, as in a fresh game.
  gMenuEntered = false;
}

namespace {

// The script's lines as they are read. A run draws nothing until a
// screenshot asks for a picture; the lines kept so far are then played again
// from the start, drawing, so the picture is the one every frame led to.
struct ScriptSource {
  std::istream& in;
  // Also null when the host draws every frame, since then there is nothing to go back for.
  std::vector<std::string>* kept;  // null while playing them again
  // The lines inside board and pack blocks come through here as well, so the kept text is
  // complete. An overlong line is not kept; it ends the run anyway.
  LineRead Next(std::string& line) {
    const LineRead r = ReadLine(in, &line);
    if (r == LineRead::Line && kept) kept->push_back(line);
    return r;
  }
};

// Declared ahead because RunLines and DrawFromTheStart call each other.
int RunLines(ScriptSource& script, std::ostream& out, std::ostream& err, const std::string& scriptDir,
             const ScriptRules& rules);

// Everything before the screenshot line, again from a fresh world, drawing
// every frame; what it prints goes nowhere.
void DrawFromTheStart(const std::vector<std::string>& kept, const std::string& scriptDir, const ScriptRules& rules) {
  std::string text;
  // The last kept line is the screenshot command being carried out, so it is left out: of three
  // kept lines, two are played.
  for (size_t i = 0; i + 1 < kept.size(); ++i) text += kept[i] + '\n';
  std::istringstream in(text);
  // A stream without a buffer drops what is written to it, so the show lines are not printed
  // twice.
  std::ostream nowhere(nullptr);
  std::ostringstream err;
  if (gHost && gHost->reset)
    gHost->reset();
  else
    ResetScriptWorld();
  // Set after the reset, so that the reset has no chance to switch drawing off again. It stays on
  // afterwards, and later screenshots need no second pass.
  gDisplay.composing = true;
  ScriptSource again{in, nullptr};
  // Those frames were counted once already.
  const uint64_t limit = gFrameLimit;
  // Zero switches the counting off, which leaves gFramesRun where the first pass had brought it.
  // RunLines catches both ScriptError and ScriptStop, so after either the limit is put back.
  gFrameLimit = 0;
  const int status = RunLines(again, nowhere, err, scriptDir, rules);
  gFrameLimit = limit;
  // The inner message is dropped; the error is reported against the screenshot line instead.
  if (status != 0) throw ScriptError{"cannot play the script again to draw it"};
}

}  // namespace

int RunScript(std::istream& script, std::ostream& out, std::ostream& err, const std::string& scriptDir,
              const ScriptRules& rules, const ScriptHost& host) {
  // Sets up the globals that RunSimFrame and the commands read, runs the lines, then puts them
  // back. Because of these globals, one script runs at a time. The result is 0 when the script ran
  // through or the host stopped it, and 2 after a bad line.
  gHost = &host;
  if (host.reset) host.reset();
  gDisplay.composing = host.drawsEveryFrame;  // else: until a screenshot needs a picture
  // Zero means no limit.
  gFrameLimit = rules.maxFrames;
  gFramesRun = 0;
  std::vector<std::string> kept;
  ScriptSource source{script, host.drawsEveryFrame ? nullptr : &kept};
  const int status = RunLines(source, out, err, scriptDir, rules);
  // Drawing is on again for whatever runs next, and the pointer to the caller's host is dropped.
  gDisplay.composing = true;
  gFrameLimit = 0;
  gHost = nullptr;
  return status;
}

namespace {

// Carries out the commands as they are read, so the lines before a bad one have already changed
// the world and printed their output. A command that fails throws, and the two handlers at the end
// turn that into the status.
int RunLines(ScriptSource& script, std::ostream& out, std::ostream& err, const std::string& scriptDir,
             const ScriptRules& rules) {
  std::string line;
  // Counts from 1 and includes the lines inside blocks, so messages point at the right place in
  // the script.
  int lineNo = 0;
  // Splits at blanks, tabs and carriage returns, so files with Windows line ends work too. A #
  // ends the line even in the middle of a word: "frame 16 60 # x" gives three words, none of them
  // empty.
  auto words = [](const std::string& text) {
    std::vector<std::string> w;
    std::string cur;
    for (char c : text) {
      if (c == '#') break;
      if (c == ' ' || c == '\t' || c == '\r') {
        if (!cur.empty()) w.push_back(cur), cur.clear();
      } else {
        cur += c;
      }
    }
    if (!cur.empty()) w.push_back(cur);
    return w;
  };
  // The next line of a block that runs to a line `end` (a board, a carried
  // level); one begun on line `opened` and cut short is blamed on that line.
  auto blockLine = [&](int opened, const char* block) {
    // Overwrites line, which does no harm to the command being run: its words are copies.
    const LineRead r = script.Next(line);
    if (r == LineRead::End) {
      // Otherwise the error would name the last line of the script instead of the one that opened
      // the block.
      lineNo = opened;
      throw ScriptError{std::string(block) + " without end"};
    }
    ++lineNo;
    if (r == LineRead::TooLong) throw ScriptError{"longer than " + std::to_string(kMaxScriptLine) + " characters"};
  };
  try {
    for (LineRead r; (r = script.Next(line)) != LineRead::End;) {
      ++lineNo;
      if (r == LineRead::TooLong) throw ScriptError{"longer than " + std::to_string(kMaxScriptLine) + " characters"};
      const std::vector<std::string> w = words(line);
      if (w.empty()) continue;
      const std::string& cmd = w[0];
      // The rules are checked before the command has done anything.
      if (rules.recordingOnly && !IsRecordingCommand(cmd))
        throw ScriptError{"'" + cmd + "' has no place in a recording"};
      if (!rules.filesAllowed && (cmd == "map" || cmd == "screenshot"))
        throw ScriptError{"'" + cmd + "' may not name a file here"};
      if (cmd == "seed") {
        SeedRandom(static_cast<uint32_t>(Number(w, 1, 0, 0xFFFFFFFFll, "seed")));
        NoMore(w, 2);
      } else if (cmd == "speed") {
        gMenu.speedPercent = static_cast<int32_t>(Number(w, 1, 60, 130, "speed"));
        NoMore(w, 2);
        gMenu.ApplySpeed();
      } else if (cmd == "resolution") {
        // Just stored here; start switches to it when it differs from the menu's resolution.
        gMenu.gameResolution = static_cast<int32_t>(Number(w, 1, 0, 2, "resolution"));
        NoMore(w, 2);
      } else if (cmd == "reached") {
        gGame.levelReached = static_cast<int32_t>(Number(w, 1, 0, 30, "level"));
        NoMore(w, 2);
      } else if (cmd == "levels") {
        // A pack of players' levels for the rest of the run, as `--levels DIR` gives the game.
        if (w.size() < 2) throw ScriptError{"missing folder"};
        NoMore(w, 2);
        std::string dir = w[1];
        // A relative name counts from the script's folder, not from where the program was started:
        // in /s, "levels mine" uses /s/mine. Words are not empty, so dir[0] is there to look at.
        if (dir[0] != '/' && !scriptDir.empty()) dir = scriptDir + "/" + dir;
        std::string error;
        if (!UseLevelPack(dir, &error)) throw ScriptError{error};
      } else if (cmd == "pack") {
        // "pack N SIZE", hex lines, "end": level N of a pack is exactly those
        // source bytes, so a recording carries the level it was played on.
        const int n = static_cast<int>(Number(w, 1, 1, 30, "level"));
        // The size is stated up front so that too many bytes are refused before they are stored
        // and too few are noticed at the end.
        const size_t size = static_cast<size_t>(Number(w, 2, 1, 64 * 1024, "size"));
        NoMore(w, 3);
        std::string bytes;
        const int packLine = lineNo;
        // The characters have been checked by then: '7' gives 7 and 'b' gives 11. Digits come
        // before small letters in ASCII, so one comparison tells them apart.
        auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        for (;;) {
          blockLine(packLine, "pack");
          const std::vector<std::string> hex = words(line);
          if (hex.empty()) continue;
          if (hex.size() == 1 && hex[0] == "end") break;
          for (const std::string& h : hex) {
            // A word has to hold whole bytes, so an odd length is refused, and so are capital
            // letters. How the bytes are spread over words and lines does not matter.
            if (h.size() % 2 || h.find_first_not_of("0123456789abcdef") != std::string::npos)
              throw ScriptError{"pack bytes are pairs of hex digits (0-9, a-f)"};
            if (bytes.size() + h.size() / 2 > size) throw ScriptError{"more pack bytes than " + std::to_string(size)};
            // "4f" becomes 4 * 16 + 15 = 79.
            for (size_t i = 0; i < h.size(); i += 2) bytes += static_cast<char>(nibble(h[i]) << 4 | nibble(h[i + 1]));
          }
        }
        if (bytes.size() != size)
          throw ScriptError{"pack holds " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(size)};
        std::string error;
        if (!UseLevelSource(n, bytes, &error)) throw ScriptError{"the pack's level: " + error};
      } else if (cmd == "map") {
        const int n = static_cast<int>(Number(w, 1, 1, 30, "level"));
        if (w.size() < 3) throw ScriptError{"missing file"};
        NoMore(w, 3);
        std::string path = w[2];
        if (path[0] != '/' && !scriptDir.empty()) path = scriptDir + "/" + path;
        OverrideLevel(cmd, n, ReadLevelFile(path, w[2]));
      } else if (cmd == "board") {
        const int n = static_cast<int>(Number(w, 1, 1, 30, "level"));
        // "board N symbols": rows of the level sources' symbols, so a board reads as a picture.
        const bool symbols = w.size() > 2 && w[2] == "symbols";
        // With a third word other than symbols the limit is 2, so that word is reported as
        // unexpected.
        NoMore(w, symbols ? 3 : 2);
        CellCode rows[26][26] = {};
        int row = 0;
        const int boardLine = lineNo;
        for (;;) {
          blockLine(boardLine, "board");
          if (symbols) {
            // '#' is the hard wall here, not a comment: only blank lines and ';' lines are skipped.
            std::string text = line;
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
            // Indentation and trailing blanks are taken off before the length is checked, so a
            // board may be indented in the script. The word end is recognised in the same trimmed
            // form.
            size_t start = text.find_first_not_of(" \t");
            if (start == std::string::npos || text[start] == ';') continue;
            text = text.substr(start);
            if (text == "end") break;
            // Tested before the row is stored, which keeps the writes inside the array.
            if (row >= 26) throw ScriptError{"more than 26 board rows"};
            if (text.size() != 26)
              throw ScriptError{"board row has " + std::to_string(text.size()) + " symbols, not 26"};
            for (int x = 0; x < 26; ++x) {
              const int32_t c = CellCodeOf(text[x]);
              if (c < 0) throw ScriptError{std::string("unknown cell symbol '") + text[x] + "'"};
              rows[row][x] = static_cast<CellCode>(c);
            }
            ++row;
            continue;
          }
          // In the numeric form # starts a comment as elsewhere, so a row may carry a remark.
          const std::vector<std::string> cells = words(line);
          if (cells.empty()) continue;
          if (cells.size() == 1 && cells[0] == "end") break;
          if (row >= 26) throw ScriptError{"more than 26 board rows"};
          if (cells.size() != 26) throw ScriptError{"board row has " + std::to_string(cells.size()) + " cells, not 26"};
          for (int x = 0; x < 26; ++x) {
            const long long c = Number(cells, x, 0, 18, "cell code");
            if (c == 14) throw ScriptError{"cell code 14 is not used"};
            rows[row][x] = static_cast<CellCode>(c);
          }
          ++row;
        }
        if (row != 26) throw ScriptError{"board has " + std::to_string(row) + " rows, not 26"};
        // Packed into the form of a level file, so the host gets the same kind of bytes from board
        // as from map.
        std::vector<uint8_t> bytes(kLevelFileSize);
        EncodeLevel(1000, rows, bytes.data());
        OverrideLevel(cmd, n, std::move(bytes));
      } else if (cmd == "start") {
        const int n = static_cast<int>(Number(w, 1, 1, 30, "level"));
        NoMore(w, 2);
        // A script may leave out menu; start then enters it by itself, since the game begins from
        // there.
        if (!gMenuEntered) EnterMenuOnce();
        gMenu.startLevel = n;
        gApp.inGame = true;
        // Done before StartGame, and skipped when the menu's resolution is already the one wanted.
        if (gMenu.gameResolution != gMenu.menuResolution) SetResolution(gMenu.gameResolution);
        gGame.StartGame(n);
      } else if (cmd == "menu") {
        NoMore(w, 1);
        EnterMenuOnce();
      } else if (cmd == "key" || cmd == "release" || cmd == "tap" || cmd == "repeat") {
        if (w.size() < 2) throw ScriptError{"missing key name"};
        NoMore(w, 2);
        const int code = KeyCodeOf(w[1]);
        if (code < 0) throw ScriptError{"unknown key '" + w[1] + "'"};
        // A held key's repeat is a KeyDown marked as such, with no KeyUp after it.
        if (cmd == "repeat") {
          MainWindowProc(Message{MessageKind::KeyDown, code, true});
          continue;
        }
        // The two tests together cover the three commands: key sends the press, release the
        // letting go, and tap both in that order.
        if (cmd != "release") MainWindowProc(Message{MessageKind::KeyDown, code});
        if (cmd != "key") MainWindowProc(Message{MessageKind::KeyUp, code});
      } else if (cmd == "bind") {
        // A key bound otherwise than by default, as a player's settings may have it.
        if (w.size() < 2) throw ScriptError{"missing key name"};
        // The code is used as an index below, so an unknown key has to be refused before the
        // write.
        const int code = KeyCodeOf(w[1]);
        if (code < 0) throw ScriptError{"unknown key '" + w[1] + "'"};
        const int action = static_cast<int>(Number(w, 2, 0, kKeyActionCount - 1, "action"));
        NoMore(w, 3);
        gKeyBindings.actionOf[code] = static_cast<KeyAction>(action);
      } else if (cmd == "pad") {
        // A gamepad's control going down or up: `pad down BOMB`, `pad up 4`.
        if (w.size() < 3 || (w[1] != "down" && w[1] != "up")) throw ScriptError{"pad down|up CONTROL"};
        NoMore(w, 3);
        // Accepts the numbers that the recorder writes as well as names.
        const int control = ControlOf(w[2]);
        if (control < 0) throw ScriptError{"unknown control '" + w[2] + "'"};
        MainWindowProc(Message{w[1] == "down" ? MessageKind::ControlDown : MessageKind::ControlUp, control});
      } else if (cmd == "carry") {
        if (!gApp.inGame) throw ScriptError{"carry before start"};
        // Starts from the state as it is, so fields that are not named keep their values. The
        // world is changed once, after the last field has been read; a bad field leaves it as it
        // was.
        AttemptState state = CaptureAttemptState();
        std::string reason;
        for (size_t i = 1; i < w.size(); ++i)
          if (!ParseAttemptField(w[i], &state, &reason)) throw ScriptError{reason};
        ApplyAttemptState(state);
      } else if (cmd == "pointer") {
        const int32_t x = static_cast<int32_t>(Number(w, 1, -100000, 100000, "x"));
        const int32_t y = static_cast<int32_t>(Number(w, 2, -100000, 100000, "y"));
        NoMore(w, 3);
        platform::SetScriptPointer(x, y);
      } else if (cmd == "click") {
        NoMore(w, 1);
        // The message carries no position, so a script sets the pointer first.
        MainWindowProc(Message{MessageKind::LeftButtonDown, 0});
      } else if (cmd == "activate") {
        const int a = static_cast<int>(Number(w, 1, 0, 1, "flag"));
        NoMore(w, 2);
        MainWindowProc(Message{MessageKind::Activate, a});
      } else if (cmd == "frame") {
        // The range covers 32 unsigned bits, as the recorder writes frame lengths. "frame 16 60"
        // runs sixty frames of 16 ms, and a count of 0 runs none.
        const long long ms = Number(w, 1, 0, 0xFFFFFFFFll, "milliseconds");
        const long long count = w.size() > 2 ? Count(w, 2) : 1;
        NoMore(w, 3);
        for (long long i = 0; i < count; ++i) RunOneFrame(static_cast<uint32_t>(ms));
      } else if (cmd == "tick" || cmd == "step") {
        const long long count = w.size() > 1 ? Count(w, 1) : 1;
        NoMore(w, 2);
        // tick waits for decisionTicks and step for stepsCompleted; how many frames that takes
        // depends on the game.
        RunUntil(cmd == "tick" ? &FrameClock::decisionTicks : &FrameClock::stepsCompleted, count);
      } else if (cmd == "screenshot") {
        if (w.size() < 2) throw ScriptError{"missing file"};
        NoMore(w, 2);
        std::string path = w[1];
        if (path[0] != '/' && !scriptDir.empty()) path = scriptDir + "/" + path;  // as for `map`
        // The screen mode is first set when the menu is first entered.
        if (!gDisplay.composing && script.kept) DrawFromTheStart(*script.kept, scriptDir, rules);
        if (!gMenuEntered || !gDisplay.frontPage) throw ScriptError{"nothing on the screen yet"};
        std::string why;
        if (!SaveScreenshot(path, &why)) throw ScriptError{"cannot write " + w[1] + (why.empty() ? "" : ": " + why)};
      } else if (cmd == "show") {
        if (w.size() < 2) throw ScriptError{"missing what to show"};
        const std::string& what = w[1];
        if (what == "board") {
          NoMore(w, 2);
          ShowBoard(out);
        } else if (what == "cell") {
          const int x = static_cast<int>(Number(w, 2, 0, 25, "x"));
          const int y = static_cast<int>(Number(w, 3, 0, 25, "y"));
          NoMore(w, 4);
          out << "cell " << x << ' ' << y << ' ' << int(gBoard.GetCell(x, y)) << '\n';
        } else if (what == "tank") {
          NoMore(w, 2);
          ShowTank(out);
        } else if (what == "game") {
          NoMore(w, 2);
          ShowGame(out);
        } else if (what == "frame") {
          NoMore(w, 2);
          ShowFrame(out);
        } else if (what == "pools") {
          NoMore(w, 2);
          ShowPools(out);
        } else if (what == "sounds") {
          NoMore(w, 2);
          // A host that keeps no sounds prints nothing, and that is not an error.
          if (gHost && gHost->showSounds) gHost->showSounds(out);
        } else {
          throw ScriptError{"cannot show '" + what + "'"};
        }
        // Lets a program that reads the output through a pipe have the answer before the next
        // command runs.
        out.flush();
      } else {
        std::string reason;
        // Negative means that the solver refused the command and gave a reason, zero that it does
        // not know it either; otherwise the line is done.
        const int handled = RunSolverCommand(w, out, &reason);
        if (handled < 0) throw ScriptError{reason};
        if (handled == 0) throw ScriptError{"unknown command '" + cmd + "'"};
      }
    }
  } catch (const ScriptStop&) {
    out.flush();
    return 0;  // the host ended it: what ran stands
  } catch (const ScriptError& e) {
    // What the earlier lines printed goes out before the error message.
    out.flush();
    // The reason may quote the script: its bytes must not drive the terminal.
    err << "line " << lineNo << ": " << EscapeControlBytes(e.reason) << '\n';
    return 2;
  }
  return 0;
}

}  // namespace
