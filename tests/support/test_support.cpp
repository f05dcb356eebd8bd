/*
 * Sets up game worlds for tests, writes and runs simulator scripts, and takes their printed text
 * apart. A typical script test builds a board with Level or Begin, runs it through RunSim or Play,
 * and picks values out of the output with helpers such as Only, Field and Records. Other helpers
 * work directly on the game's globals, so tests that use them share state and should start from
 * FreshWorld or FreshGame. The rest deals with files, time limits, child programs and recorded
 * input.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include "app/globals.h"
#include "platform/headless/headless.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "replay/recorder.h"

namespace {
// A board of `fill` inside the border, with the cells on it (later ones win).
void FramedRows(int fill, const std::vector<Cell>& cells, int grid[26][26]) {
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x) grid[y][x] = OnBorder(x, y) ? CellHardWall : fill;
  for (const Cell& c : cells) grid[c.y][c.x] = c.code;
}

// Writes a "board" line, 26 rows of 26 numbers separated by spaces, and a closing "end".
std::string ScriptOf(int level, const int grid[26][26]) {
  std::string s = "board " + std::to_string(level) + "\n";
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 26; ++x) s += (x ? " " : "") + std::to_string(grid[y][x]);
    s += "\n";
  }
  return s + "end\n";
}
}  // namespace

// The reset comes first and the size and cells are laid over it; the other order would leave the
// board to whatever the reset does.
void FreshWorld(CellCode fill) {
  ResetSimWorld();
  gBoard.width = Board::kSize;
  gBoard.height = Board::kSize;
  for (int x = 0; x < Board::kSize; ++x)
    for (int y = 0; y < Board::kSize; ++y) gBoard.SetCell(x, y, OnBorder(x, y) ? CellCode{CellHardWall} : fill);
  // Drops requests left from an earlier test or made during setup, so a test that takes sounds
  // next sees just its own.
  headless::DiscardSoundRequests();
}

void FreshGame(CellCode fill) {
  FreshWorld(fill);
  gApp.inGame = true;
  gGame.lives = 5;
}

// Changes the live board, in list order, so a later cell at the same place wins. BoardScript is
// the counterpart for scripts.
void Put(std::initializer_list<Cell> cells) {
  for (const Cell& c : cells) gBoard.SetCell(c.x, c.y, static_cast<CellCode>(c.code));
}

// The result points into the global table and is good only as long as that slot keeps its
// explosion. Null means there is no live explosion on the cell.
const Explosion* LiveExplosionAt(int x, int y) {
  for (const Explosion& e : gExplosions.explosions)
    if (e.inUse && e.cellX == x && e.cellY == y) return &e;
  return nullptr;
}

int LiveExplosions() {
  int n = 0;
  for (const Explosion& e : gExplosions.explosions) n += e.inUse;
  return n;
}

std::string BoardScript(int level, int fill, const std::vector<Cell>& cells) {
  int grid[26][26];
  FramedRows(fill, cells, grid);
  return ScriptOf(level, grid);
}

SimResult RunSim(const std::string& script, const ScriptRules& rules) {
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = RunSimScript(in, out, err, ".", rules);
  return SimResult{status, out.str(), err.str()};
}

// The sounds of the opening frames are asked for before the mark, so they land in the part of the
// output that Play cuts off. `startKey` is a script line without its line end, which is added
// here.
std::string Begin(int level, int fill, const std::vector<Cell>& cells, const std::string& startKey) {
  return BoardScript(level, fill, cells) + "start " + std::to_string(level) + "\nframe 20 26\nshow sounds\n" + kMark +
         startKey + "\nframe 20\n";
}

std::string Play(const std::string& script) {
  SimResult r = RunSim(script);
  EXPECT_EQ(r.status, 0) << r.err;
  const size_t at = r.out.find(kMarkLine);
  EXPECT_NE(at, std::string::npos) << "no mark in:\n" << r.out;
  // Adding the mark's length to npos would wrap round to a small number and cut the text at a
  // meaningless place, so the whole output is returned after the failure is recorded.
  if (at == std::string::npos) return r.out;
  return r.out.substr(at + std::strlen(kMarkLine));
}

// Adds the standard tank unless the caller placed one. The caller's cells go in last, so they win
// over the tank and the spare cells where they overlap.
std::string Level(const std::vector<Cell>& cells, bool spare, int fill) {
  bool hasTank = false;
  for (const Cell& c : cells) hasTank |= c.code == CellTank;
  std::vector<Cell> all;
  if (!hasTank) all.push_back(kTank);
  if (spare) all.insert(all.end(), {kSpare, kSpareWallA, kSpareWallB});
  all.insert(all.end(), cells.begin(), cells.end());
  return BoardScript(2, fill, all);
}

// Looks at no more than 256 requests in one call. The static buffer is shared between calls, so
// this is not for use from several threads.
int MenuClicks() {
  static headless::SoundRequest requests[256];
  const size_t n = headless::TakeSoundRequests(requests, 256);
  int clicks = 0;
  for (size_t i = 0; i < n; ++i) clicks += requests[i].event == SoundMenuClick ? 1 : 0;
  return clicks;
}

// Looks the map up by its resource name; level 7 is "IDR_MAP7".
bool HasLevel(int level) {
  const std::string name = "IDR_MAP" + std::to_string(level);
  platform::Bytes bytes;
  return platform::FindResource("MAP", name.c_str(), &bytes);
}

// Returns an empty string if `check` stayed content after every frame, otherwise its first
// complaint with level, frame and tick. Input and frame lengths all come from draws on one seeded
// generator, so adding, removing or reordering a draw changes the whole run for a given seed.
std::string PlayRandomKeys(int level, uint32_t seed, uint64_t ticks, std::string (*check)()) {
  Keys keys{seed};
  // Left, right and down stand here twice and so come up more often. The 9 and the 6 passed to
  // Next must match the lengths of this table and of kFrameMs.
  static const int32_t kPlayKeys[] = {VkLeft, VkUp, VkRight, VkDown, VkSpace, VkShift, VkLeft, VkDown, VkRight};
  EnterMenu();
  gApp.inGame = true;
  gGame.StartGame(level);
  const uint64_t target = gFrame.decisionTicks + ticks;
  static const uint32_t kFrameMs[] = {5, 16, 20, 20, 33, 95};
  for (uint64_t frame = 0; gFrame.decisionTicks < target; ++frame) {
    // Gives up after 200 frames for each tick asked for, so a world that stands still fails the
    // test instead of hanging it.
    if (frame > ticks * 200) return "the world stopped making decision ticks";
    // Rolls 0 to 24 press a key, 25 to 54 release one, and most others do nothing. The rolls 98
    // and 99 draw a second time, which makes the pause key and 'T' rare. Presses and releases are
    // drawn independently, so keys may be held, repeated or released without having been down.
    const uint32_t roll = keys.Next(100);
    if (roll < 25) {
      MainWindowProc(Message{MessageKind::KeyDown, kPlayKeys[keys.Next(9)]});
    } else if (roll < 55) {
      MainWindowProc(Message{MessageKind::KeyUp, kPlayKeys[keys.Next(9)]});
    } else if (roll == 99 && keys.Next(20) == 0) {
      MainWindowProc(Message{MessageKind::KeyDown, 'T'});
      MainWindowProc(Message{MessageKind::KeyUp, 'T'});
    } else if (roll == 98 && keys.Next(10) == 0) {
      MainWindowProc(Message{MessageKind::KeyDown, VkPause});
    }
    // A won level runs on until its banner has been up for more than two seconds, so the check
    // also covers the time after a win.
    if (!gApp.inGame || (gGame.levelWon && gBanner.shownMs > 2000)) {
      gApp.inGame = true;  // game over or won: play the same level again
      gGame.StartGame(level);
    }
    // The clock moves before the frame time is measured, and the world runs after that; measured
    // first, the frame would miss this step.
    headless::AdvanceTick(kFrameMs[keys.Next(6)]);
    MeasureFrameTime();
    RunWorld();
    headless::DiscardSoundRequests();
    const std::string broken = check();
    if (!broken.empty())
      return "level " + std::to_string(level) + " frame " + std::to_string(frame) + " tick " +
             std::to_string(gFrame.decisionTicks) + ": " + broken;
  }
  return "";
}

std::string Sound(SoundEvent event, int x, int y) {
  return SoundPrefix(event) + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The trailing space keeps event 1 from matching lines of event 12 when this is used as a prefix.
std::string SoundPrefix(SoundEvent event) { return "sound " + std::to_string(static_cast<int>(event)) + " "; }

// Writes requests in the same form as Sound, so a test can compare the result with joined Sound
// calls. One call takes at most 4096.
std::string TakeSounds() {
  static headless::SoundRequest requests[4096];
  const size_t n = headless::TakeSoundRequests(requests, 4096);
  std::string got;
  for (size_t i = 0; i < n; ++i) got += Sound(static_cast<SoundEvent>(requests[i].event), requests[i].x, requests[i].y);
  return got;
}

// Keeps the four stone and blast events, in their order, and writes them anew through Sound. Lines
// that are not "sound" and three numbers are skipped.
std::string HazardSounds(const std::string& text) {
  std::string out;
  for (const std::string& line : Lines(text)) {
    std::istringstream words(line);
    std::string k;
    int e, x, y;
    if (!(words >> k >> e >> x >> y) || k != "sound") continue;
    if (e == SoundStoneOnTank || e == SoundStoneOnSoft || e == SoundStoneOnHard || e == SoundBlast)
      out += Sound(static_cast<SoundEvent>(e), x, y);
  }
  return out;
}

// Line ends are removed, and a final one does not produce an extra empty line: "a\nb\n" gives two
// lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string AfterMark(const std::string& out) {
  const size_t at = out.find(kMarkLine);
  EXPECT_NE(at, std::string::npos) << "no mark in:\n" << out;
  return at == std::string::npos ? out : out.substr(at + std::strlen(kMarkLine));
}

// There is always at least one part, the text before the first mark, so n marks give n + 1 parts,
// some perhaps empty. Only a whole line counts as a mark.
std::vector<std::string> Sections(const std::string& out) {
  std::vector<std::string> parts(1);
  for (const std::string& line : Lines(out)) {
    if (line + "\n" == kMarkLine)
      parts.emplace_back();
    else
      parts.back() += line + "\n";
  }
  return parts;
}

std::string Only(const std::string& out, const std::string& prefix) {
  std::string got;
  // rfind with position 0 can match only at the start, which makes it a starts-with test. The
  // prefix need not end at a word: "cell 1" also takes "cell 12 ...", so add a space where that
  // matters.
  for (const std::string& line : Lines(out))
    if (line.rfind(prefix, 0) == 0) got += line + "\n";
  return got;
}

std::vector<std::string> LinesOf(const std::string& out, const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& line : Lines(out))
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

int Field(const std::string& line, const std::string& key) {
  // The space in front and the "=" behind make the key match as a whole, so "x" does not find
  // "ox=0". A key at the very start of the line is not found.
  const std::string tag = " " + key + "=";
  const size_t at = line.find(tag);
  // -99999 stands for "no such key"; the overload below relies on it to pass over lines without
  // the key.
  if (at == std::string::npos) return -99999;
  return std::stoi(line.substr(at + tag.size()));
}

int Field(const std::string& text, const std::string& prefix, const std::string& key) {
  int value = -99999;
  for (const std::string& line : Lines(text)) {
    if (line.rfind(prefix + " ", 0) != 0) continue;
    const int v = Field(line, key);
    // Later lines overwrite earlier ones, so the result is the last value printed.
    if (v != -99999) value = v;
  }
  return value;
}

// The first matching line decides, unlike Field, which takes the last. The closing space keeps
// cell 1 2 from matching cell 1 25; -1 means the cell was not printed.
int CellIn(const std::string& text, int x, int y) {
  const std::string prefix = "cell " + std::to_string(x) + " " + std::to_string(y) + " ";
  for (const std::string& line : Lines(text))
    if (line.rfind(prefix, 0) == 0) return std::stoi(line.substr(prefix.size()));
  return -1;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // Moves on by one character, so overlapping matches count: "aa" is found twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string Join(const std::vector<std::string>& list) {
  std::string s;
  for (const std::string& item : list) s += (s.empty() ? "" : ", ") + item;
  return "[" + s + "]";
}

// A line "yellow 0 x=3 y=4" becomes index 0 with x and y in its map. Words without "=" are passed
// over, but a value that does not start with a number makes stoi throw.
std::vector<Rec> Records(const std::string& text, const std::string& kind) {
  std::vector<Rec> out;
  for (const std::string& line : Lines(text)) {
    std::istringstream words(line);
    std::string k, word;
    words >> k;
    if (k != kind) continue;
    Rec r;
    if (!(words >> r.index)) continue;  // a header line such as "yellow count=1"
    while (words >> word) {
      const size_t eq = word.find('=');
      if (eq != std::string::npos) r.f[word.substr(0, eq)] = std::stoi(word.substr(eq + 1));
    }
    out.push_back(r);
  }
  return out;
}

// Gives the first record at that place, or a default Rec if there is none, so the caller has to
// tell the two apart.
Rec RecordAt(const std::string& text, const std::string& kind, int x, int y) {
  for (const Rec& r : Records(text, kind))
    if (r["x"] == x && r["y"] == y) return r;
  return Rec{};
}

std::string ShowCell(int x, int y) { return "show cell " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

std::string CellLine(int x, int y, int code) {
  return "cell " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(code) + "\n";
}

// Writes ox and oy as 0, so it can equal only the line of a tank whose ox and oy are both zero.
// MutantLine does the same.
std::string TankLine(int alive, int x, int y, int dir, int moving, int fuel, int bombs) {
  return "tank alive=" + std::to_string(alive) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
         " ox=0 oy=0 dir=" + std::to_string(dir) + " moving=" + std::to_string(moving) +
         " fuel=" + std::to_string(fuel) + " bombs=" + std::to_string(bombs) + "\n";
}

std::string MutantLine(const char* species, int index, int x, int y, int dir, int moving) {
  return std::string(species) + " " + std::to_string(index) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
         " ox=0 oy=0 dir=" + std::to_string(dir) + " moving=" + std::to_string(moving) + "\n";
}

TempFolder::TempFolder() {
  // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
  // literal.
  char t[] = "/tmp/gravelorn-test-XXXXXX";
  if (mkdtemp(t)) path_ = t;
  EXPECT_FALSE(path_.empty()) << "no temporary folder";
}

TempFolder::~TempFolder() {
  // The path is empty when the folder could not be made, and then there is nothing to remove.
  if (!path_.empty()) std::filesystem::remove_all(path_);
}

void WriteTestFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
  // Closing first flushes the buffer, so a write that fails only then, as on a full disk, still
  // shows in the check below.
  f.close();
  EXPECT_TRUE(f) << "cannot write " << path;
}

std::string ReadTestFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // The marker text tells a file that cannot be opened from an empty one.
  if (!f) return "<unreadable>";
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderNames(const std::string& path) {
  std::vector<std::string> names;
  // With an error code a missing folder gives an empty list instead of an exception. The names are
  // sorted because directory order is unspecified.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(path, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// On a timeout the detached thread keeps running, so `work` must not refer to locals of the
// caller. The promise is shared for the same reason: it has to outlive this call.
bool FinishesWithin(int seconds, std::function<void()> work) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread([done, work = std::move(work)] {
    work();
    done->set_value();
  }).detach();
  return finished.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready;
}

// argv must hold at least the program, given as a path, because execv does not search PATH. The
// result's code is the exit status, 128 plus the signal number (143 after SIGTERM), or -1 if the
// program ran out of time or fork failed.
SimResult RunProgram(const std::vector<std::string>& argv, int seconds, const Environment& env, int termAfterMs) {
  TempFolder dir;
  const std::string out = dir / "out", err = dir / "err";
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child leaves through _exit so that it does not run the test program's exit handlers or
    // flush its copied buffers. 126 means the redirection failed, 127 further down that the
    // program could not be started.
    if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  pid_t done = 0;
  // Polls about every 10 ms, so `seconds` * 100 rounds make up the limit. SIGTERM goes out in
  // round termAfterMs / 10: 250 ms means round 25.
  for (int waited = 0; pid > 0 && done == 0 && waited < seconds * 100; ++waited) {
    if (termAfterMs > 0 && waited == termAfterMs / 10) kill(pid, SIGTERM);
    done = waitpid(pid, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  int code = -1;
  if (pid > 0 && done == 0) {
    kill(pid, SIGKILL);
    // Waits for the killed child so that no zombie is left; the code stays -1.
    waitpid(pid, &status, 0);
  } else if (done == pid) {
    code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // The output is read while `dir` still exists; its destructor deletes both files on return.
  return SimResult{code, ReadTestFile(out), ReadTestFile(err)};
}

// The 'p' has walls on three sides, and its fourth neighbour is 'X' or another wall. That one cell
// is the whole difference between the two variants.
std::string SelfWinningLevel(int number, bool winsItself) {
  std::vector<std::string> rows(26, std::string(26, '.'));
  for (int i = 0; i < 26; ++i) rows[0][i] = rows[25][i] = rows[i][0] = rows[i][25] = '#';
  rows[2][2] = 'T';
  rows[20][20] = winsItself ? 'X' : '#';
  rows[20][21] = 'p';
  rows[19][21] = rows[21][21] = rows[20][22] = '#';
  std::string text = "level " + std::to_string(number) + "\ntime 900\n";
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// The window procedure handles the message before it is recorded, and both get the same one.
void RecordedMessage(MessageKind kind, int32_t code, bool repeat) {
  const Message m{kind, code, repeat};
  MainWindowProc(m);
  RecordMessage(m);
}

// The clock moves first, then the frame that fits the current state runs, and only then is it
// recorded. RecordFrame thus comes after any RecordedMessage calls made for this frame.
void RecordedFrame(uint32_t ms) {
  headless::AdvanceTick(ms);
  if (gApp.inGame)
    GameFrame();
  else
    MenuFrame();
  RecordFrame();
  headless::DiscardSoundRequests();
}
