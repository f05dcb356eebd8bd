#include "gfx/display.h"

#include "app/globals.h"

bool SetResolution(int32_t i) {
  if (i < 0 || i > 2) i = 1;
  gApp.screenWidth = kResolutionWidth[i];
  gApp.screenHeight = kResolutionHeight[i];
  return true;
}
