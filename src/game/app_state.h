#pragma once

#include <cstdint>

struct AppState {
  int32_t appActive;
  bool inGame;
  int32_t screenWidth;
  int32_t screenHeight;
  bool preferWindow;  // the player's last choice of a window over full screen, kept in the settings
};
