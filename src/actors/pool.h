// What every pool shares: fixed slots, and a new object takes the lowest
// free one, or slot 0 (overwriting it) when all are in use. Loops run in
// index order; the helpers below only let them skip slots known to be free.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "board/board.h"

// For pools that keep `top`, one past the highest slot that may be in use:
// the lowest free slot lies below it, or is `top` itself.
template <class T, size_t N>
int32_t FirstFreeSlot(const T (&slots)[N], int32_t top) {
  for (int32_t i = 0; i < top; ++i)
    if (!slots[i].inUse) return i;
  return top < static_cast<int32_t>(N) ? top : 0;
}

// After a slot is freed: lowers `top` past the free slots at the end.
template <class T, size_t N>
void LowerTop(const T (&slots)[N], int32_t* top) {
  while (*top > 0 && !slots[*top - 1].inUse) *top -= 1;
}

// The live slots of a large pool as bits, kept beside each element's
// `inUse`, so that a search or a loop costs the live slots, not all N.
template <size_t N>
struct LiveSlots {
  static constexpr int32_t kWords = static_cast<int32_t>((N + 63) / 64);
  uint64_t bits[kWords] = {};
  int32_t count = 0;

  void Set(int32_t i) {
    count += Has(i) ? 0 : 1;
    bits[i >> 6] |= uint64_t{1} << (i & 63);
  }
  void Clear(int32_t i) {
    count -= Has(i) ? 1 : 0;
    bits[i >> 6] &= ~(uint64_t{1} << (i & 63));
  }
  bool Has(int32_t i) const { return (bits[i >> 6] >> (i & 63)) & 1; }
  void ClearAll() {
    for (uint64_t& w : bits) w = 0;
    count = 0;
  }
  // The lowest live slot at or after i, or -1. Read afresh at every step, so
  // a loop sees the slots started and freed while it runs, as a walk over
  // every slot would.
  int32_t NextFrom(int32_t i) const {
    if (i >= static_cast<int32_t>(N)) return -1;
    int32_t w = i >> 6;
    uint64_t b = bits[w] & (~uint64_t{0} << (i & 63));
    for (;;) {
      if (b) return w * 64 + std::countr_zero(b);
      if (++w == kWords) return -1;
      b = bits[w];
    }
  }
  // The highest live slot at or before i, or -1.
  int32_t PrevFrom(int32_t i) const {
    if (i < 0) return -1;
    if (i >= static_cast<int32_t>(N)) i = static_cast<int32_t>(N) - 1;
    int32_t w = i >> 6;
    uint64_t b = bits[w] & (~uint64_t{0} >> (63 - (i & 63)));
    for (;;) {
      if (b) return w * 64 + 63 - std::countl_zero(b);
      if (--w < 0) return -1;
      b = bits[w];
    }
  }
  // Where a new object goes: the lowest free slot, or 0 when all are live.
  int32_t FirstFree() const {
    if (count == static_cast<int32_t>(N)) return 0;
    for (int32_t w = 0; w < kWords; ++w) {
      uint64_t free = ~bits[w];
      if (w == kWords - 1 && N % 64 != 0) free &= (uint64_t{1} << (N % 64)) - 1;
      if (free) return w * 64 + std::countr_zero(free);
    }
    return 0;
  }
};

// How many live objects of a pool stand on each board cell, and their slots
// folded together by exclusive or: a cell with none needs no search, a cell
// with one names its slot. Cells outside the board are not counted; a search
// there walks the live slots.
struct CellCounts {
  static constexpr int32_t kCells = Board::kSize * Board::kSize;
  uint16_t n[kCells] = {};
  uint16_t slots[kCells] = {};

  static int32_t Index(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= Board::kSize || y >= Board::kSize) return -1;
    return Board::kSize * x + y;
  }
  void Add(int32_t x, int32_t y, int32_t slot) {
    const int32_t i = Index(x, y);
    if (i < 0) return;
    n[i] += 1;
    slots[i] ^= static_cast<uint16_t>(slot);
  }
  void Remove(int32_t x, int32_t y, int32_t slot) {
    const int32_t i = Index(x, y);
    if (i < 0 || n[i] == 0) return;
    n[i] -= 1;
    slots[i] ^= static_cast<uint16_t>(slot);
  }
  // The one slot on (x, y), or -1 when there are none there or several.
  int32_t OnlySlot(int32_t x, int32_t y) const {
    const int32_t i = Index(x, y);
    return i >= 0 && n[i] == 1 ? slots[i] : -1;
  }
  // False only when certainly nothing stands there.
  bool MayHold(int32_t x, int32_t y) const {
    const int32_t i = Index(x, y);
    return i < 0 || n[i] != 0;
  }
  void ClearAll() {
    for (uint16_t& c : n) c = 0;
    for (uint16_t& s : slots) s = 0;
  }
};
