#include "app/frames.h"

#include "game/world.h"
#include "gfx/fps.h"
#include "ui/main_menu.h"
#include "ui/play_screen.h"

void GameFrame() {
  const int32_t lead = AdvancePlay();
  NudgeMovers(lead, true);
  DrawPlayScreen(gFrame.stepProgress + lead);
  NudgeMovers(-lead, true);
  CountFps();
}

void RunFrame() {
  if (gApp.inGame)
    GameFrame();
  else
    MenuFrame();
}
