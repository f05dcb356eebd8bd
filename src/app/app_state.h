/*
 * Holds whether the app is active, a game's state and the screen size.
 */
#pragma once

#include <cstdint>

struct AppState {
  int32_t appActive;
  bool inGame;
  int32_t screenWidth;
  int32_t screenHeight;
};
