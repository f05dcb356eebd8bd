/*
 * Checks ParseWave in two ways: against small RIFF images assembled in memory, and against the
 * clip files under resources/sounds. The in-memory images come from ImageBuilder, with format
 * blocks from Fmt and recognisable sample bytes from Samples. Nearly every parse goes through
 * Parse, which also checks the bounds of the result and that a refusal leaves the outputs alone,
 * so the table tests need only compare the returned Result. The clip tests read files with
 * ReadClip, parse them the same way and turn the bytes into signed levels to judge size, loudness
 * and how a loop joins.
 */
#include "sound/wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first, the byte order RIFF uses, and drops anything above bit 15: 0x1234
// becomes 34 12. Taking a 32-bit value lets Put32 pass its upper half without a cast.
void Put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// The low half goes first, so 0x11223344 comes out as 44 33 22 11.
void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Reads exactly four characters and no terminator, so a shorter tag must be filled out with
// spaces, as in "fmt ".
void PutTag(Bytes& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// A format block of `length` bytes (14, 16 or more); blockAlign follows channels and bits unless
// given, and bytes past the sixteenth are zero.
Bytes Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t length = 16,
          std::optional<uint16_t> blockAlign = std::nullopt) {
  // Whole-number division: mono 12-bit would give 12 / 8 = 1 and mono 4-bit would give 0. Cases
  // with such odd sizes pass their own blockAlign, so that the frame size is not what makes them
  // bad.
  const uint16_t align = blockAlign.value_or(static_cast<uint16_t>(channels * bits / 8));
  Bytes b;
  Put16(b, tag);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * align);
  Put16(b, align);
  Put16(b, bits);
  // This cuts as well as grows. The six fields fill 16 bytes, so a length of 14 drops the bits
  // field and 13 also loses the upper byte of the block size; in a 14-byte block `bits` therefore
  // matters only through the block size computed from it. A length of 15 keeps the low byte of
  // bits.
  b.resize(length, 0);
  return b;
}

Bytes Samples(size_t n) {
  Bytes b(n);
  // The first byte is 0x80, which AcceptsWellFormedImages looks for at the reported offset. Values
  // wrap after 128 bytes, from 0xFF to 0x00, so long bodies repeat every 256 bytes.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(0x80 + i);
  return b;
}

// Builds a RIFF WAVE image chunk by chunk. The RIFF length is the true one unless overridden.
class ImageBuilder {
 public:
  // A chunk whose length field is its body's size; an odd body gets its pad byte unless told not to.
  ImageBuilder& Chunk(const char* tag, const Bytes& body, bool pad = true) {
    return Claimed(tag, static_cast<uint32_t>(body.size()), body, pad);
  }
  // A chunk whose length field says `length`, whatever the body really holds.
  ImageBuilder& Claimed(const char* tag, uint32_t length, const Bytes& body, bool pad = true) {
    PutTag(chunks_, tag);
    Put32(chunks_, length);
    chunks_.insert(chunks_.end(), body.begin(), body.end());
    // The pad follows the real body, not the claimed length, and is not counted in the length
    // field. Claiming 17 for a 16-byte body adds no pad, so that image really ends one byte short
    // of the claim.
    if (pad && body.size() % 2 == 1) chunks_.push_back(0);
    return *this;
  }
  // Leaves the builder unchanged and returns a fresh image. An override alters just the length
  // field; the chunks are written in full either way, which is how cases get a length that is too
  // small or too large.
  Bytes Build(std::optional<uint32_t> riffLength = std::nullopt) const {
    Bytes out;
    PutTag(out, "RIFF");
    // The RIFF length leaves out the tag and the length field itself but counts the four bytes of
    // "WAVE". A 16-byte format chunk and 5 data bytes give 4 + 24 + 14 = 42 in a 50-byte image.
    Put32(out, riffLength.value_or(static_cast<uint32_t>(4 + chunks_.size())));
    PutTag(out, "WAVE");
    out.insert(out.end(), chunks_.begin(), chunks_.end());
    return out;
  }

 private:
  // Everything after the 12-byte RIFF header, with chunk headers and pad bytes included, in the
  // order the calls were made.
  Bytes chunks_;
};

// What one parse gave. When ok is false the other members keep their defaults and say nothing
// about the image.
struct Result {
  bool ok = false;
  WaveFormat format{};
  size_t offset = 0;  // of the sample bytes from the start of the image
  uint32_t size = 0;
};

// Parses a copy of the first `n` bytes placed in a heap block of exactly that size, so that the
// address sanitizer reports any read past the end. Checks that a failed parse writes nothing.
Result Parse(const Bytes& image, std::optional<size_t> n = std::nullopt) {
  // `n` must not exceed image.size(), because that many bytes are copied out of the image.
  const size_t length = n.value_or(image.size());
  std::unique_ptr<uint8_t[]> copy(new uint8_t[length > 0 ? length : 1]);
  // An empty vector may hand out a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (length > 0) std::memcpy(copy.get(), image.data(), length);

  WaveFormat format;
  // Fills the whole object, padding included, with a known pattern, so that the memcmp on the
  // failure path can compare it byte for byte. The null data pointer and the odd size below are
  // markers of the same kind.
  std::memset(&format, 0xA5, sizeof format);
  const uint8_t* data = nullptr;
  uint32_t size = 0xDEADBEEF;
  Result r;
  r.ok = ParseWave(copy.get(), length, &format, &data, &size);
  if (r.ok) {
    EXPECT_GE(data, copy.get());
    // Equality is allowed: an empty data chunk at the very end has its start and its end at the
    // end of the image.
    EXPECT_LE(data + size, copy.get() + length) << "sample bytes reach past the image";
    r.format = format;
    r.offset = static_cast<size_t>(data - copy.get());
    r.size = size;
  } else {
    WaveFormat untouched;
    std::memset(&untouched, 0xA5, sizeof untouched);
    EXPECT_EQ(std::memcmp(&format, &untouched, sizeof format), 0) << "format written on failure";
    EXPECT_EQ(data, nullptr) << "data written on failure";
    EXPECT_EQ(size, 0xDEADBEEFu) << "size written on failure";
  }
  return r;
}

// The block size and byte rate are worked out again from the expected values, not taken from the
// image: stereo 16-bit at 44100 must give 4 bytes a frame and 176400 bytes a second. Tag 1 is
// plain PCM.
void ExpectFormat(const WaveFormat& f, uint16_t channels, uint32_t rate, uint16_t bits) {
  EXPECT_EQ(f.formatTag, 1);
  EXPECT_EQ(f.channels, channels);
  EXPECT_EQ(f.samplesPerSec, rate);
  EXPECT_EQ(f.bitsPerSample, bits);
  EXPECT_EQ(f.blockAlign, channels * bits / 8);
  EXPECT_EQ(f.avgBytesPerSec, rate * channels * bits / 8);
}

// The format most cases share. With its 8-byte chunk header it takes 24 bytes, so data right
// behind it starts at 12 + 24 + 8 = 44.
const Bytes kMono8 = Fmt(1, 1, 22050, 8);

struct GoodCase {
  const char* name;
  Bytes image;
  uint16_t channels;
  uint32_t rate;
  uint16_t bits;
  // Expected start of the samples, counted by hand from the chunks in front. With a 3-byte junk
  // chunk first: 12 for the RIFF header, 8 + 3 + 1 for junk and its pad, 24 for the format and 8
  // for the data header make 56.
  size_t offset;
  uint32_t size;
};

// Rows whose length fields disagree with the image show which limits count. In the last one the
// RIFF length of 38 ends at byte 46, just inside the data body that runs from 44 to 54, and the
// full 10 bytes are still expected.
TEST(ParseWave, AcceptsWellFormedImages) {
  const GoodCase cases[] = {
      {"plain 16-byte format, odd data at the end",
       ImageBuilder().Chunk("fmt ", kMono8).Chunk("data", Samples(5)).Build(), 1, 22050, 8, 44, 5},
      {"stereo 16-bit with an 18-byte format block",
       ImageBuilder().Chunk("fmt ", Fmt(1, 2, 44100, 16, 18)).Chunk("data", Samples(8)).Build(), 2, 44100, 16, 46, 8},
      {"14-byte format block takes its sample size from the block size",
       ImageBuilder().Chunk("fmt ", Fmt(1, 1, 8000, 16, 14)).Chunk("data", Samples(4)).Build(), 1, 8000, 16, 42, 4},
      {"14-byte stereo 8-bit", ImageBuilder().Chunk("fmt ", Fmt(1, 2, 11025, 8, 14)).Chunk("data", Samples(6)).Build(),
       2, 11025, 8, 42, 6},
      {"odd 15-byte format block is padded before the data",
       ImageBuilder().Chunk("fmt ", Fmt(1, 1, 8000, 8, 15)).Chunk("data", Samples(2)).Build(), 1, 8000, 8, 44, 2},
      {"data before format", ImageBuilder().Chunk("data", Samples(3)).Chunk("fmt ", kMono8).Build(), 1, 22050, 8, 20,
       3},
      {"odd chunk before the format is skipped with its pad byte",
       ImageBuilder().Chunk("junk", Samples(3)).Chunk("fmt ", kMono8).Chunk("data", Samples(2)).Build(), 1, 22050, 8,
       56, 2},
      {"chunk after the data",
       ImageBuilder()
           .Chunk("fmt ", kMono8)
           .Chunk("data", Samples(1295))
           .Chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 2, 0, 0, 0, 'x', 0})
           .Build(),
       1, 22050, 8, 44, 1295},
      {"chunk after the data whose length runs far past the image is never read",
       ImageBuilder().Chunk("fmt ", kMono8).Chunk("data", Samples(4)).Claimed("LIST", 0xFFFFFFF0u, {}).Build(), 1,
       22050, 8, 44, 4},
      {"RIFF length claiming far more than there is",
       ImageBuilder().Chunk("fmt ", kMono8).Chunk("data", Samples(6)).Build(0xFFFFFFFFu), 1, 22050, 8, 44, 6},
      {"odd data at the very end without its pad byte",
       ImageBuilder().Chunk("fmt ", kMono8).Chunk("data", Samples(7), false).Build(), 1, 22050, 8, 44, 7},
      {"empty data chunk", ImageBuilder().Chunk("fmt ", kMono8).Chunk("data", {}).Build(), 1, 22050, 8, 44, 0},
      {"only the first format counts, even if a later one is bad",
       ImageBuilder()
           .Chunk("fmt ", Fmt(1, 1, 7000, 8))
           .Chunk("fmt ", Fmt(3, 1, 7000, 32))
           .Chunk("data", Samples(2))
           .Build(),
       1, 7000, 8, 68, 2},
      {"only the first data chunk counts",
       ImageBuilder().Chunk("data", Samples(3)).Chunk("data", Samples(9)).Chunk("fmt ", kMono8).Build(), 1, 22050, 8,
       20, 3},
      {"data chunk may run past the RIFF length while it stays in the image",
       ImageBuilder().Chunk("fmt ", kMono8).Chunk("data", Samples(10)).Build(4 + 24 + 8 + 2), 1, 22050, 8, 44, 10},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Parse(c.image);
    // Ends the whole test at the first refused image, since the checks below mean nothing without
    // a parsed result.
    ASSERT_TRUE(r.ok);
    ExpectFormat(r.format, c.channels, c.rate, c.bits);
    EXPECT_EQ(r.offset, c.offset);
    EXPECT_EQ(r.size, c.size);
    // With an empty data chunk at the end, the offset equals the image size and indexing there
    // would be out of range.
    if (c.size > 0) {
      EXPECT_EQ(c.image[r.offset], 0x80) << "sample bytes do not start at the data chunk's body";
    }
  }
}

struct BadCase {
  const char* name;
  Bytes image;
};

// The bad-value rows keep the rest of the image plausible, so that the named fault is what gets it
// refused. "No channels" passes a block size of 1 instead of the computed 0, and the 24-bit rows
// carry 6 sample bytes, two whole 3-byte frames. A RIFF length of 4 + 24 ends at byte 36, exactly
// where the data header begins.
TEST(ParseWave, RefusesMalformedImages) {
  const Bytes data4 = Samples(4);
  const BadCase cases[] = {
      {"empty", {}},
      {"shorter than the RIFF header", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}},
      {"RIFF header only, nothing in it", ImageBuilder().Build()},
      {"not RIFF",
       [] {
         Bytes b = ImageBuilder().Chunk("fmt ", kMono8).Chunk("data", Samples(4)).Build();
         // Changes the last letter of "RIFF" and leaves the lengths and chunks intact.
         b[3] = 'X';
         return b;
       }()},
      {"not WAVE",
       [] {
         Bytes b = ImageBuilder().Chunk("fmt ", kMono8).Chunk("data", Samples(4)).Build();
         // Byte 8 is where the "WAVE" tag sits, behind the RIFF tag and its length.
         std::memcpy(b.data() + 8, "AVI ", 4);
         return b;
       }()},
      {"no data chunk", ImageBuilder().Chunk("fmt ", kMono8).Build()},
      {"no format chunk", ImageBuilder().Chunk("data", data4).Build()},
      {"format block of 13 bytes", ImageBuilder().Chunk("fmt ", Fmt(1, 1, 8000, 8, 13)).Chunk("data", data4).Build()},
      {"format block of 0 bytes", ImageBuilder().Chunk("fmt ", {}).Chunk("data", data4).Build()},
      {"format length runs past the image", ImageBuilder().Chunk("data", data4).Claimed("fmt ", 17, kMono8).Build()},
      {"data length runs one byte past the image",
       ImageBuilder().Chunk("fmt ", kMono8).Claimed("data", 5, data4).Build()},
      {"data length near 4 GiB", ImageBuilder().Chunk("fmt ", kMono8).Claimed("data", 0xFFFFFFFFu, data4).Build()},
      {"chunk before the format runs past the image",
       ImageBuilder().Claimed("junk", 0x7FFFFFFFu, Samples(2)).Chunk("fmt ", kMono8).Chunk("data", data4).Build()},
      {"image ends inside a chunk header",
       [] {
         // The huge RIFF length makes sure the stray tag added next is not simply cut off by that
         // length; the walk has to notice that four bytes are no complete chunk header.
         Bytes b = ImageBuilder().Chunk("fmt ", kMono8).Build(0xFFFFFFFFu);
         b.insert(b.end(), {'d', 'a', 't', 'a'});
         return b;
       }()},
      {"odd chunk written without its pad byte throws the walk off",
       ImageBuilder().Chunk("junk", Samples(3), false).Chunk("fmt ", kMono8).Chunk("data", data4).Build()},
      {"RIFF length ends before the data chunk",
       ImageBuilder().Chunk("fmt ", kMono8).Chunk("data", data4).Build(4 + 24)},
      {"RIFF length covers only the WAVE tag", ImageBuilder().Chunk("fmt ", kMono8).Chunk("data", data4).Build(4)},
      {"RIFF length of zero", ImageBuilder().Chunk("fmt ", kMono8).Chunk("data", data4).Build(0)},
      {"IEEE float samples", ImageBuilder().Chunk("fmt ", Fmt(3, 1, 8000, 32)).Chunk("data", data4).Build()},
      {"extensible format", ImageBuilder().Chunk("fmt ", Fmt(0xFFFE, 2, 8000, 16, 40)).Chunk("data", data4).Build()},
      {"ADPCM", ImageBuilder().Chunk("fmt ", Fmt(2, 1, 8000, 4, 20, 256)).Chunk("data", data4).Build()},
      {"no channels", ImageBuilder().Chunk("fmt ", Fmt(1, 0, 8000, 8, 16, 1)).Chunk("data", data4).Build()},
      {"three channels", ImageBuilder().Chunk("fmt ", Fmt(1, 3, 8000, 8)).Chunk("data", data4).Build()},
      {"24 bits", ImageBuilder().Chunk("fmt ", Fmt(1, 1, 8000, 24)).Chunk("data", Samples(6)).Build()},
      {"12 bits", ImageBuilder().Chunk("fmt ", Fmt(1, 1, 8000, 12, 16, 2)).Chunk("data", data4).Build()},
      {"0 bits", ImageBuilder().Chunk("fmt ", Fmt(1, 1, 8000, 0, 16, 1)).Chunk("data", data4).Build()},
      {"rate of zero", ImageBuilder().Chunk("fmt ", Fmt(1, 1, 0, 8)).Chunk("data", data4).Build()},
      {"block size that disagrees with the sample size",
       ImageBuilder().Chunk("fmt ", Fmt(1, 1, 8000, 16, 16, 1)).Chunk("data", data4).Build()},
      {"14-byte block whose frame size means 24 bits",
       ImageBuilder().Chunk("fmt ", Fmt(1, 1, 8000, 0, 14, 3)).Chunk("data", Samples(6)).Build()},
      {"14-byte block with no channels",
       ImageBuilder().Chunk("fmt ", Fmt(1, 0, 8000, 0, 14, 1)).Chunk("data", data4).Build()},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Parse(c.image).ok);
  }
}

TEST(ParseWave, RefusesMissingArguments) {
  const Bytes image = ImageBuilder().Chunk("fmt ", kMono8).Chunk("data", Samples(4)).Build();
  WaveFormat format{};
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  // Shows that the image and arguments are good, so each refusal below can come only from the one
  // null pointer. ParseWave is called directly here because Parse passes no null pointers.
  EXPECT_TRUE(ParseWave(image.data(), image.size(), &format, &data, &size));
  EXPECT_FALSE(ParseWave(nullptr, image.size(), &format, &data, &size));
  EXPECT_FALSE(ParseWave(image.data(), image.size(), nullptr, &data, &size));
  EXPECT_FALSE(ParseWave(image.data(), image.size(), &format, nullptr, &size));
  EXPECT_FALSE(ParseWave(image.data(), image.size(), &format, &data, nullptr));
}

// A file cut short anywhere before the later of its format and data chunks is complete is
// refused; cut anywhere after, it parses exactly as the whole file. The cut copies keep the RIFF
// length of the whole, so they also claim more bytes than they have.
TEST(ParseWave, TruncatedImagesAreRefusedUntilFormatAndSamplesAreComplete) {
  struct Case {
    const char* name;
    Bytes image;
    size_t complete;  // bytes up to the end of whichever of the two chunks comes last
  };
  // The sums count header, pad and body by hand. The first image is complete at 12 + 12 + 26 + 20
  // = 70 of its 88 bytes, the second at 12 + 16 + 24 = 52 of 64. Cuts beyond that fall inside a
  // later chunk and must not matter.
  const Case cases[] = {
      {"odd chunk, format, data, tags",
       ImageBuilder()
           .Chunk("junk", Samples(3))
           .Chunk("fmt ", Fmt(1, 2, 22050, 16, 18))
           .Chunk("data", Samples(12))
           .Chunk("LIST", Samples(9))
           .Build(),
       12 + (8 + 4) + (8 + 18) + (8 + 12)},
      {"odd data, format, cue points",
       ImageBuilder().Chunk("data", Samples(7)).Chunk("fmt ", kMono8).Chunk("cue ", Samples(4)).Build(),
       12 + (8 + 8) + (8 + 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result whole = Parse(c.image);
    ASSERT_TRUE(whole.ok);
    // Runs from the empty image up to and including the uncut one, so both ends and the exact
    // turning point are tried.
    for (size_t n = 0; n <= c.image.size(); ++n) {
      SCOPED_TRACE("cut to " + std::to_string(n) + " bytes");
      const Result cut = Parse(c.image, n);
      EXPECT_EQ(cut.ok, n >= c.complete) << "got " << cut.ok << ", expected " << (n >= c.complete);
      if (cut.ok) {
        EXPECT_EQ(cut.offset, whole.offset);
        EXPECT_EQ(cut.size, whole.size);
      }
    }
  }
}

// The shipped clips: each in exactly the format and size the sound bank expects.
struct ClipSpec {
  // Also the name of the file, which ReadClip looks up as "<number>.wav".
  int number;
  uint16_t channels;
  uint16_t bits;
  uint32_t rate;
  // Length of the data chunk without its pad byte, so odd values such as 1295 are right as they
  // stand.
  uint32_t size;
  bool trailingChunk;  // a tag chunk after the samples that readers have to step over
};

constexpr ClipSpec kClips[] = {
    {133, 1, 8, 22050, 184, false},   {134, 1, 8, 22050, 1188, true},  {135, 2, 8, 22050, 1960, false},
    {136, 1, 8, 22254, 830, false},   {137, 1, 8, 22254, 1295, true},  {138, 1, 8, 8000, 10575, false},
    {139, 1, 8, 8000, 10575, false},  {140, 1, 8, 8000, 10575, false}, {141, 1, 8, 8000, 10575, false},
    {142, 1, 8, 7000, 13749, false},  {143, 1, 8, 11000, 1937, false}, {144, 1, 16, 22050, 3446, false},
    {145, 1, 16, 22050, 3446, false}, {146, 1, 8, 22050, 1746, false}, {147, 1, 16, 8000, 12048, false},
};

// A file that cannot be opened records a failure and yields no bytes; Parse then refuses the empty
// image and the caller's ASSERT_TRUE ends that test.
Bytes ReadClip(int number) {
  const std::string path = std::string(GRAVELORN_SOURCE_DIR) + "/resources/sounds/" + std::to_string(number) + ".wav";
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot open " << path;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Samples as signed values on the 16-bit scale, whatever the clip's own size.
std::vector<int> Levels(const uint8_t* data, uint32_t size, uint16_t bits) {
  std::vector<int> out;
  if (bits == 8) {
    for (uint32_t i = 0; i < size; ++i) out.push_back((data[i] - 128) * 256);
  } else {
    for (uint32_t i = 0; i + 1 < size; i += 2) out.push_back(static_cast<int16_t>(data[i] | data[i + 1] << 8));
  }
  return out;
}

TEST(GeneratedClips, MatchTheFormatsAndSizesOfTheSoundBank) {
  for (const ClipSpec& clip : kClips) {
    SCOPED_TRACE("#" + std::to_string(clip.number));
    const Bytes image = ReadClip(clip.number);
    const Result r = Parse(image);
    ASSERT_TRUE(r.ok);
    ExpectFormat(r.format, clip.channels, clip.rate, clip.bits);
    EXPECT_EQ(r.size, clip.size);
    // Where the next chunk would begin: an odd sample count is followed by one pad byte, so 1295
    // bytes take up 1296.
    const size_t end = r.offset + r.size + (r.size & 1);
    if (clip.trailingChunk) {
      // Must stop the test if it fails, because the next line reads four bytes at `end`. Eight
      // bytes is the smallest possible chunk, a header alone.
      ASSERT_GE(image.size(), end + 8);
      EXPECT_EQ(std::string(image.begin() + end, image.begin() + end + 4), "LIST");
    } else {
      EXPECT_EQ(image.size(), end) << "unexpected bytes after the samples";
    }
  }
}

// None clips, none is silent: the loudest sample lies between -18 dB and full scale.
TEST(GeneratedClips, PeakBelowFullScaleAndAudible) {
  for (const ClipSpec& clip : kClips) {
    SCOPED_TRACE("#" + std::to_string(clip.number));
    const Bytes image = ReadClip(clip.number);
    const Result r = Parse(image);
    ASSERT_TRUE(r.ok);
    int peak = 0;
    for (int v : Levels(image.data() + r.offset, r.size, clip.bits)) peak = std::max(peak, std::abs(v));
    // The largest positive 8-bit level is 127 * 256 = 32512. Since the peak must stay below it,
    // sample bytes 255, 1 and 0 count as clipping, while 2, at -32256, still passes.
    const int fullScale = clip.bits == 8 ? 127 * 256 : 32767;
    EXPECT_LT(peak, fullScale);
    // 32768 / 8 = 4096 is about -18 dB. An 8-bit clip therefore needs a sample at least 17 steps
    // from the middle, as 16 steps give exactly 4096.
    EXPECT_GT(peak, 32768 / 8);
  }
}

// The engine loops restart without a click: the step from the last sample back to the first is
// no bigger than a few typical steps inside the loop, the level either side is alike, and the
// loop begins at an upward zero crossing.
TEST(GeneratedClips, EngineLoopsJoinSmoothly) {
  for (int number : {138, 139, 140, 141}) {
    SCOPED_TRACE("#" + std::to_string(number));
    const Bytes image = ReadClip(number);
    const Result r = Parse(image);
    ASSERT_TRUE(r.ok);
    const std::vector<int> x = Levels(image.data() + r.offset, r.size, r.format.bitsPerSample);
    // Also guards what follows: front() and back() need samples, and the two 800-sample windows
    // must fit without overlapping.
    ASSERT_GT(x.size(), 2000u);
    // The mean absolute step between neighbours sets the scale, so the limit on the seam adapts to
    // how lively the loop is.
    double steps = 0;
    for (size_t i = 1; i < x.size(); ++i) steps += std::abs(x[i] - x[i - 1]);
    const double typical = steps / static_cast<double>(x.size() - 1);
    EXPECT_LE(std::abs(x.front() - x.back()), 4 * typical);
    // It starts on a zero crossing: a restart from the top, after a stop, does not click either.
    EXPECT_LE(std::abs(x.front()), 256) << "first sample";
    // 256 is one step of an 8-bit clip. Together with the sign checks below, an 8-bit loop must
    // end on byte 127 or 128 and begin on 128 or 129.
    EXPECT_LE(std::abs(x.back()), 256) << "last sample";
    EXPECT_LE(x.back(), 0);
    EXPECT_GE(x.front(), 0);

    // Root mean square of `count` levels starting at `from`; the range must lie within x. It sums
    // in double because 800 squares of 16-bit levels can overflow an int.
    auto rms = [&](size_t from, size_t count) {
      double sum = 0;
      for (size_t i = from; i < from + count; ++i) sum += double(x[i]) * x[i];
      return std::sqrt(sum / static_cast<double>(count));
    };
    const size_t window = 800;  // 0.1 s
    const double head = rms(0, window), tail = rms(x.size() - window, window);
    // Larger over smaller, so it does not matter which end is louder: 3000 against 2000 is 1.5 and
    // passes. A silent end divides by zero, and neither infinity nor NaN is below 1.6, so that
    // fails too.
    EXPECT_LT(std::max(head, tail) / std::min(head, tail), 1.6) << "head " << head << ", tail " << tail;
  }
}

}  // namespace
