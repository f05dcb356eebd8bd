// The BMP reader checks every length before it reads; what it accepts it
// reads row for row.
#include "gfx/bmp.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Encodes a w by h picture whose byte i is i * 13 + 1 modulo 256, that is 1, 14, 27 and so on.
// Neighbouring bytes differ, so a swapped channel or shifted pixel shows.
std::vector<uint8_t> Picture(int32_t w, int32_t h) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 13 + 1);
  std::vector<uint8_t> bmp(BmpFileSize(w, h));
  EncodeBmp(rgb.data(), w, h, bmp.data());
  return bmp;
}

// Writes v with its low byte first, the order BMP headers use: 4 at offset 22 becomes 4, 0, 0, 0.
// The caller must leave four bytes from `at` on, as nothing is checked here.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(Bmp, ReadsBackWhatItWrites) {
  // BMP rows are padded to a multiple of four bytes. Widths 1, 3, 4 and 5 take 3, 9, 12 and 15
  // bytes and need 1, 3, 0 and 1 more; 320 needs none.
  for (int32_t w : {1, 3, 4, 5, 320}) {
    const int32_t h = 7;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 13 + 1);
    std::vector<uint8_t> bmp(BmpFileSize(w, h));
    EncodeBmp(rgb.data(), w, h, bmp.data());
    platform::BitmapView v;
    ASSERT_TRUE(ParseBmp(bmp.data(), bmp.size(), &v)) << w;
    ASSERT_EQ(v.width, w);
    ASSERT_EQ(v.height, h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // Row y counts from the top of the picture even though the file starts with the bottom
        // row, so the stride may be negative and the sum must stay signed.
        const uint8_t* p = v.firstRow + v.stride * y + 3 * x;  // blue, green, red
        const uint8_t* q = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        ASSERT_EQ(p[2], q[0]);
        ASSERT_EQ(p[1], q[1]);
        ASSERT_EQ(p[0], q[2]);
      }
  }
}

TEST(Bmp, ReadsTopDownRows) {
  std::vector<uint8_t> bmp = Picture(2, 2);
  const std::vector<uint8_t> bottomUp = bmp;
  // Offset 22 holds the height, and a negative one marks rows stored from the top down. The pixel
  // bytes stay as they are.
  Put32(bmp, 22, static_cast<uint32_t>(-2));
  platform::BitmapView up, down;
  ASSERT_TRUE(ParseBmp(bottomUp.data(), bottomUp.size(), &up));
  ASSERT_TRUE(ParseBmp(bmp.data(), bmp.size(), &down));
  EXPECT_EQ(down.height, 2);
  // The same bytes read the other way round: the file's first row is now the top.
  EXPECT_EQ(down.firstRow - bmp.data(), (up.firstRow + up.stride) - bottomUp.data());
  // Two pixels take 6 bytes, padded to 8, so the strides are 8 and -8.
  EXPECT_EQ(down.stride, -up.stride);
}

TEST(Bmp, RefusesWhatIsNotAWholeUncompressedTwentyFourBitPicture) {
  // Four pixels fill 12 bytes without padding, so cutting the last byte off the file cuts into a
  // pixel. A height of 4 would need 48 bytes where only 36 follow.
  const std::vector<uint8_t> good = Picture(4, 3);
  // The offsets spoiled below are the start of the pixels (10), the header's size (14), width
  // (18), height (22), planes (26), bits per pixel (28) and compression (30).
  const struct {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  } cases[] = {
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"shorter than the headers", [](std::vector<uint8_t>& b) { b.resize(50); }},
      {"no signature", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
      {"pixels cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
      {"eight bits", [](std::vector<uint8_t>& b) { b[28] = 8; }},
      {"thirty-two bits", [](std::vector<uint8_t>& b) { b[28] = 32; }},
      {"compressed", [](std::vector<uint8_t>& b) { Put32(b, 30, 1); }},
      {"two planes", [](std::vector<uint8_t>& b) { b[26] = 2; }},
      {"zero wide", [](std::vector<uint8_t>& b) { Put32(b, 18, 0); }},
      {"negative width", [](std::vector<uint8_t>& b) { Put32(b, 18, static_cast<uint32_t>(-4)); }},
      {"zero high", [](std::vector<uint8_t>& b) { Put32(b, 22, 0); }},
      {"huge", [](std::vector<uint8_t>& b) { Put32(b, 18, 0x7FFFFFFF); }},
      {"taller than its pixels", [](std::vector<uint8_t>& b) { Put32(b, 22, 4); }},
      {"pixels beyond the end", [](std::vector<uint8_t>& b) { Put32(b, 10, 0xFFFFFFF0u); }},
      {"pixels inside the header", [](std::vector<uint8_t>& b) { Put32(b, 10, 20); }},
      {"header longer than the file", [](std::vector<uint8_t>& b) { Put32(b, 14, 0x10000); }},
      {"header too short", [](std::vector<uint8_t>& b) { Put32(b, 14, 12); }},
  };
  platform::BitmapView v;
  // The unspoiled picture has to pass first, or the refusals below would prove nothing about the
  // spoiled field.
  ASSERT_TRUE(ParseBmp(good.data(), good.size(), &v));
  for (const auto& c : cases) {
    // A fresh copy for each case keeps one case's damage out of the next.
    std::vector<uint8_t> bad = good;
    c.spoil(bad);
    EXPECT_FALSE(ParseBmp(bad.data(), bad.size(), &v)) << c.what;
  }
  EXPECT_FALSE(ParseBmp(nullptr, 100, &v));
}

}  // namespace
