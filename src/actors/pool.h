// What every pool shares: fixed slots, and a new object takes the lowest
// free one, or slot 0 (overwriting it) when all are in use.
#pragma once

#include <cstddef>
#include <cstdint>

template <class T, size_t N>
int32_t FirstFreeSlot(const T (&slots)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (!slots[i].inUse) return static_cast<int32_t>(i);
  return 0;
}
