// What a game frame shows: the board around the tank, the status panel, the page.
#pragma once

#include <cstdint>

void DrawPlayScreen(int32_t stepProgress);
