#pragma once

#include <cstdint>
#include <string>

// An 8-bit RGB picture (rows top first, 3 bytes a pixel) as a PNG file's bytes.
bool EncodePng(const uint8_t* rgb, int32_t w, int32_t h, std::string* png);

// Level `number`, read from the level file at mapPath, drawn whole at half size.
bool DrawLevelPicture(int32_t number, const std::string& mapPath, const std::string& pngPath, std::string* error);
