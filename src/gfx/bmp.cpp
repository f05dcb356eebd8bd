/*
 * Reads and writes uncompressed 24-bit BMP images held in memory. ParseBmp checks the header and
 * sizes against the buffer, then describes the pixels where they lie, without copying them.
 * EncodeBmp builds a whole file in the caller's buffer. Both take the row length from Stride, so
 * they agree on padding, and both handle numbers byte by byte, so neither alignment nor the
 * machine's byte order matters.
 */
#include "gfx/bmp.h"

#include <cstring>

namespace {
constexpr size_t kFileHeader = 14;
constexpr int32_t kMaxSide = 8192;  // far beyond any sheet; keeps the sizes below from overflowing

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// Rows are padded to a multiple of four bytes: width 5 gives 15 + 3 = 18, masked down to 16.
size_t Stride(int32_t width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }
}  // namespace

bool ParseBmp(const uint8_t* data, size_t size, platform::BitmapView* out) {
  if (!data || size < kFileHeader + 40) return false;
  if (data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t pixelOffset = U32(data + 10);
  const uint32_t infoSize = U32(data + 14);
  // The 40-byte header and its later, longer forms share the fields read here.
  if (infoSize < 40 || infoSize > size - kFileHeader) return false;
  const int32_t width = static_cast<int32_t>(U32(data + 18));
  const int32_t rawHeight = static_cast<int32_t>(U32(data + 22));
  const uint16_t planes = U16(data + 26);
  const uint16_t bits = U16(data + 28);
  const uint32_t compression = U32(data + 30);
  if (planes != 1 || bits != 24 || compression != 0) return false;
  // The lower bound also keeps out the smallest int32_t, which could not be negated below.
  if (width <= 0 || width > kMaxSide || rawHeight == 0 || rawHeight < -kMaxSide || rawHeight > kMaxSide) return false;
  const bool topDown = rawHeight < 0;
  const int32_t height = topDown ? -rawHeight : rawHeight;
  const size_t stride = Stride(width);
  if (pixelOffset < kFileHeader + infoSize || pixelOffset > size) return false;
  // Subtracting cannot wrap, because the line above has already ensured pixelOffset <= size.
  if (stride * static_cast<size_t>(height) > size - pixelOffset) return false;
  const uint8_t* pixels = data + pixelOffset;
  out->width = width;
  out->height = height;
  if (topDown) {
    out->firstRow = pixels;
    out->stride = static_cast<ptrdiff_t>(stride);
  } else {
    // Bottom-up files store the top row last, so the view starts there and steps backwards: with
    // height 3 and stride 16 the rows begin at 32, 16 and 0.
    out->firstRow = pixels + stride * static_cast<size_t>(height - 1);
    out->stride = -static_cast<ptrdiff_t>(stride);
  }
  return true;
}

size_t BmpFileSize(int32_t width, int32_t height) { return kFileHeader + 40 + Stride(width) * height; }

void EncodeBmp(const uint8_t* rgb, int32_t width, int32_t height, uint8_t* out) {
  const size_t stride = Stride(width);
  const size_t total = BmpFileSize(width, height);
  std::memset(out, 0, kFileHeader + 40);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out + 2, static_cast<uint32_t>(total));
  Put32(out + 10, kFileHeader + 40);
  Put32(out + 14, 40);
  Put32(out + 18, static_cast<uint32_t>(width));
  Put32(out + 22, static_cast<uint32_t>(height));
  Put16(out + 26, 1);
  Put16(out + 28, 24);
  Put32(out + 34, static_cast<uint32_t>(stride * height));
  Put32(out + 38, 2835);  // 72 dpi
  Put32(out + 42, 2835);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = out + kFileHeader + 40 + stride * static_cast<size_t>(height - 1 - y);
    const uint8_t* src = rgb + static_cast<size_t>(y) * width * 3;
    for (int32_t x = 0; x < width; ++x) {
      // The file stores blue first, so red and blue change places.
      row[3 * x] = src[3 * x + 2];
      row[3 * x + 1] = src[3 * x + 1];
      row[3 * x + 2] = src[3 * x];
    }
    // Only the header was cleared at the start, so the padding must be zeroed here.
    std::memset(row + 3 * static_cast<size_t>(width), 0, stride - 3 * static_cast<size_t>(width));
  }
}
