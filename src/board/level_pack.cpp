/*
 * Turns a folder of numbered level sources, or one source text, into the pack the game plays from,
 * held in a single file-wide object. Each source passes a size limit, the parser and the problem
 * check, and only when the whole set is good is it encoded and put in place, so a refusal leaves
 * the previous pack as it was. The accessors then serve images, digests and skins by level number,
 * counted from 1. An empty pack means the game's own levels play.
 */
#include "board/level_pack.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/level_digest.h"
#include "board/level_format.h"
#include "platform/file_io.h"

namespace {

// The three vectors run in step: level n sits at index n - 1 in each, so one range check against
// images covers them all.
struct Pack {
  std::string name;
  std::vector<std::vector<uint8_t>> images;  // level file images, level 1 first
  std::vector<int32_t> skins;
  std::vector<std::string> digests;  // of each level's source bytes
};
Pack gPack;

constexpr size_t kMaxSourceBytes = 64 * 1024;

std::string FileName(int32_t n) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.txt", static_cast<int>(n));
  return name;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// 1: read; 0: no such file; -1: there but not readable as a level source.
int ReadSource(const std::string& path, std::string* text, std::string* why) {
  struct stat st;
  // Only ENOENT counts as absent, which ends the pack; another stat failure is left to the read
  // below instead of passing for the end.
  if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return 0;
  if (ReadRegularFile(path, kMaxSourceBytes, text, why)) return 1;
  *why = "not a level source (" + *why + ")";
  return -1;
}

// The pack's levels and, beside them, the source bytes each was read from.
bool ReadPack(const std::string& dir, std::vector<LevelText>* levels, std::vector<std::string>* texts,
              std::string* error) {
  levels->clear();
  texts->clear();
  if (!IsFolder(dir)) {
    *error = dir + ": not a folder of levels";
    return false;
  }
  // Collected in locals and moved out at the end, so a bad fifth file leaves the caller's vectors
  // empty, not holding four levels.
  std::vector<LevelText> read;
  std::vector<std::string> sources;
  // Runs to 31, one past the limit, so that a level31.txt after thirty good levels is refused
  // instead of ignored.
  for (int32_t n = 1; n <= kMaxPackLevels + 1; ++n) {
    const std::string path = dir + "/" + FileName(n);
    std::string text, why;
    const int got = ReadSource(path, &text, &why);
    if (got < 0) {
      *error = path + ": " + why;
      return false;
    }
    if (got == 0) break;
    if (n > kMaxPackLevels) {
      *error = path + ": a pack holds at most 30 levels";
      return false;
    }
    LevelText level;
    if (!ParseLevelText(text, &level, &why)) {
      *error = path + ": " + why;
      return false;
    }
    const std::vector<LevelProblem> problems = FindLevelProblems(level, false);
    if (!problems.empty()) {
      *error = path + ": " + problems.front().text;
      return false;
    }
    read.push_back(level);
    sources.push_back(std::move(text));
  }
  if (read.empty()) {
    *error = dir + ": no " + FileName(1) + " (a pack is level01.txt, level02.txt, ...)";
    return false;
  }
  // A file past a gap would silently never be played.
  for (int32_t n = static_cast<int32_t>(read.size()) + 2; n <= kMaxPackLevels; ++n) {
    // With 3 levels read, level04.txt is the missing one, so the search begins at level05.txt, the
    // count plus 2.
    const std::string path = dir + "/" + FileName(n);
    struct stat st;
    // lstat does not follow links, so even a dangling link past the gap is found, which stat would
    // report as absent.
    if (::lstat(path.c_str(), &st) == 0) {
      *error = path + ": " + FileName(static_cast<int32_t>(read.size()) + 1) + " is missing before it";
      return false;
    }
  }
  *levels = std::move(read);
  *texts = std::move(sources);
  return true;
}

void Install(const std::string& name, const std::vector<LevelText>& levels, const std::vector<std::string>& texts) {
  Pack pack;
  pack.name = name;
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelText& level = levels[i];
    std::vector<uint8_t> image(kLevelFileSize);
    // The parser admits only 0..65535, so the narrowing loses nothing.
    EncodeLevel(static_cast<uint16_t>(level.timeValue), level.rows, image.data());
    pack.images.push_back(std::move(image));
    // The number in a source may be zero or negative and % keeps the sign, hence the second step:
    // 7 gives 1, while 0 gives -1 and then 4.
    pack.skins.push_back(((level.number - 1) % 5 + 5) % 5);
    char digest[kLevelDigestSize];
    LevelDigest(texts[i].data(), texts[i].size(), digest);
    pack.digests.push_back(digest);
  }
  // Image and digest pointers handed out earlier end here, since the old vectors are freed.
  gPack = std::move(pack);
}

}  // namespace

bool ReadLevelPack(const std::string& dir, std::vector<LevelText>* levels, std::string* error) {
  std::vector<std::string> texts;
  return ReadPack(dir, levels, &texts, error);
}

bool UseLevelPack(const std::string& dir, std::string* error) {
  std::vector<LevelText> levels;
  std::vector<std::string> texts;
  if (!ReadPack(dir, &levels, &texts, error)) return false;
  std::string name = dir;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  // "packs/ice//" becomes "ice"; without a slash npos + 1 wraps to 0 and the whole name is kept.
  Install(name.substr(name.find_last_of('/') + 1), levels, texts);
  return true;
}

bool UseLevelSource(int32_t level, const std::string& text, std::string* error) {
  if (level < 1 || level > kMaxPackLevels) {
    *error = "no level " + std::to_string(level) + " in a pack";
    return false;
  }
  if (text.size() > kMaxSourceBytes) {
    *error = "larger than " + std::to_string(kMaxSourceBytes) + " bytes";
    return false;
  }
  LevelText parsed;
  std::string why;
  if (!ParseLevelText(text, &parsed, &why)) {
    *error = why;
    return false;
  }
  const std::vector<LevelProblem> problems = FindLevelProblems(parsed, false);
  if (!problems.empty()) {
    *error = problems.front().text;
    return false;
  }
  // For level 4 this installs four copies, so that index 3 exists and the count, and with it
  // LastLevel, is 4.
  Install("", std::vector<LevelText>(static_cast<size_t>(level), parsed),
          std::vector<std::string>(static_cast<size_t>(level), text));
  return true;
}

void DropLevelPack() { gPack = Pack{}; }

int32_t PackLevelCount() { return static_cast<int32_t>(gPack.images.size()); }

const std::string& PackName() { return gPack.name; }

// The bytes stay owned by the pack: out is valid until the next install or drop, and untouched on
// false.
bool PackLevelImage(int32_t n, platform::Bytes* out) {
  if (n < 1 || n > PackLevelCount()) return false;
  const std::vector<uint8_t>& image = gPack.images[static_cast<size_t>(n - 1)];
  out->data = image.data();
  out->size = image.size();
  return true;
}

const char* PackLevelDigest(int32_t n) {
  return n >= 1 && n <= PackLevelCount() ? gPack.digests[static_cast<size_t>(n - 1)].c_str() : "";
}

int32_t PackLevelSkin(int32_t n) {
  return n >= 1 && n <= PackLevelCount() ? gPack.skins[static_cast<size_t>(n - 1)] : (n - 1) % 5;
}

int32_t LastLevel() { return PackLevelCount() > 0 ? PackLevelCount() : 30; }

std::string PackFolderFor(const std::string& nameOrDir) {
  if (nameOrDir.find('/') != std::string::npos || IsFolder(nameOrDir)) return nameOrDir;
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
  if (data && *data == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  return base + "/gravelorn/levels/" + nameOrDir;
}
