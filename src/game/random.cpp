#include "game/random.h"

// A classic linear congruential generator: the same sequence for the same
// seed on every machine, which replays rely on.
static uint32_t gRandomState = 1;

void SeedRandom(uint32_t seed) { gRandomState = seed; }

uint32_t RandomState() { return gRandomState; }

int32_t NextRandom() {
  gRandomState = gRandomState * 214013u + 2531011u;
  return static_cast<int32_t>((gRandomState >> 16) & 0x7FFF);
}

int32_t RandomRange(int32_t lo, int32_t hi) {
  if (hi <= lo) return lo;
  return lo + NextRandom() % (hi - lo);
}
