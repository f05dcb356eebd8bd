// The one seeded pseudo-random generator. Only looks (stones, mushrooms) and
// the menu's background level come from it, never a rule of play.
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);
// The generator's whole state: seeding with it goes on with the same numbers.
uint32_t RandomState();
int32_t NextRandom();  // 0..32767
// lo + (r mod (hi - lo)): a number from lo to hi - 1.
int32_t RandomRange(int32_t lo, int32_t hi);
