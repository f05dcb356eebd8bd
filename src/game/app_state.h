// Whether a game is being played, and the screen it is played on: the menu's
// board spawns no tank, and the game's layout leaves the panel its column.
#pragma once

#include <cstdint>

struct AppState {
  int32_t appActive = 0;
  bool inGame = false;
  int32_t screenWidth = 800;
  int32_t screenHeight = 600;
  bool preferWindow = false;  // the player's last choice of a window over full screen, kept in the settings
};
