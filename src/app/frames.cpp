#include "app/frames.h"

#include <algorithm>

#include "game/world.h"
#include "gfx/screen_note.h"
#include "platform/platform.h"
#include "ui/main_menu.h"
#include "ui/play_screen.h"

// While the world stands still (paused, or won and waiting for a key) only
// the banner moves, row by row on its wave: the picture holds until the
// world frame that puts it on another row. Less than a stall's 90 ms, so
// that the waits still count as time passed.
constexpr int32_t kLongestHoldMs = 75;

void GameFrame() {
  const int32_t lead = AdvancePlay();
  DrawGameFrame(lead);
  const bool still = gApp.inGame && (gControls.paused || gGame.levelWon);
  if (!still || gControls.fpsShown || NoteShowing(gFrame.lastTick)) return;
  // Two milliseconds past the world frame, so that it is surely due when the wait ends.
  const int32_t ms = gBanner.MsUntilMove(kWorldFrameMs, kLongestHoldMs + kWorldFrameMs) - gFrame.pendingMs + 2;
  platform::HoldPicture(static_cast<uint32_t>(std::clamp(ms, 0, kLongestHoldMs)));
}

void RunFrame() {
  if (gApp.inGame)
    GameFrame();
  else
    MenuFrame();
}
