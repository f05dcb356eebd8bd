// Pixels in memory, shared by both platform layers: the pages and sheets are
// plain buffers in one of four formats, and every copy is made here.
//   8 bits: RGB332   16 bits: RGB565   24 bits: R, G, B bytes   32 bits: XRGB8888
// Black is 0 in each, which is what keyed copies skip.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/platform.h"

namespace soft {

struct Pixels {
  uint8_t* data = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;  // bytes from one row to the next
  int32_t bytesPerPixel = 0;
};

inline int32_t BytesPerPixel(int32_t depth) {
  switch (depth) {
    case 8: return 1;
    case 24: return 3;
    case 32: return 4;
    default: return 2;
  }
}

// Copies are our own row loops, never SDL_BlitSurface: its opaque copy turns
// to non-temporal stores on 16-byte aligned rows and gets many times slower.
inline int32_t PitchFor(int32_t width, int32_t bytesPerPixel) { return (width * bytesPerPixel + 3) & ~3; }

// A buffer of its own; `storage` never changes size after Allocate.
struct Buffer {
  Pixels px;
  std::vector<uint8_t> storage;

  void Allocate(int32_t width, int32_t height, int32_t depth) {
    px.width = width;
    px.height = height;
    px.bytesPerPixel = BytesPerPixel(depth);
    px.pitch = PitchFor(width, px.bytesPerPixel);
    storage.assign(static_cast<size_t>(px.pitch) * static_cast<size_t>(height), 0);
    px.data = storage.data();
  }
  void Clear() { std::memset(storage.data(), 0, storage.size()); }
  // Swaps the pictures of two pages of one size (a flip), without copying.
  void SwapWith(Buffer& other) {
    storage.swap(other.storage);
    px.data = storage.data();
    other.px.data = other.storage.data();
  }
};

inline uint32_t Pack(int32_t bytesPerPixel, uint8_t r, uint8_t g, uint8_t b) {
  switch (bytesPerPixel) {
    case 1: return static_cast<uint32_t>((r & 0xE0) | ((g >> 3) & 0x1C) | (b >> 6));
    case 2: return static_cast<uint32_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
    default: return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
  }
}

inline void Unpack(int32_t bytesPerPixel, const uint8_t* p, uint8_t* rgb) {
  switch (bytesPerPixel) {
    case 1: {
      const uint8_t v = *p;
      const uint8_t r = v >> 5, g = (v >> 2) & 7, b = v & 3;
      rgb[0] = static_cast<uint8_t>((r << 5) | (r << 2) | (r >> 1));
      rgb[1] = static_cast<uint8_t>((g << 5) | (g << 2) | (g >> 1));
      rgb[2] = static_cast<uint8_t>(b * 0x55);
      break;
    }
    case 2: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      const uint8_t r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
      rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
      rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
      rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
      break;
    }
    case 3:
      rgb[0] = p[0];
      rgb[1] = p[1];
      rgb[2] = p[2];
      break;
    default: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      rgb[0] = static_cast<uint8_t>(v >> 16);
      rgb[1] = static_cast<uint8_t>(v >> 8);
      rgb[2] = static_cast<uint8_t>(v);
      break;
    }
  }
}

inline void Store(int32_t bytesPerPixel, uint8_t* p, uint32_t v) {
  switch (bytesPerPixel) {
    case 1: *p = static_cast<uint8_t>(v); break;
    case 2: {
      const uint16_t s = static_cast<uint16_t>(v);
      std::memcpy(p, &s, 2);
      break;
    }
    case 3:
      p[0] = static_cast<uint8_t>(v >> 16);
      p[1] = static_cast<uint8_t>(v >> 8);
      p[2] = static_cast<uint8_t>(v);
      break;
    default: std::memcpy(p, &v, 4); break;
  }
}

inline void FillRect(Pixels& dst, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t value) {
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  if (x + w > dst.width) w = dst.width - x;
  if (y + h > dst.height) h = dst.height - y;
  for (int32_t row = 0; row < h; ++row) {
    uint8_t* p = dst.data + static_cast<ptrdiff_t>(y + row) * dst.pitch + static_cast<ptrdiff_t>(x) * dst.bytesPerPixel;
    for (int32_t i = 0; i < w; ++i, p += dst.bytesPerPixel) Store(dst.bytesPerPixel, p, value);
  }
}

inline bool Inside(const Pixels& p, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return left >= 0 && top >= 0 && right <= p.width && bottom <= p.height && left < right && top < bottom;
}

template <class T>
inline void KeyedRow(T* __restrict d, const T* __restrict s, int32_t n) {
  // A select over blocks of a fixed size: that is what the compiler widens at -O2.
  int32_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (int32_t k = 0; k < 8; ++k) d[i + k] = s[i + k] != 0 ? s[i + k] : d[i + k];
  for (; i < n; ++i) d[i] = s[i] != 0 ? s[i] : d[i];
}

// A short row between two surfaces: tiles are 80 or 160 bytes a row, where
// a call into the library's copy costs more than the copy itself.
inline void CopyRow(uint8_t* __restrict d, const uint8_t* __restrict s, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
#endif
  for (; i < n; ++i) d[i] = s[i];
}

// The copy itself, all or nothing. Both surfaces must share one pixel size.
inline platform::BlitResult Copy(Pixels& dst, int32_t x, int32_t y, const Pixels& src, const platform::Rect& r,
                                 bool keyed) {
  if (!dst.data || !src.data || dst.bytesPerPixel != src.bytesPerPixel) return platform::BlitResult::Refused;
  if (!Inside(src, r.left, r.top, r.right, r.bottom)) return platform::BlitResult::Refused;
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  // Written this way round so that a huge x or y cannot overflow.
  if (x < 0 || y < 0 || x > dst.width - w || y > dst.height - h) return platform::BlitResult::Refused;
  const int32_t bpp = dst.bytesPerPixel;
  const uint8_t* s = src.data + static_cast<ptrdiff_t>(r.top) * src.pitch + static_cast<ptrdiff_t>(r.left) * bpp;
  uint8_t* d = dst.data + static_cast<ptrdiff_t>(y) * dst.pitch + static_cast<ptrdiff_t>(x) * bpp;
  const size_t rowBytes = static_cast<size_t>(w) * bpp;
  if (!keyed) {
    if (src.data == dst.data) {  // within one surface the rows may overlap
      for (int32_t row = 0; row < h; ++row, s += src.pitch, d += dst.pitch) std::memmove(d, s, rowBytes);
      return platform::BlitResult::Ok;
    }
    for (int32_t row = 0; row < h; ++row, s += src.pitch, d += dst.pitch) CopyRow(d, s, rowBytes);
    return platform::BlitResult::Ok;
  }
  for (int32_t row = 0; row < h; ++row, s += src.pitch, d += dst.pitch) {
    switch (bpp) {
      case 1: KeyedRow(d, s, w); break;
      case 2: KeyedRow(reinterpret_cast<uint16_t*>(d), reinterpret_cast<const uint16_t*>(s), w); break;
      case 4: KeyedRow(reinterpret_cast<uint32_t*>(d), reinterpret_cast<const uint32_t*>(s), w); break;
      default:
        for (int32_t i = 0; i < w; ++i) {
          const uint8_t* sp = s + 3 * i;
          if (sp[0] | sp[1] | sp[2]) std::memcpy(d + 3 * i, sp, 3);
        }
        break;
    }
  }
  return platform::BlitResult::Ok;
}

// A picture of blue, green, red rows onto the buffer from its top-left corner;
// what does not fit is left out.
inline bool LoadBgr(Pixels& dst, const platform::BitmapView& b) {
  if (!dst.data || !b.firstRow || b.width <= 0 || b.height <= 0) return false;
  const int32_t w = b.width < dst.width ? b.width : dst.width;
  const int32_t h = b.height < dst.height ? b.height : dst.height;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* s = b.firstRow + b.stride * y;
    uint8_t* d = dst.data + static_cast<ptrdiff_t>(y) * dst.pitch;
    for (int32_t x = 0; x < w; ++x, s += 3, d += dst.bytesPerPixel)
      Store(dst.bytesPerPixel, d, Pack(dst.bytesPerPixel, s[2], s[1], s[0]));
  }
  return true;
}

inline bool ReadRgb(const Pixels& src, uint8_t* rgb, size_t size) {
  if (!src.data || size < static_cast<size_t>(src.width) * src.height * 3) return false;
  for (int32_t y = 0; y < src.height; ++y) {
    const uint8_t* s = src.data + static_cast<ptrdiff_t>(y) * src.pitch;
    for (int32_t x = 0; x < src.width; ++x, s += src.bytesPerPixel, rgb += 3) Unpack(src.bytesPerPixel, s, rgb);
  }
  return true;
}

inline void Widen565(const uint8_t* s, uint8_t* d) {
  uint16_t v;
  std::memcpy(&v, s, 2);
  const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
  const uint32_t o = (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
  std::memcpy(d, &o, 4);
}

#if defined(__SSE2__)
// Eight RGB565 pixels as eight XRGB8888 ones, in two halves of four.
inline void Widen565x8(const uint8_t* s, __m128i* lo, __m128i* hi) {
  const __m128i five = _mm_set1_epi16(0x1F), six = _mm_set1_epi16(0x3F);
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i r = _mm_and_si128(_mm_srli_epi16(v, 11), five);
  const __m128i g = _mm_and_si128(_mm_srli_epi16(v, 5), six);
  const __m128i b = _mm_and_si128(v, five);
  const __m128i r8 = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
  const __m128i g8 = _mm_or_si128(_mm_slli_epi16(g, 2), _mm_srli_epi16(g, 4));
  const __m128i b8 = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
  const __m128i gb = _mm_or_si128(_mm_slli_epi16(g8, 8), b8);  // each lane: G << 8 | B
  *lo = _mm_unpacklo_epi16(gb, r8);
  *hi = _mm_unpackhi_epi16(gb, r8);
}
#endif

// One row of RGB565 as XRGB8888: the default page depth, widened at every
// present, so eight pixels at a time where the processor has SSE2 (every x86-64).
inline void Widen565Row(const uint8_t* s, uint8_t* d, int32_t w) {
  int32_t x = 0;
#if defined(__SSE2__)
  for (; x + 8 <= w; x += 8) {
    __m128i lo, hi;
    Widen565x8(s + 2 * x, &lo, &hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x + 16), hi);
  }
#endif
  for (; x < w; ++x) Widen565(s + 2 * x, d + 4 * x);
}

// Rows for memory another process reads right after (a window's pixels,
// shared with the display server): stores that go around the cache are several times faster
// there than ordinary ones (a row of ordinary stores waits for each line to
// come back from the server's side first).
inline void StreamRow(uint8_t* dst, const uint8_t* src, size_t bytes) {
#if defined(__SSE2__)
  while (bytes > 0 && (reinterpret_cast<uintptr_t>(dst) & 15) != 0) {
    std::memcpy(dst, src, 4);
    dst += 4, src += 4, bytes -= 4;
  }
  for (; bytes >= 16; dst += 16, src += 16, bytes -= 16)
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
#endif
  std::memcpy(dst, src, bytes);
}

// One RGB565 page row straight into the window, widened on the way: the
// page is read once and the window's pixels written once.
inline void StreamRow565(uint8_t* dst, const uint8_t* src, int32_t w) {
  int32_t x = 0;
#if defined(__SSE2__)
  for (; x < w && (reinterpret_cast<uintptr_t>(dst + 4 * x) & 15) != 0; ++x) Widen565(src + 2 * x, dst + 4 * x);
  for (; x + 8 <= w; x += 8) {
    __m128i lo, hi;
    Widen565x8(src + 2 * x, &lo, &hi);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 4 * x), lo);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 4 * x + 16), hi);
  }
#endif
  for (; x < w; ++x) Widen565(src + 2 * x, dst + 4 * x);
}

// Nearest neighbour, straight into the window: every window column from
// `from` to `to` takes its page column of the widened row `in`.
inline void StreamScaledRow(uint8_t* dst, const uint32_t* __restrict in, const int32_t* __restrict columnOf,
                            int32_t from, int32_t to) {
  int32_t x = from;
#if defined(__SSE2__)
  for (; x < to && (reinterpret_cast<uintptr_t>(dst) & 15) != 0; ++x, dst += 4) std::memcpy(dst, in + columnOf[x], 4);
  for (; x + 4 <= to; x += 4, dst += 16) {
    const __m128i v = _mm_setr_epi32(static_cast<int>(in[columnOf[x]]), static_cast<int>(in[columnOf[x + 1]]),
                                     static_cast<int>(in[columnOf[x + 2]]), static_cast<int>(in[columnOf[x + 3]]));
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst), v);
  }
#endif
  for (; x < to; ++x, dst += 4) std::memcpy(dst, in + columnOf[x], 4);
}

// The page as XRGB8888 rows, the form windows and textures take without
// further work; `out` has room for the page's height rows of `outPitch` bytes.
// Plain shifts on locals, so that the compiler widens several pixels at a time.
inline void ToXrgb(const Pixels& src, uint8_t* __restrict out, int32_t outPitch) {
  const int32_t w = src.width, h = src.height, pitch = src.pitch, bpp = src.bytesPerPixel;
  const uint8_t* __restrict data = src.data;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* s = data + static_cast<ptrdiff_t>(y) * pitch;
    uint8_t* d = out + static_cast<ptrdiff_t>(y) * outPitch;
    switch (bpp) {
      case 2: Widen565Row(s, d, w); break;
      case 1:
        for (int32_t x = 0; x < w; ++x) {
          const uint32_t v = s[x], r = v >> 5, g = (v >> 2) & 7, b = v & 3;
          const uint32_t o =
              (((r << 5) | (r << 2) | (r >> 1)) << 16) | (((g << 5) | (g << 2) | (g >> 1)) << 8) | (b * 0x55);
          std::memcpy(d + 4 * x, &o, 4);
        }
        break;
      case 3:
        for (int32_t x = 0; x < w; ++x) {
          const uint32_t o = (uint32_t{s[3 * x]} << 16) | (uint32_t{s[3 * x + 1]} << 8) | s[3 * x + 2];
          std::memcpy(d + 4 * x, &o, 4);
        }
        break;
      default: std::memcpy(d, s, static_cast<size_t>(w) * 4); break;
    }
  }
}

}  // namespace soft
