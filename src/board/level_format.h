// The 716-byte level file: a 40-byte header ("MP", version, header size,
// width, height, time value, reserved) and 676 cell codes row by row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "board/cell_codes.h"

inline constexpr size_t kLevelFileSize = 716;
inline constexpr size_t kLevelHeaderSize = 40;
inline constexpr int32_t kLevelCells = 26;

// Writes a level file image of exactly kLevelFileSize bytes. rows[y][x].
void EncodeLevel(uint16_t timeValue, const CellCode rows[kLevelCells][kLevelCells], uint8_t out[kLevelFileSize]);

// True when the image is long enough and starts with "MP".
bool LevelImageUsable(const uint8_t* image, size_t size);

// Why a level file from outside cannot be played as it is, or "" when it can:
// exactly kLevelFileSize bytes, "MP" at its start, and in every cell a code
// the board knows (0 to 18, but not the unused 14).
std::string LevelImageProblem(const uint8_t* image, size_t size);
