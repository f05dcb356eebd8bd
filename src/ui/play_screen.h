// What a game frame shows: the board around the tank, the status panel, the page.
#pragma once

#include <cstdint>

void DrawPlayScreen(int32_t stepProgress);

// All a game frame draws: the play screen with the movers `lead` pixels ahead
// of the simulated time (and put back afterwards), then the frame counter.
void DrawGameFrame(int32_t lead);
