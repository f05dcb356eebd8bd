#include "gfx/skin.h"

int32_t gCurrentSkin = 1;

void ApplySkin(int32_t skin) { gCurrentSkin = skin; }
