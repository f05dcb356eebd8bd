// gravelorn-level build SRC.txt OUT.map   the 716-byte level file of a source
// gravelorn-level check FILE|DIR...       refuses levels (or a pack of them) that break the rules
// gravelorn-level text FILE.map N         a level file back to its source form
// gravelorn-level stats [LEVEL]           what each level's solution proves (replayed)
// gravelorn-level docs                    docs/levels: the table and a picture of each level
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "board/level_format.h"
#include "board/level_pack.h"
#include "board/level_text.h"
#include "level_tool.h"

static bool ReadFile(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  *text = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return true;
}

static bool Load(const char* path, LevelText* level) {
  std::string text, error;
  if (!ReadFile(path, &text)) {
    std::fprintf(stderr, "%s: cannot read\n", path);
    return false;
  }
  if (!ParseLevelText(text, level, &error)) {
    std::fprintf(stderr, "%s: %s\n", path, error.c_str());
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (argc > 1) {
    const int played = RunPlayCommand(argc, argv);
    if (played >= 0) return played;
  }
  if (cmd == "build" && argc == 4) {
    LevelText level;
    if (!Load(argv[2], &level)) return 1;
    uint8_t image[kLevelFileSize];
    EncodeLevel(static_cast<uint16_t>(level.timeValue), level.rows, image);
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(image), sizeof image);
    return out ? 0 : 1;
  }
  if (cmd == "check" && argc >= 3) {
    int bad = 0;
    for (int i = 2; i < argc; ++i) {
      struct stat st;
      if (::stat(argv[i], &st) == 0 && S_ISDIR(st.st_mode)) {
        // A pack of players' levels: every file checked, the table's counts free.
        std::vector<LevelText> pack;
        std::string error;
        if (ReadLevelPack(argv[i], &pack, &error)) {
          std::printf("%s: a pack of %zu level(s), ok\n", argv[i], pack.size());
        } else {
          std::fprintf(stderr, "%s\n", error.c_str());
          ++bad;
        }
        continue;
      }
      LevelText level;
      if (!Load(argv[i], &level)) {
        ++bad;
        continue;
      }
      for (const std::string& p : CheckLevel(level)) {
        std::fprintf(stderr, "%s: %s\n", argv[i], p.c_str());
        ++bad;
      }
    }
    if (bad == 0) std::printf("%d level(s) ok\n", argc - 2);
    return bad == 0 ? 0 : 1;
  }
  if (cmd == "text" && argc == 4) {
    std::string bytes;
    if (!ReadFile(argv[2], &bytes) ||
        !LevelImageUsable(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
      std::fprintf(stderr, "%s: not a level file\n", argv[2]);
      return 1;
    }
    LevelText level;
    level.number = std::atoi(argv[3]);
    level.timeValue = static_cast<uint8_t>(bytes[10]) | (static_cast<uint8_t>(bytes[11]) << 8);
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 26; ++x) {
        const uint8_t c = static_cast<uint8_t>(bytes[kLevelHeaderSize + 26 * y + x]);
        level.rows[y][x] = c < 14 ? c : static_cast<uint8_t>(CellHardWall);
      }
    std::fputs(FormatLevelText(level).c_str(), stdout);
    return 0;
  }
  std::fprintf(stderr,
               "usage: gravelorn-level build SRC.txt OUT.map\n"
               "       gravelorn-level check FILE...\n"
               "       gravelorn-level text FILE.map N\n"
               "       gravelorn-level stats [LEVEL]\n"
               "       gravelorn-level docs\n");
  return 2;
}
