// The `game` line as `show game` prints it, without its line end: what a
// recording ends on and what a replay must end on too.
#pragma once

#include <cstddef>

size_t FormatGameLine(char* out, size_t size);
