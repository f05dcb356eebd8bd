// Packs of players' levels: a folder of level sources level01.txt,
// level02.txt, ... (1 to 30, numbered from 01 without gaps). A pack is read
// and checked whole when the game starts; one bad file refuses all of it,
// and the game's own levels play instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/level_text.h"
#include "platform/platform.h"

inline constexpr int32_t kMaxPackLevels = 30;

// Reads every level of the pack in `dir` and checks it as `gravelorn-level
// check` does, without the game's table (a pack's counts are free). On the
// first problem it returns false with `error` naming the file, the line where
// there is one, and the reason; `levels` then holds nothing.
bool ReadLevelPack(const std::string& dir, std::vector<LevelText>* levels, std::string* error);

// Makes the pack in `dir` the levels that play; false (and the game's own
// levels stay) when it is refused.
bool UseLevelPack(const std::string& dir, std::string* error);
void DropLevelPack();
// A pack whose level n is the source text given, held to the same checks (a
// recording carries the one level it was played on): the levels before it,
// never played in it, are the same level. The pack has no name.
bool UseLevelSource(int32_t level, const std::string& text, std::string* error);

// How many levels the pack has, 0 while the game's own levels play.
int32_t PackLevelCount();
// The pack's name: its folder's last part ("" without a pack).
const std::string& PackName();
// The level file image of the pack's level n, if there is one.
bool PackLevelImage(int32_t n, platform::Bytes* out);

// The SHA-256 of the source bytes the pack's level n was read from, in hex;
// "" when there is no such level.
const char* PackLevelDigest(int32_t n);

// The skin of the pack's level n: the one its "level N" line gives, as for
// the game's own level N, so a level plays in the skin it was drawn in.
int32_t PackLevelSkin(int32_t n);

// The last level of what plays: the pack's size, or 30.
int32_t LastLevel();

// Where `--levels NAME` points: NAME itself when it names a folder or holds a
// slash, otherwise $XDG_DATA_HOME/gravelorn/levels/NAME (~/.local/share/...).
std::string PackFolderFor(const std::string& nameOrDir);
