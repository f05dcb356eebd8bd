/*
 * Turns an attempt at a level into a text script that can be replayed. StartRecorder prepares the
 * folder and must run first; after that RecordMessage and RecordFrame append events to the buffer
 * in gRec, the one state these functions share. When Outcome names an end, or the count of level
 * starts moves, FinishAttempt has the buffer written out and enters the file in the ring of kept
 * recordings. A new attempt begins in RecordFrame, after the old one is finished. A folder or
 * write failure turns recording off for the run.
 */
#include "replay/recorder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/key_bindings.h"
#include "board/level_pack.h"
#include "platform/controls.h"
#include "platform/platform.h"
#include "replay/attempt_state.h"
#include "replay/best_runs.h"
#include "replay/game_line.h"
#include "replay/line_writer.h"

namespace {

// The kind decides which fields of Event count: Frame uses a for the milliseconds and count for
// the repeats, Pointer uses a and b, Click uses none, and the others use code.
enum class EventKind : uint8_t { Frame, Key, Repeat, Release, Click, Activate, Pointer, PadDown, PadUp };

struct Event {
  EventKind kind;
  uint8_t code;
  uint16_t count;  // frames of this length in a row
  int32_t a, b;
};

constexpr size_t kPathMax = 4096;
// Includes the terminator, so a name has at most 63 characters; NumberOf turns longer ones away.
constexpr size_t kNameMax = 64;
constexpr const char* kSuffix = ".gravelorn-replay";

struct Recorder {
  bool enabled = false;  // the folder can be used
  bool recording = false;
  char folder[kPathMax] = {};
  // The value of gGame.levelStarts at the last look; a difference means that a level has been
  // started since.
  uint32_t seenStarts = 0;
  uint32_t nextNumber = 1;
  uint32_t written = 0;
  char lastPath[kPathMax] = {};
  char levelPack[kPathMax] = {};  // absolute, or empty

  // How the attempt began.
  int32_t level = 0, speed = 0, resolution = 0, reached = 0;
  uint32_t seed = 0;
  uint64_t ticksAtStart = 0;
  char digest[kLevelDigestSize] = {};  // of a pack level's source; "-" for the game's own
  AttemptState carry;
  // Clock reading at the last recorded frame; the next frame's length is the difference from it.
  uint32_t lastTick = 0;
  int32_t pointerX = 0, pointerY = 0;
  KeyBindings bindings = {};  // as the attempt began
  KeyBindings defaults = {};  // what a fresh harness has

  size_t count = 0;
  // An event takes 12 bytes, so the buffer is about 6 MB. It lives in the global gRec and would be
  // too large for a usual stack.
  Event events[kRecordedEventsMax];

  // The recordings in the folder, oldest first, as a ring.
  char kept[kRecordingsKept][kNameMax] = {};
  int keptHead = 0, keptCount = 0;
};

Recorder gRec;
// FinishAttempt copies sizeof run.file bytes out of a name of kNameMax bytes, so the two sizes
// have to agree.
static_assert(sizeof BestRun{}.file == kNameMax, "a best run names its recording as the folder does");

// Said once: recording is off for the rest of the run.
void StopRecording(const char* what, const char* path, int error) {
  // Printed before the folder is cleared, because some callers pass gRec.folder itself as the
  // path.
  std::fprintf(stderr, "gravelorn: recording stopped: %s %s: %s\n", what, path, std::strerror(error));
  gRec.enabled = false;
  gRec.recording = false;
  gRec.folder[0] = '\0';
}

// Makes every missing folder on the way, as mkdir -p does.
bool MakeFolders(char* path) {
  // Cuts the path at each slash in turn and makes that much of it: /a/b makes /a, then /a/b.
  // Starting one past the front keeps the leading slash from being cut to an empty name.
  for (char* p = path + 1;; ++p) {
    if (*p != '/' && *p != '\0') continue;
    // The cut character is put back before a failure returns, so the caller can still print the
    // whole path.
    const char was = *p;
    *p = '\0';
    const bool ok = ::mkdir(path, 0700) == 0 || errno == EEXIST;
    *p = was;
    if (!ok) return false;
    if (was == '\0') break;
  }
  // EEXIST is also what mkdir says when a plain file has the name, so the end result has to be
  // checked as a folder.
  struct stat st;
  if (::stat(path, &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

// Reads the number back out of a name made by FinishAttempt: 000042-level07-won.gravelorn-replay
// gives 42. Zero means that the file is not a recording, so a file numbered zero is passed over
// too. Stopping at nine digits keeps the value within 32 bits.
uint32_t NumberOf(const char* name) {
  uint32_t n = 0;
  int digits = 0;
  for (; name[digits] >= '0' && name[digits] <= '9' && digits < 9; ++digits) n = n * 10 + (name[digits] - '0');
  const size_t len = std::strlen(name), suffix = std::strlen(kSuffix);
  if (digits < 6 || name[digits] != '-' || len >= kNameMax || len <= suffix ||
      std::strcmp(name + len - suffix, kSuffix) != 0)
    return 0;
  return n;
}

// The folder leaves room for every name we give (StartRecorder sees to it).
void PathIn(char* out, const char* name) {
  const size_t folder = std::strlen(gRec.folder), len = std::strlen(name);
  std::memcpy(out, gRec.folder, folder);
  out[folder] = '/';
  std::memcpy(out + folder + 1, name, len);
  out[folder + 1 + len] = '\0';
}

// A new recording joins the ring; beyond the limit the oldest file goes.
void Keep(const char* name) {
  // Room is made before the new name goes in. With the ring full and keptHead at 0, the file in
  // slot 0 is deleted, the head moves to 1 and the count drops to 99, so the new name lands in
  // slot (1 + 99) % 100 = 0, the one just freed.
  if (gRec.keptCount == kRecordingsKept) {
    char old[kPathMax];
    PathIn(old, gRec.kept[gRec.keptHead]);
    ::unlink(old);
    gRec.keptHead = (gRec.keptHead + 1) % kRecordingsKept;
    gRec.keptCount -= 1;
  }
  std::snprintf(gRec.kept[(gRec.keptHead + gRec.keptCount) % kRecordingsKept], kNameMax, "%s", name);
  gRec.keptCount += 1;
}

// Start-up only: what the folder already holds, oldest first; temporary
// files left by a crash go.
void ScanFolder() {
  DIR* dir = ::opendir(gRec.folder);
  if (!dir) return;
  // readdir gives names in no useful order, so they are collected and sorted before Keep sees
  // them; Keep takes the order of its calls as their age.
  std::vector<std::pair<uint32_t, std::string>> found;
  while (const dirent* e = ::readdir(dir)) {
    if (std::strncmp(e->d_name, ".replay-", 8) == 0) {
      char stale[kPathMax];
      PathIn(stale, e->d_name);
      ::unlink(stale);
    } else if (const uint32_t n = NumberOf(e->d_name)) {
      found.emplace_back(n, e->d_name);
    }
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end());
  // Keep applies the limit here as well, so a folder holding more than the limit is trimmed at
  // start-up. IsBestRunFile needs the best runs loaded, which StartRecorder does beforehand.
  for (const auto& f : found)
    if (!IsBestRunFile(f.second.c_str())) Keep(f.second.c_str());  // best runs stay for good
  // Best runs count here although they stay out of the ring, so their numbers are not given out
  // again. With 41 and 45 found, the next is 46.
  if (!found.empty()) gRec.nextNumber = found.back().first + 1;
}

void Add(EventKind kind, uint8_t code, int32_t a = 0, int32_t b = 0) {
  if (!gRec.recording) return;
  if (gRec.count > 0) {
    Event& last = gRec.events[gRec.count - 1];
    // Sixty frames of 16 ms in a row become one event with a count of 60. Another length or an
    // input event in between starts a new one, as does a count that has reached 65535, the most
    // its 16 bits hold.
    if (kind == EventKind::Frame && last.kind == EventKind::Frame && last.a == a && last.count < 0xFFFF) {
      last.count += 1;
      return;
    }
  }
  // With recording off, FinishAttempt writes nothing for this attempt. enabled stays set, so the
  // next level start is recorded again from an empty buffer.
  if (gRec.count == kRecordedEventsMax) {
    gRec.recording = false;
    std::fprintf(stderr, "gravelorn: this attempt is too long to record; it is not kept\n");
    return;
  }
  gRec.events[gRec.count++] = Event{kind, code, 1, a, b};
}

// Runs at the end of the frame in which the level start was noticed. It takes down the state at
// that point, and the events that follow are replayed on top of it.
void BeginAttempt() {
  Recorder& r = gRec;
  r.recording = true;
  r.count = 0;
  r.level = gGame.level;
  r.seed = gGame.startRandomState;
  r.speed = gMenu.speedPercent;
  r.resolution = gMenu.gameResolution;
  r.reached = gGame.levelReached;
  r.carry = CaptureAttemptState();
  r.ticksAtStart = gFrame.decisionTicks;
  std::snprintf(r.digest, sizeof r.digest, "%s", PackLevelCount() > 0 ? PackLevelDigest(r.level) : "-");
  r.lastTick = gFrame.lastTick;
  r.bindings = gKeyBindings;
  platform::PointerPosition(&r.pointerX, &r.pointerY);
}

// Called back by WriteWholeFile; context is the result word that FinishAttempt handed over. The
// lines come in the order the script needs them: carry is refused until start has put a game in
// progress.
void WriteEvents(LineWriter& w, const void* context) {
  const char* result = static_cast<const char*>(context);
  const Recorder& r = gRec;
  w.Line("# Gravelorn replay: level %d, %s", r.level, result);
  w.Line("# gravelorn-sim FILE replays it; gravelorn-sim --verify FILE checks that it ends as recorded.");
  // The exact level source played, for a pack's level: a win proves those bytes.
  if (IsLevelDigest(r.digest)) w.Line("# level sha256 %s", r.digest);
  w.Line("speed %d", r.speed);
  w.Line("resolution %d", r.resolution);
  w.Line("reached %d", r.reached);
  if (r.levelPack[0]) {
    // The harness reads words: a folder with a blank or a # in its name cannot be said.
    if (std::strpbrk(r.levelPack, " \t\r\n#"))
      w.Line("# played on the levels in a folder a script cannot name: %s", r.levelPack);
    else
      w.Line("levels %s", r.levelPack);
  }
  // Keys the player bound otherwise than the defaults.
  for (int code = 0; code < 256; ++code)
    if (r.bindings.actionOf[code] != r.defaults.actionOf[code])
      w.Line("bind 0x%02X %d", code, static_cast<int>(r.bindings.actionOf[code]));
  w.Line("menu");
  w.Line("seed %u", r.seed);
  w.Line("start %d", r.level);
  char carry[512];
  FormatAttemptState(r.carry, carry, sizeof carry);
  w.Line("%s", carry);
  w.Line("pointer %d %d", r.pointerX, r.pointerY);
  for (size_t i = 0; i < r.count; ++i) {
    const Event& e = r.events[i];
    switch (e.kind) {
      case EventKind::Frame:
        // Sixty frames of 16 ms are written as "frame 16 60", a single one as "frame 16". The cast
        // gives back the unsigned length that was stored in a signed field.
        if (e.count > 1)
          w.Line("frame %u %u", static_cast<uint32_t>(e.a), static_cast<unsigned>(e.count));
        else
          w.Line("frame %u", static_cast<uint32_t>(e.a));
        break;
      case EventKind::Key: w.Line("key 0x%02X", e.code); break;
      case EventKind::Repeat: w.Line("repeat 0x%02X", e.code); break;
      case EventKind::Release: w.Line("release 0x%02X", e.code); break;
      case EventKind::Click: w.Line("click"); break;
      case EventKind::Activate: w.Line("activate %d", e.code); break;
      case EventKind::Pointer: w.Line("pointer %d %d", e.a, e.b); break;
      case EventKind::PadDown: w.Line("pad down %d", e.code); break;
      case EventKind::PadUp: w.Line("pad up %d", e.code); break;
    }
  }
  // Behind a # the script reader passes over this line, so it has no effect on the replay.
  char game[256];
  FormatGameLine(game, sizeof game);
  w.Line("# %s", game);
}

// Into a temporary file, flushed, then renamed: a recording is there whole
// or not at all. A win that is its level's best is kept for good.
void FinishAttempt(const char* result) {
  Recorder& r = gRec;
  if (!r.recording) return;
  // Cleared first, so a second call for the same attempt does nothing, as when Close is followed
  // by Destroy or StopRecorder.
  r.recording = false;
  char name[kNameMax], path[kPathMax], temp[kPathMax];
  // Number 42, level 7 and "won" give 000042-level07-won.gravelorn-replay. NumberOf relies on the
  // six digits, the dash and the suffix.
  std::snprintf(name, sizeof name, "%06u-level%02d-%s%s", r.nextNumber, r.level, result, kSuffix);
  PathIn(path, name);
  char tempName[kNameMax];
  // The .replay- prefix is what ScanFolder looks for when it clears leftovers.
  std::snprintf(tempName, sizeof tempName, ".replay-%06u.tmp", r.nextNumber);
  PathIn(temp, tempName);
  if (const int error = WriteWholeFile(r.folder, temp, path, WriteEvents, result))
    return StopRecording("cannot write", path, error);
  r.nextNumber += 1;
  r.written += 1;
  std::memcpy(r.lastPath, path, sizeof r.lastPath);
  if (std::strcmp(result, "won") == 0) {
    BestRun run;
    run.level = r.level;
    run.ticks = static_cast<uint32_t>(gFrame.decisionTicks - r.ticksAtStart);
    // A time below zero counts as none left. With a limit of 200 and 50 left, 150 were taken.
    run.left = gGame.timeLeft < 0 ? 0 : gGame.timeLeft;
    run.taken = gBoard.timeLimit - run.left < 0 ? 0 : gBoard.timeLimit - run.left;
    std::memcpy(run.file, name, sizeof run.file);
    std::memcpy(run.digest, r.digest, sizeof run.digest);
    char released[sizeof run.file];
    const bool best = OfferBestRun(run, released);
    // The released file joins as the newest in the ring, whatever its number; a later ScanFolder
    // sorts it by number again.
    if (released[0]) Keep(released);  // the best of the level's bytes before: an ordinary recording now
    if (best) return;                 // not one of the last hundred: kept for good
  }
  Keep(name);
}

// Null while the attempt goes on. The order matters: having left the game outranks a win, and a
// win outranks a dead tank. A dead tank with the time below zero is "time", otherwise "lost".
const char* Outcome() {
  if (!gApp.inGame) return "escape";
  if (gGame.levelWon) return "won";
  if (!gTank.alive) return gGame.timeLeft < 0 ? "time" : "lost";
  return nullptr;
}

}  // namespace

// n stays -1 when neither variable holds an absolute path. A path cut short by snprintf also gives
// false, as n is then at least size; a too long XDG_DATA_HOME does not fall back on HOME.
bool DataFolder(char* out, size_t size) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  int n = -1;
  if (xdg && xdg[0] == '/')  // a relative one is to be ignored
    n = std::snprintf(out, size, "%s/gravelorn", xdg);
  else if (home && home[0] == '/')
    n = std::snprintf(out, size, "%s/.local/share/gravelorn", home);
  return n > 0 && static_cast<size_t>(n) < size;
}

// Works without StartRecorder, since it finds the folder and loads the best runs itself. With no
// data folder it prints nothing.
void PrintRecords(std::FILE* out) {
  char data[kPathMax], replays[kPathMax + 16];
  if (!DataFolder(data, sizeof data)) return;
  LoadBestRuns(data);
  std::snprintf(replays, sizeof replays, "%s/replays", data);
  PrintBestRuns(out, replays);
}

void StartRecorder(const std::string& levelPack) {
  Recorder& r = gRec;
  r.levelPack[0] = '\0';
  if (!levelPack.empty()) {
    // Made absolute so that the recording does not depend on the folder the game was started from.
    // If realpath fails, the name is kept as given, and free accepts the null.
    char* full = ::realpath(levelPack.c_str(), nullptr);
    std::snprintf(r.levelPack, sizeof r.levelPack, "%s", full ? full : levelPack.c_str());
    std::free(full);
  }
  r.enabled = r.recording = false;
  // Taken from the current count, so a level started before this call is not mistaken for a new
  // attempt.
  r.seenStarts = gGame.levelStarts;
  r.nextNumber = 1;
  r.written = 0;
  r.lastPath[0] = '\0';
  r.keptHead = r.keptCount = 0;
  r.defaults = DefaultKeyBindings();
  char data[kPathMax];
  if (!DataFolder(data, sizeof data))
    return StopRecording("no folder for", "replays (neither XDG_DATA_HOME nor HOME is set)", ENOENT);
  const int n = std::snprintf(r.folder, sizeof r.folder, "%s/replays", data);
  // Leaves space for a slash and a name of up to 63 characters with its terminator: 4096 - 64 - 1
  // = 4031, so the folder may have at most 4030 characters.
  if (n < 0 || static_cast<size_t>(n) >= sizeof r.folder - kNameMax - 1)
    return StopRecording("no room for", "replays", ENAMETOOLONG);
  // Has to come before ScanFolder, which asks which files are best runs.
  LoadBestRuns(data);
  if (!MakeFolders(r.folder)) return StopRecording("cannot make", r.folder, errno);
  if (::access(r.folder, W_OK | X_OK) != 0) return StopRecording("cannot write to", r.folder, errno);
  r.enabled = true;
  ScanFolder();
}

// The message has been dispatched by now, so Outcome at the end sees what it did, and an attempt
// ended by a key press is written at once. The closing messages skip that check and write
// "closed".
void RecordMessage(const Message& m) {
  if (!gRec.recording) return;
  switch (m.kind) {
    case MessageKind::KeyDown: {
      // Codes beyond a byte name no key of ours: one without a role stands in.
      const uint8_t code = m.code >= 0 && m.code <= 0xFF ? static_cast<uint8_t>(m.code) : 0xFF;
      Add(m.repeat ? EventKind::Repeat : EventKind::Key, code);
      break;
    }
    case MessageKind::KeyUp:
      Add(EventKind::Release, m.code >= 0 && m.code <= 0xFF ? static_cast<uint8_t>(m.code) : 0xFF);
      break;
    case MessageKind::LeftButtonDown: Add(EventKind::Click, 0); break;
    // Reduced to 0 or 1, the two values the script's activate command accepts.
    case MessageKind::Activate: Add(EventKind::Activate, m.code ? 1 : 0); break;
    case MessageKind::ControlDown:
    case MessageKind::ControlUp:
      if (m.code < 0 || m.code >= kControlCount) return;  // no control of ours: nothing happened
      Add(m.kind == MessageKind::ControlDown ? EventKind::PadDown : EventKind::PadUp, static_cast<uint8_t>(m.code));
      break;
    case MessageKind::WindowMode: break;  // only the picture changes
    case MessageKind::Close:
    case MessageKind::Destroy:
    case MessageKind::Quit: FinishAttempt("closed"); return;
  }
  if (const char* outcome = Outcome()) FinishAttempt(outcome);
}

void RecordFrame() {
  Recorder& r = gRec;
  if (r.recording) {
    int32_t x = 0, y = 0;
    platform::PointerPosition(&x, &y);
    // Noted ahead of the frame, so on replay the pointer is in place when that frame runs.
    if (x != r.pointerX || y != r.pointerY) {
      Add(EventKind::Pointer, 0, x, y);
      r.pointerX = x;
      r.pointerY = y;
    }
    // A clock going from 1000 to 1016 gives a frame of 16 ms. The event is added before Outcome is
    // asked, so the frame that ended the attempt is part of the recording.
    Add(EventKind::Frame, 0, static_cast<int32_t>(gFrame.lastTick - r.lastTick));
    r.lastTick = gFrame.lastTick;
    if (const char* outcome = Outcome())
      FinishAttempt(outcome);
    else if (gGame.levelStarts != r.seenStarts)
      FinishAttempt("restarted");
  }
  // Comes after the old attempt was finished, because BeginAttempt empties the buffer. The count
  // is followed even with recording off.
  if (gGame.levelStarts != r.seenStarts) {
    r.seenStarts = gGame.levelStarts;
    if (r.enabled && gApp.inGame) BeginAttempt();
  }
}

void StopRecorder() { FinishAttempt("closed"); }

const char* ReplayFolder() { return gRec.folder; }
uint32_t RecordingsWritten() { return gRec.written; }
const char* LastRecordingPath() { return gRec.lastPath; }
