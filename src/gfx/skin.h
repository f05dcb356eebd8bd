// The five skins that repaint walls, earth, stones and bombs level by level.
#pragma once

#include <cstdint>

extern int32_t gCurrentSkin;

void ApplySkin(int32_t skin);
