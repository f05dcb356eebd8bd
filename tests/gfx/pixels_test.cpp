// Copies between memory surfaces in each page format: all or nothing, black
// skipped by keyed copies, and the widening the real display uses.
#include <gtest/gtest.h>

#include "platform/soft_pixels.h"

namespace {

using platform::BlitResult;

// Builds a source and a destination of one depth and lets the copy tests compare them as colours.
// The constructor fills both through Pack and Store, so each test starts from the same pattern,
// and At reads back through Unpack, giving 0xRRGGBB whatever the page format. The copy tests build
// a new pair when the depth changes. The tests that follow use plain buffers to compare packing,
// widening and the row writers with simpler conversions.
struct Surfaces {
  soft::Buffer src, dst;
  explicit Surfaces(int32_t depth) {
    src.Allocate(8, 6, depth);
    dst.Allocate(10, 10, depth);
    // A source with black at every third pixel, a destination of one grey.
    const int32_t bpp = soft::BytesPerPixel(depth);
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 8; ++x) {
        // Black falls at (0,0), (3,0), (2,1) and so on. The other pixels have blue 200 and red of
        // at least 40, so they must not turn black when packed, or a keyed copy would skip them
        // too.
        const bool black = (x + y) % 3 == 0;
        soft::Store(bpp, src.px.data + y * src.px.pitch + x * bpp,
                    black ? 0 : soft::Pack(bpp, static_cast<uint8_t>(40 + 20 * x), static_cast<uint8_t>(30 * y), 200));
      }
    soft::FillRect(dst.px, 0, 0, 10, 10, soft::Pack(bpp, 128, 128, 128));
  }
  uint32_t At(const soft::Buffer& b, int32_t x, int32_t y) const {
    uint8_t rgb[3];
    soft::Unpack(b.px.bytesPerPixel, b.px.data + y * b.px.pitch + x * b.px.bytesPerPixel, rgb);
    return (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
  }
};

TEST(SoftCopy, RefusesAnythingNotWhollyInside) {
  // Right and bottom are exclusive, so {0, 0, 8, 6} is the whole source. At x = 2 it ends at 2 + 8
  // = 10 and fits the destination; at x = 3 it ends at 11 and does not. The last row puts x at the
  // largest int32_t, where adding the width of 1 would overflow.
  const struct {
    platform::Rect r;
    int32_t x, y;
    BlitResult result;
  } cases[] = {
      {{0, 0, 8, 6}, 0, 0, BlitResult::Ok},
      {{0, 0, 8, 6}, 2, 4, BlitResult::Ok},       // touches the destination's corner
      {{0, 0, 8, 6}, 3, 0, BlitResult::Refused},  // one column past the right
      {{0, 0, 8, 6}, 0, 5, BlitResult::Refused},  // one row past the bottom
      {{0, 0, 8, 6}, -1, 0, BlitResult::Refused},
      {{0, 0, 9, 6}, 0, 0, BlitResult::Refused},  // past the source
      {{-1, 0, 4, 4}, 0, 0, BlitResult::Refused},
      {{2, 2, 2, 4}, 0, 0, BlitResult::Refused},  // empty
      {{3, 2, 2, 4}, 0, 0, BlitResult::Refused},  // inverted
      {{7, 5, 8, 6}, 9, 9, BlitResult::Ok},       // one pixel into the last corner
      {{0, 0, 1, 1}, 2147483647, 0, BlitResult::Refused},
  };
  for (int32_t depth : {8, 16, 24, 32}) {
    for (const auto& c : cases) {
      Surfaces s(depth);
      const uint32_t before = s.At(s.dst, 9, 9);
      EXPECT_EQ(soft::Copy(s.dst.px, c.x, c.y, s.src.px, c.r, false), c.result)
          << depth << " bits, (" << c.r.left << "," << c.r.top << ")-(" << c.r.right << "," << c.r.bottom << ") at "
          << c.x << "," << c.y;
      // Only refusals are compared with the earlier corner: an accepted copy may cover it, as the
      // one at (2,4) does, reaching column 9 and row 9.
      if (c.result == BlitResult::Refused) {
        EXPECT_EQ(s.At(s.dst, 9, 9), before);
      }
    }
  }
}

TEST(SoftCopy, KeyedCopiesSkipExactlyTheBlackPixels) {
  for (int32_t depth : {8, 16, 24, 32}) {
    Surfaces s(depth);
    // The grey is read back, not written as 0x808080, because the smaller formats need not hold
    // 128 exactly.
    const uint32_t grey = s.At(s.dst, 0, 0);
    ASSERT_EQ(soft::Copy(s.dst.px, 1, 2, s.src.px, platform::Rect{0, 0, 8, 6}, true), BlitResult::Ok);
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 8; ++x) {
        const uint32_t expected = (x + y) % 3 == 0 ? grey : s.At(s.src, x, y);
        EXPECT_EQ(s.At(s.dst, 1 + x, 2 + y), expected) << depth << " bits at " << x << "," << y;
      }
    // Opaque, black lands as black.
    ASSERT_EQ(soft::Copy(s.dst.px, 1, 2, s.src.px, platform::Rect{0, 0, 8, 6}, false), BlitResult::Ok);
    // Source pixel (0,0) is black and lands on (1,2), where the keyed copy before left grey.
    EXPECT_EQ(s.At(s.dst, 1, 2), 0u);
  }
}

TEST(SoftPixels, PackingKeepsWhatEachFormatCanHold) {
  // The back column is the colour after rounding. At 16 bits 8,4,8 survives while 4,2,4 falls to
  // 0, so a very dark colour can become black, which keyed copies skip. Full 255 must come back as
  // 255, not as a slightly darker value.
  const struct {
    int32_t depth;
    uint8_t r, g, b;
    uint32_t back;
  } cases[] = {
      {8, 255, 255, 255, 0xFFFFFF},  {8, 0, 0, 255, 0x0000FF},  {8, 255, 0, 0, 0xFF0000}, {8, 16, 16, 16, 0x000000},
      {16, 255, 255, 255, 0xFFFFFF}, {16, 0, 0, 255, 0x0000FF}, {16, 4, 2, 4, 0x000000},  {16, 8, 4, 8, 0x080408},
      {24, 1, 2, 3, 0x010203},       {32, 1, 2, 3, 0x010203},   {32, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const int32_t bpp = soft::BytesPerPixel(c.depth);
    uint8_t p[4] = {};
    soft::Store(bpp, p, soft::Pack(bpp, c.r, c.g, c.b));
    uint8_t rgb[3];
    soft::Unpack(bpp, p, rgb);
    EXPECT_EQ((uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2], c.back)
        << c.depth << " bits, " << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST(SoftPixels, WideningToXrgbAgreesWithUnpacking) {
  for (int32_t depth : {8, 16, 24, 32}) {
    soft::Buffer page;
    // Width 37 is four blocks of eight and five pixels over, so the leftover pixels of a row are
    // tested as well.
    page.Allocate(37, 3, depth);  // not a whole number of blocks of eight
    for (size_t i = 0; i < page.storage.size(); ++i) page.storage[i] = static_cast<uint8_t>(i * 37 + 11);
    if (depth == 32)  // pages never hold anything in the unused byte
      for (size_t i = 3; i < page.storage.size(); i += 4) page.storage[i] = 0;
    std::vector<uint8_t> out(37 * 4 * 3);
    // The output rows are packed at 37 * 4 = 148 bytes, while the page is walked by its own pitch;
    // the two need not be equal.
    soft::ToXrgb(page.px, out.data(), 37 * 4);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 37; ++x) {
        uint8_t rgb[3];
        soft::Unpack(page.px.bytesPerPixel, page.px.data + y * page.px.pitch + x * page.px.bytesPerPixel, rgb);
        uint32_t v;
        std::memcpy(&v, &out[(y * 37 + x) * 4], 4);
        EXPECT_EQ(v, (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2]) << depth << " bits at " << x;
      }
  }
}

// The rows that go out to a window start at any pixel of a 16-byte line and
// end anywhere: each way out must give what plain widening and scaling give.
TEST(SoftPixels, RowsWrittenAroundTheCacheMatchPlainWideningAtEveryAlignment) {
  // Room for the widest row, 37: the plain copy reads up to wide[38], the scaled one up to
  // columnOf[39], and the fence can stand at out[40]. Raise this if a longer width is added below.
  constexpr int32_t kMost = 45;
  std::vector<uint8_t> page(2 * kMost);
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 53 + 7);
  std::vector<uint32_t> wide(kMost);
  soft::Widen565Row(page.data(), reinterpret_cast<uint8_t*>(wide.data()), kMost);
  std::vector<int32_t> columnOf(kMost);  // a stretch of 4/5, as 800 columns to 1024
  // Window columns 0 to 5 show page columns 0, 0, 1, 2, 3, 4.
  for (int32_t x = 0; x < kMost; ++x) columnOf[x] = x * 4 / 5;
  // With the array on a 16-byte boundary, shifts 0 to 3 start the row 0, 4, 8 and 12 bytes into a
  // line.
  alignas(16) uint32_t out[kMost + 8];
  for (int32_t shift = 0; shift < 4; ++shift)
    for (int32_t w : {0, 1, 3, 4, 7, 8, 9, 16, 17, 31, 37}) {
      uint8_t* at = reinterpret_cast<uint8_t*>(out + shift);
      const uint32_t fence = 0xDEADBEEF;
      // The fence is laid again before each writer, so pixels left by the one before cannot pass
      // for its work. At width 0 the fence stands at the start itself, so nothing at all may be
      // written.
      std::fill(std::begin(out), std::end(out), fence);
      soft::StreamRow565(at, page.data() + 2, w);  // a page row from an odd column
      for (int32_t x = 0; x < w; ++x) EXPECT_EQ(out[shift + x], wide[x + 1]) << shift << " " << w << " at " << x;
      EXPECT_EQ(out[shift + w], fence) << "565 past the end, " << shift << " " << w;

      std::fill(std::begin(out), std::end(out), fence);
      // This length is in bytes, four to a pixel, unlike the pixel count StreamRow565 takes.
      soft::StreamRow(at, reinterpret_cast<const uint8_t*>(wide.data() + 2), static_cast<size_t>(w) * 4);
      for (int32_t x = 0; x < w; ++x) EXPECT_EQ(out[shift + x], wide[x + 2]) << shift << " " << w << " at " << x;
      EXPECT_EQ(out[shift + w], fence) << "copy past the end, " << shift << " " << w;

      std::fill(std::begin(out), std::end(out), fence);
      const int32_t from = 3;  // window columns 3 to 3 + w
      // The end column is exclusive. Columns 3, 4, 5 and 6 must give page columns 2, 3, 4 and 4,
      // so the row starts inside the stretch and not at its first column.
      soft::StreamScaledRow(at, wide.data(), columnOf.data(), from, from + w);
      for (int32_t x = 0; x < w; ++x)
        EXPECT_EQ(out[shift + x], wide[columnOf[from + x]]) << shift << " " << w << " at " << x;
      EXPECT_EQ(out[shift + w], fence) << "scaled past the end, " << shift << " " << w;
      // At shift 0 there is no element before the row to look at.
      if (shift > 0) {
        EXPECT_EQ(out[shift - 1], fence) << "before the start, " << shift << " " << w;
      }
    }
}

TEST(SoftPixels, AFlipSwapsThePicturesWithoutCopying) {
  soft::Buffer a, b;
  a.Allocate(4, 4, 32);
  b.Allocate(4, 4, 32);
  a.storage[0] = 1;
  b.storage[0] = 2;
  // Keeping the address tells a swap from a copy: afterwards b must point at the very memory a
  // had, not at equal bytes elsewhere.
  const uint8_t* aData = a.px.data;
  a.SwapWith(b);
  EXPECT_EQ(a.px.data[0], 2);
  EXPECT_EQ(b.px.data[0], 1);
  EXPECT_EQ(b.px.data, aData);
}

}  // namespace
