// gravelorn-level build SRC.txt OUT.map   the 716-byte level file of a source
// gravelorn-level check FILE|DIR...       refuses levels (or a pack of them) that break the rules
// gravelorn-level text FILE.map N         a level file back to its source form
// gravelorn-level stats [LEVEL]           what each level's solution proves (replayed)
// gravelorn-level docs                    docs/levels: the table and a picture of each level
//
// Exit status: 0 done; 1 a level breaks the rules or the output cannot be
// written (no part of it is left); 2 a wrong command line or an input that
// cannot be read (a folder, a pipe, a missing or far too large file).
#include "level_tool.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board/level_format.h"
#include "board/level_pack.h"
#include "board/level_text.h"
#include "platform/file_io.h"

namespace {

constexpr size_t kMaxSourceBytes = 1 << 20;  // a level's source is under 1 kB

enum Outcome { kDone = 0, kRefused = 1, kUnreadable = 2 };

// One line on standard error, with whatever the input held made harmless.
void Say(const std::string& path, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", EscapeControlBytes(path).c_str(), EscapeControlBytes(what).c_str());
}

bool Read(const char* path, size_t maxBytes, std::string* bytes) {
  std::string why;
  if (ReadRegularFile(path, maxBytes, bytes, &why)) return true;
  Say(path, "cannot read: " + why);
  return false;
}

Outcome Load(const char* path, LevelText* level) {
  std::string text, error;
  if (!Read(path, kMaxSourceBytes, &text)) return kUnreadable;
  if (!ParseLevelText(text, level, &error)) {
    Say(path, error);
    return kRefused;
  }
  return kDone;
}

int Build(const char* source, const char* target) {
  LevelText level;
  if (const Outcome o = Load(source, &level); o != kDone) return o;
  uint8_t image[kLevelFileSize];
  EncodeLevel(static_cast<uint16_t>(level.timeValue), level.rows, image);
  std::string why;
  if (!WriteFileAtomically(target, std::string_view(reinterpret_cast<const char*>(image), sizeof image),
                           AtomicWriteOptions{}, &why)) {
    Say(target, "cannot write: " + why);
    return kRefused;
  }
  return kDone;
}

int Check(int count, char** paths) {
  int worst = kDone, bad = 0;
  for (int i = 0; i < count; ++i) {
    struct stat st;
    if (::stat(paths[i], &st) == 0 && S_ISDIR(st.st_mode)) {
      // A pack of players' levels: every file checked, the table's counts free.
      std::vector<LevelText> pack;
      std::string error;
      if (ReadLevelPack(paths[i], &pack, &error)) {
        std::printf("%s: a pack of %zu level(s), ok\n", EscapeControlBytes(paths[i]).c_str(), pack.size());
      } else {
        std::fprintf(stderr, "%s\n", EscapeControlBytes(error).c_str());
        worst = worst > kRefused ? worst : kRefused;
        ++bad;
      }
      continue;
    }
    LevelText level;
    const Outcome o = Load(paths[i], &level);
    if (o != kDone) {
      worst = o > worst ? o : worst;
      ++bad;
      continue;
    }
    for (const std::string& p : CheckLevel(level)) {
      Say(paths[i], p);
      worst = worst > kRefused ? worst : kRefused;
      ++bad;
    }
  }
  if (bad == 0) std::printf("%d level(s) ok\n", count);
  return worst;
}

int Text(const char* path, const char* number) {
  std::string bytes;
  if (!Read(path, kLevelFileSize, &bytes)) return kUnreadable;
  const uint8_t* image = reinterpret_cast<const uint8_t*>(bytes.data());
  const std::string problem = LevelImageProblem(image, bytes.size());
  if (!problem.empty()) {
    Say(path, "not a level file: " + problem);
    return kRefused;
  }
  LevelText level;
  level.number = std::atoi(number);
  level.timeValue = image[10] | (image[11] << 8);
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x) {
      const uint8_t c = image[kLevelHeaderSize + 26 * y + x];
      level.rows[y][x] = c < 14 ? c : static_cast<uint8_t>(CellStoneAny);  // 15..18: a stone of one look
    }
  std::fputs(FormatLevelText(level).c_str(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kDone : kRefused;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (argc > 1) {
    const int played = RunPlayCommand(argc, argv);
    if (played >= 0) return played;
  }
  if (cmd == "build" && argc == 4) return Build(argv[2], argv[3]);
  if (cmd == "check" && argc >= 3) return Check(argc - 2, argv + 2);
  if (cmd == "text" && argc == 4) return Text(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: gravelorn-level build SRC.txt OUT.map\n"
               "       gravelorn-level check FILE|DIR...\n"
               "       gravelorn-level text FILE.map N\n"
               "       gravelorn-level stats [LEVEL]\n"
               "       gravelorn-level docs\n");
  return kUnreadable;
}
