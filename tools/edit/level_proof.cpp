/*
 * Decides whether a recording proves a level winnable, finds such a recording, and writes a copy
 * that carries the level. A summary comes from the two ends of a file: the level's digest from the
 * head, the result from the last line. The finder keeps summaries by path and folder listings by
 * time stamp, so repeated searches mostly cost stat calls. Writing a proof checks the recording
 * against the level's bytes again before it puts them, in hex, ahead of the menu line.
 */
#include "level_proof.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "board/level_digest.h"
#include "platform/file_io.h"

namespace {

constexpr size_t kLargestRecording = size_t{64} << 20;
// 65,536 bytes make 131,072 hex digits and, at 32 bytes a line, 2,048 newlines: 133,120 bytes,
// which leaves 129,024 for the lines around them.
constexpr size_t kHeadBytes = 256 * 1024;  // room for a carried level of 64 KiB in hex
constexpr size_t kTailBytes = 1024;
constexpr const char* kSuffix = ".gravelorn-replay";

std::string Digest(const std::string& bytes) {
  char d[kLevelDigestSize];
  LevelDigest(bytes.data(), bytes.size(), d);
  return d;
}

// A # ends a word as a blank does, so "  pack 5 # x" gives "pack" and a comment line gives "".
std::string FirstWord(const std::string& line) {
  const size_t begin = line.find_first_not_of(" \t\r");
  if (begin == std::string::npos || line[begin] == '#') return "";
  const size_t end = line.find_first_of(" \t\r#", begin);
  return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Lower-case digits only, the form WriteProof writes; anything else is -1.
int Nibble(char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; }

// The level a `pack` block carries, from its hex lines; false when it is not whole.
bool CarriedBytes(const std::vector<std::string>& lines, size_t at, std::string* bytes) {
  bytes->clear();
  for (size_t i = at + 1; i < lines.size(); ++i) {
    std::string hex;
    for (char c : lines[i])
      if (c != ' ' && c != '\t' && c != '\r') hex += c;
    // Tested before the even-length check, which the three letters of "end" would fail.
    if (hex == "end") return true;
    if (hex.size() % 2) return false;
    for (size_t k = 0; k < hex.size(); k += 2) {
      const int hi = Nibble(hex[k]), lo = Nibble(hex[k + 1]);
      if (hi < 0 || lo < 0) return false;
      *bytes += static_cast<char>(hi << 4 | lo);
    }
  }
  // The lines ran out before "end", as when the head was cut off inside the block.
  return false;
}

// What the head of a recording says of the level: a carried level's bytes
// count over the digest line beside them.
std::string LevelOf(const std::string& head) {
  const std::vector<std::string> lines = Lines(head);
  std::string digest;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("# level sha256 ", 0) == 0) {
      std::string d = line.substr(15);
      while (!d.empty() && (d.back() == '\r' || d.back() == ' ')) d.pop_back();
      if (IsLevelDigest(d.c_str())) digest = d;
    }
    const std::string cmd = FirstWord(line);
    if (cmd == "pack") {
      std::string bytes;
      // A broken block gives "" and does not fall back on the digest line, so the recording then
      // matches no level.
      return CarriedBytes(lines, i, &bytes) ? Digest(bytes) : "";
    }
    if (cmd == "frame") break;  // the set-up is over
  }
  return digest;
}

bool ReadAt(int fd, off_t at, size_t size, std::string* out) {
  out->assign(size, '\0');
  size_t done = 0;
  while (done < size) {
    // pread may return fewer bytes than asked, so it goes on from where it stopped; 0 means the
    // file ended early.
    const ssize_t n = ::pread(fd, out->data() + done, size - done, at + static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool SummarizeRecording(const std::string& path, RecordingSummary* summary) {
  *summary = RecordingSummary{};
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe; fstat then
  // refuses it. Checking the descriptor, not the path, means the file checked is the file read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  std::string head, tail;
  // The order matters: nothing is read until type and size have passed. A 5,000-byte file gives
  // its tail from byte 3,976; one of 600 bytes is read whole both times.
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                  static_cast<size_t>(st.st_size) <= kLargestRecording &&
                  ReadAt(fd, 0, std::min(static_cast<size_t>(st.st_size), kHeadBytes), &head) &&
                  ReadAt(fd, st.st_size - static_cast<off_t>(std::min(static_cast<size_t>(st.st_size), kTailBytes)),
                         std::min(static_cast<size_t>(st.st_size), kTailBytes), &tail);
  ::close(fd);
  if (!ok) return false;
  // The game line it ended on is its last line.
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' ')) tail.pop_back();
  const size_t last = tail.rfind('\n');
  const std::string line = tail.substr(last == std::string::npos ? 0 : last + 1);
  if (line.rfind("# game ", 0) != 0) return false;
  // The added space lets won=1 match at the end of the line too, while won=10 still does not.
  summary->won = (line + " ").find(" won=1 ") != std::string::npos;
  summary->digest = LevelOf(head);
  return true;
}

std::string ProofPathFor(const std::string& levelPath) {
  const size_t slash = levelPath.find_last_of('/');
  const size_t dot = levelPath.find_last_of('.');
  // "a/level05.txt" becomes "a/level05.gravelorn-replay"; "level05.TXT" keeps its ending and gets
  // the suffix after it.
  const bool txt = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                   levelPath.compare(dot, std::string::npos, ".txt") == 0;
  return (txt ? levelPath.substr(0, dot) : levelPath) + kSuffix;
}

std::string GameReplayFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // Only absolute paths count; a relative or empty variable is passed over, and "" means neither
  // would do.
  if (data && *data == '/') return std::string(data) + "/gravelorn/replays";
  if (home && *home == '/') return std::string(home) + "/.local/share/gravelorn/replays";
  return "";
}

const RecordingSummary& ProofFinder::Summary(const std::string& path, int64_t stamp, int64_t size) {
  Seen& s = seen_[path];
  // A new entry holds -1 for both, so the first look reads the file. A failed read is remembered
  // as an empty summary and not tried again until stamp or size changes.
  if (s.stamp != stamp || s.size != size) {
    s.stamp = stamp;
    s.size = size;
    if (!SummarizeRecording(path, &s.summary)) s.summary = RecordingSummary{};
  }
  return s.summary;
}

std::string ProofFinder::Find(const std::string& digest, const std::string& besidePath) {
  // Recordings that name no level have an empty digest too, and would otherwise match.
  if (digest.empty()) return "";
  struct stat st;
  const auto stampOf = [](const struct stat& s) {
    return static_cast<int64_t>(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
  };
  // A proof file beside the level (or beside a name it was saved under before).
  const auto provenBy = [&](const std::string& path) {
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const RecordingSummary& s = Summary(path, stampOf(st), st.st_size);
    return s.won && s.digest == digest;
  };
  if (!besidePath.empty()) {
    if (std::find(besides_.begin(), besides_.end(), besidePath) == besides_.end()) {
      besides_.push_back(besidePath);
      if (besides_.size() > 16) besides_.erase(besides_.begin());  // a name typed letter by letter
    }
    if (provenBy(besidePath)) return besidePath;
  }
  for (const std::string& folder : folders_) {
    // A missing folder gets stamp -1, so when one disappears its old listing is emptied below.
    const int64_t stamp = ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? stampOf(st) : -1;
    if (folderStamps_.count(folder) == 0 || folderStamps_[folder] != stamp) {
      // The folder changed: a recording came or went.
      folderStamps_[folder] = stamp;
      std::vector<std::string>& names = listed_[folder];
      names.clear();
      if (DIR* dir = stamp >= 0 ? ::opendir(folder.c_str()) : nullptr) {
        while (const dirent* e = ::readdir(dir)) {
          const std::string name = e->d_name;
          if (name[0] != '.' && name.size() > std::strlen(kSuffix) &&
              name.compare(name.size() - std::strlen(kSuffix), std::string::npos, kSuffix) == 0)
            names.push_back(name);
        }
        ::closedir(dir);
      }
      // readdir gives no order. The search walks this list backwards, so newest first holds as far
      // as names sort by time.
      std::sort(names.begin(), names.end());
    }
    const std::vector<std::string>& names = listed_[folder];
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      const std::string path = folder + "/" + *it;
      auto known = seen_.find(path);
      // The game never writes a recording twice under one name.
      if (known == seen_.end()) {
        // The file may have gone since the folder was listed.
        if (::stat(path.c_str(), &st) != 0) continue;
        Summary(path, stampOf(st), st.st_size);
        known = seen_.find(path);
      }
      if (known->second.summary.won && known->second.summary.digest == digest) return path;
    }
  }
  // Tried last, so a recording in the folders wins over a proof beside an earlier name.
  for (const std::string& path : besides_)
    if (path != besidePath && provenBy(path)) return path;
  return "";
}

bool WriteProof(const std::string& from, const std::string& levelBytes, const std::string& to, std::string* error) {
  std::string text, why;
  if (!ReadRegularFile(from, kLargestRecording, &text, &why)) {
    *error = from + ": " + why;
    return false;
  }
  RecordingSummary summary;
  // The digest is compared with the bytes about to be carried, so a win on an earlier edit of the
  // level is refused.
  if (!SummarizeRecording(from, &summary) || !summary.won || summary.digest != Digest(levelBytes)) {
    *error = from + ": not a win of this level's bytes";
    return false;
  }
  const std::vector<std::string> lines = Lines(text);
  int32_t level = 0;
  for (const std::string& line : lines)
    if (FirstWord(line) == "start") {
      // atoi gives 0 when no number follows "start", and the range check below refuses it.
      level = std::atoi(line.c_str() + line.find("start") + 5);
      break;
    }
  if (level < 1 || level > 30) {
    *error = from + ": no level started in it";
    return false;
  }
  std::string out, carried = "# the level it was played on, carried in it\n";
  carried += "pack " + std::to_string(level) + " " + std::to_string(levelBytes.size()) + "\n";
  static const char kHex[] = "0123456789abcdef";
  for (size_t i = 0; i < levelBytes.size(); ++i) {
    // Unsigned, because a byte above 127 could be negative as a char and index outside kHex.
    const unsigned char c = static_cast<unsigned char>(levelBytes[i]);
    carried += kHex[c >> 4];
    carried += kHex[c & 15];
    // 70 bytes make lines of 32, 32 and 6; the last is closed even when short, so "end" stands
    // alone.
    if (i % 32 == 31 || i + 1 == levelBytes.size()) carried += '\n';
  }
  carried += "end\n";
  bool placed = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string cmd = FirstWord(lines[i]);
    if (cmd == "levels") continue;  // a folder on the machine it was played on
    // The inner loop stops on "end" and the outer step then passes it, so the whole old block is
    // dropped.
    if (cmd == "pack") {            // an older carried level: the new one stands instead
      while (i < lines.size() && FirstWord(lines[i]) != "end") ++i;
      continue;
    }
    // Dropped because the new block brings its own heading; otherwise each rewriting of a proof
    // would add another.
    if (lines[i] == "# the level it was played on, carried in it") continue;
    // Only the first menu line gets the block, so the level is there before the game is set up
    // from it.
    if (cmd == "menu" && !placed) {
      out += carried;
      placed = true;
    }
    out += lines[i] + "\n";
  }
  if (!placed) {
    *error = from + ": no menu line to carry the level before";
    return false;
  }
  AtomicWriteOptions options;
  options.sync = true;
  if (!WriteFileAtomically(to, out, options, &why)) {
    *error = to + ": " + why;
    return false;
  }
  return true;
}
