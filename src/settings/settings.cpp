#include "settings/settings.h"

#include "app/globals.h"

void ApplyDefaultSettings() {
  gGame.levelReached = 0;
  gMenu.speedPercent = 100;
  gMenu.ApplySpeed();
  gMenu.menuResolution = 1;
  gMenu.gameResolution = 1;
  gMenu.firstEntry = true;
}
