// Counters that grow while a game waits (a level left running, a message
// waiting for a key) stop at the largest value instead of overflowing.
#pragma once

#include <cstdint>
#include <limits>

inline int32_t SaturatingAdd(int32_t a, int32_t b) {
  int32_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}
