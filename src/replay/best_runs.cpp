/*
 * Holds one best run a level for the levels in play, and rewrites the whole table file whenever a
 * better one is offered. LoadBestRuns comes first: it sets the paths and the key that the other
 * functions rely on, then sorts the lines read into own slots and other packs' lines. OfferBestRun
 * changes the slot in memory, writes the file from memory and puts the slot back if that fails.
 * Lookups compare a slot's digest with the level in play at each call.
 */
#include "replay/best_runs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/level_pack.h"
#include "platform/file_io.h"
#include "replay/line_writer.h"
#include "ui/main_menu.h"

namespace {

constexpr size_t kPathMax = 4096;
constexpr size_t kTableMax = 256 * 1024;
constexpr size_t kLineMax = 400;
constexpr const char* kSuffix = ".gravelorn-replay";

struct Table {
  char path[kPathMax] = {};
  char temp[kPathMax] = {};
  char folder[kPathMax] = {};   // the data folder the table is in
  char replays[kPathMax] = {};  // where the recordings are
  std::string key;              // "*", or "=" and the pack's name
  // Indexed by level number, so slot 0 stays empty.
  BestRun runs[kMaxPackLevels + 1];
  // Lines of the other packs, kept as read; their recordings are kept too.
  std::vector<std::string> others;
  std::vector<std::string> otherFiles;
  // Once set, every further offer is refused until the next load clears it.
  bool writeFailed = false;
};
Table gTable;

// A pack's name as one word: bytes other than letters, digits, . _ - as %XX.
std::string KeyFor(const std::string& packName, bool pack) {
  if (!pack) return "*";
  // The leading "=" keeps a pack apart from "*", even one with an empty name. Escaping leaves no
  // space to split the table line: "My Pack" becomes "=My%20Pack".
  std::string key = "=";
  for (unsigned char c : packName) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
        c == '-') {
      key += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      key += hex;
    }
  }
  return key;
}

bool RecordingName(const std::string& name) {
  const size_t suffix = std::strlen(kSuffix);
  // The name must fit BestRun's file with its terminator, so 63 characters at most, and hold
  // something before the suffix. With no slash and no leading dot allowed, it cannot point outside
  // the replays folder.
  if (name.size() <= suffix || name.size() >= sizeof BestRun{}.file || name[0] == '.') return false;
  if (name.compare(name.size() - suffix, suffix, kSuffix) != 0) return false;
  for (unsigned char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-'))
      return false;
  return true;
}

bool Whole(const std::string& word, long long lo, long long hi, long long* value) {
  // Ten digits are enough for the largest bound, 4294967295, and too few to overflow strtoll.
  if (word.empty() || word.size() > 10 || word.find_first_not_of("0123456789") != std::string::npos) return false;
  *value = std::strtoll(word.c_str(), nullptr, 10);
  return *value >= lo && *value <= hi;
}

// "KEY LEVEL TICKS LEFT TAKEN FILE DIGEST"; false for anything else.
bool ParseLine(const std::string& line, std::string* key, BestRun* run) {
  std::vector<std::string> w;
  for (size_t i = 0; i < line.size();) {
    const size_t begin = line.find_first_not_of(' ', i);
    if (begin == std::string::npos) break;
    // The last word has no space after it; npos is then clamped to the line's end.
    const size_t end = std::min(line.find(' ', begin), line.size());
    w.push_back(line.substr(begin, end - begin));
    i = end;
  }
  long long level = 0, ticks = 0, left = 0, taken = 0;
  // The count is tested first, so the indexing after it is valid. Nothing is stored in key or run
  // until every word has passed.
  if (w.size() != 7 || (w[0] != "*" && w[0][0] != '=') || !Whole(w[1], 1, kMaxPackLevels, &level) ||
      !Whole(w[2], 1, 0xFFFFFFFFll, &ticks) || !Whole(w[3], 0, 9999999, &left) || !Whole(w[4], 0, 9999999, &taken) ||
      !RecordingName(w[5]) || (w[6] != "-" && !IsLevelDigest(w[6].c_str())))
    return false;
  *key = w[0];
  run->level = static_cast<int32_t>(level);
  run->ticks = static_cast<uint32_t>(ticks);
  run->left = static_cast<int32_t>(left);
  run->taken = static_cast<int32_t>(taken);
  std::snprintf(run->file, sizeof run->file, "%s", w[5].c_str());
  std::snprintf(run->digest, sizeof run->digest, "%s", w[6].c_str());
  return true;
}

// The digest the level in play has now: a run of other bytes is no longer its best.
const char* DigestInPlay(int32_t level) { return PackLevelCount() > 0 ? PackLevelDigest(level) : "-"; }

// An empty slot (level 0) and a level past the last are ruled out before the digest is asked for.
bool Current(const BestRun& run) {
  return run.level > 0 && run.level <= LastLevel() && std::strcmp(run.digest, DigestInPlay(run.level)) == 0;
}

// The menu shows the time taken of the chosen start level's best.
void ShowInMenu() {
  for (int32_t n = 0; n <= kMaxPackLevels; ++n) {
    const BestRun& run = gTable.runs[n];
    gMenu.hasBest[n] = n > 0 && Current(run);
    gMenu.bestTime[n] = gMenu.hasBest[n] ? run.taken : 0;
  }
}

void FillTable(LineWriter& w, const void*) {
  const Table& t = gTable;
  w.Line("# Gravelorn best runs: pack level ticks time-left time-taken recording level-digest");
  w.Line("# pack: * the game's own levels, =NAME a pack of levels; times in tenths of a second");
  // Passed through "%s" because a kept line can hold percent signs from an escaped pack name,
  // which must not act as a format.
  for (const std::string& line : t.others) w.Line("%s", line.c_str());
  for (int32_t n = 1; n <= kMaxPackLevels; ++n) {
    const BestRun& r = t.runs[n];
    if (r.level) w.Line("%s %d %u %d %d %s %s", t.key.c_str(), r.level, r.ticks, r.left, r.taken, r.file, r.digest);
  }
}

// A path too long for the buffer is no path: nothing is read or written there.
void PathIn(char* out, const char* folder, const char* name) {
  const int n = std::snprintf(out, kPathMax, "%s/%s", folder, name);
  if (n < 0 || static_cast<size_t>(n) >= kPathMax) out[0] = '\0';
}

}  // namespace

bool IsBetterRun(uint32_t ticks, int32_t left, const BestRun& best) {
  if (best.level == 0) return true;
  // 500 ticks with 30 left beats 501 ticks with 90 left; at 500 ticks each, 31 left beats 30.
  return ticks < best.ticks || (ticks == best.ticks && left > best.left);
}

void LoadBestRuns(const char* dataFolder) {
  Table& t = gTable;
  for (BestRun& r : t.runs) r = BestRun{};
  t.others.clear();
  t.otherFiles.clear();
  t.writeFailed = false;
  std::snprintf(t.folder, sizeof t.folder, "%s", dataFolder);
  PathIn(t.path, dataFolder, "best-runs");
  PathIn(t.temp, dataFolder, ".best-runs.tmp");
  PathIn(t.replays, dataFolder, "replays");
  // An empty path marks the table as unusable, so loading and offering need only this one test.
  if (!t.temp[0] || !t.replays[0]) t.path[0] = '\0';
  t.key = KeyFor(PackName(), PackLevelCount() > 0);
  // Clears the menu's earlier bests now, since the early returns below never reach the second
  // call.
  ShowInMenu();
  std::string text, why;
  if (!t.path[0]) return;
  if (!ReadRegularFile(t.path, kTableMax, &text, &why)) {
    struct stat st;
    // A table that does not exist yet is no error; the message is only for one that is there but
    // unreadable.
    if (::lstat(t.path, &st) == 0)
      std::fprintf(stderr, "gravelorn: best runs: %s: %s; they start again\n", t.path, why.c_str());
    return;
  }
  int damaged = 0, lineNo = 0, firstDamaged = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    std::string key;
    BestRun run;
    // A damaged line is not kept in memory, so the next successful write drops it from the file.
    if (line.size() > kLineMax || !ParseLine(line, &key, &run)) {
      if (!damaged++) firstDamaged = lineNo;
      continue;
    }
    if (key != t.key) {
      t.others.push_back(line);
      t.otherFiles.push_back(run.file);
      continue;
    }
    char recording[kPathMax];
    PathIn(recording, t.replays, run.file);
    struct stat st;
    // A recording path too long for the buffer comes back empty, fails here and counts as gone.
    if (::stat(recording, &st) != 0 || !S_ISREG(st.st_mode)) {
      std::fprintf(stderr, "gravelorn: best runs: the recording of level %d is gone (%s); the level has no best run\n",
                   run.level, recording);
      continue;
    }
    BestRun& slot = t.runs[run.level];
    // Two lines for one level: the better one stands.
    if (slot.level == 0 || IsBetterRun(run.ticks, run.left, slot)) slot = run;
  }
  if (damaged)
    std::fprintf(stderr, "gravelorn: best runs: %d damaged line%s in %s (the first is line %d) left out\n", damaged,
                 damaged == 1 ? "" : "s", t.path, firstDamaged);
  ShowInMenu();
}

const BestRun* BestRunOf(int32_t level) {
  if (level < 1 || level > kMaxPackLevels) return nullptr;
  const BestRun& run = gTable.runs[level];
  return Current(run) ? &run : nullptr;
}

bool OfferBestRun(const BestRun& run, char (&released)[sizeof BestRun::file]) {
  // Emptied before anything else, so each early return leaves no name behind.
  released[0] = '\0';
  Table& t = gTable;
  if (!t.path[0] || run.level < 1 || run.level > kMaxPackLevels || t.writeFailed) return false;
  BestRun& slot = t.runs[run.level];
  // A run of other bytes than the level has now is no rival.
  const bool rival = Current(slot);
  if (rival && !IsBetterRun(run.ticks, run.left, slot)) return false;
  const BestRun old = slot;
  // FillTable writes from gTable, so the run has to be in its slot before the write; the copy in
  // old undoes it on failure.
  slot = run;
  if (const int error = WriteWholeFile(t.folder, t.temp, t.path, FillTable, nullptr)) {
    slot = old;
    t.writeFailed = true;  // said once; the recordings go on
    std::fprintf(stderr, "gravelorn: best runs are not kept: cannot write %s: %s\n", t.path, std::strerror(error));
    return false;
  }
  // With the same file name, removing the old recording would delete the new one.
  if (old.level && std::strcmp(old.file, run.file) != 0) {
    if (rival) {
      char gone[kPathMax];
      PathIn(gone, t.replays, old.file);
      ::unlink(gone);
    } else {
      std::memcpy(released, old.file, sizeof released);
    }
  }
  ShowInMenu();
  return true;
}

bool IsBestRunFile(const char* name) {
  // Only the level is tested, not the digest: a run won on other bytes of its level keeps its
  // recording until a new best takes the slot.
  for (const BestRun& r : gTable.runs)
    if (r.level && std::strcmp(r.file, name) == 0) return true;
  for (const std::string& f : gTable.otherFiles)
    if (f == name) return true;
  return false;
}

void PrintBestRuns(std::FILE* out, const char* replayFolder) {
  for (int32_t n = 1; n <= LastLevel(); ++n) {
    const BestRun* r = BestRunOf(n);
    if (!r) continue;
    // Times are tenths of a second: 1234 prints as 123.4.
    std::fprintf(out, "level %02d: %u ticks, %d.%d s taken, %d.%d s left, %s/%s\n", n, r->ticks, r->taken / 10,
                 r->taken % 10, r->left / 10, r->left % 10, replayFolder, r->file);
  }
}
