/*
 * Prints the globals of the game, banner, board and controls as one line of text, cut to fit the
 * buffer.
 */
#include "replay/game_line.h"

#include <cstdio>

#include "app/globals.h"

size_t FormatGameLine(char* out, size_t size) {
  const GameControl& g = gGame;
  auto b = [](bool v) { return v ? 1 : 0; };
  const int n = std::snprintf(
      out, size,
      "game ingame=%d level=%d lives=%d time=%d limit=%d won=%d paused=%d waiting=%d banner=%d shown=%d reached=%d",
      b(gApp.inGame), g.level, g.lives, g.timeLeft, gBoard.timeLimit, b(g.levelWon), b(gControls.paused),
      b(g.waitingForStart), static_cast<int>(gBanner.id), gBanner.shownMs, g.levelReached);
  if (n < 0 || size == 0) return 0;
  // snprintf returns the length it wanted; a cut line reports size - 1, the characters really
  // there.
  return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}
