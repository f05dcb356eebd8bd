// What the screen shows now (the front page, the frame counter included) as
// a 24-bit BMP file of the screen's size.
#pragma once

#include <string>

// False when there is no screen yet or the file cannot be written (*why then
// says what failed, when it is given).
bool SaveScreenshot(const std::string& path, std::string* why = nullptr);
