#include "app/frames.h"

#include "game/world.h"
#include "ui/main_menu.h"
#include "ui/play_screen.h"

void GameFrame() {
  const int32_t lead = AdvancePlay();
  DrawGameFrame(lead);
}

void RunFrame() {
  if (gApp.inGame)
    GameFrame();
  else
    MenuFrame();
}
