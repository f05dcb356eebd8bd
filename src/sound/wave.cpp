#include "sound/wave.h"

#include <cstring>

namespace {

constexpr uint64_t kRiffHeaderBytes = 12;  // "RIFF", length, "WAVE"
constexpr uint64_t kChunkHeaderBytes = 8;  // identifier, length
constexpr uint32_t kShortestFormat = 14;   // the old format block, which stops before the sample size
constexpr uint16_t kPcm = 1;

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool HasTag(const uint8_t* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

// Reads a format block of `length` bytes (all present) and refuses what the mixer cannot play.
bool ReadFormat(const uint8_t* block, uint32_t length, WaveFormat* format) {
  if (length < kShortestFormat) return false;
  WaveFormat f{};
  f.formatTag = Read16(block);
  f.channels = Read16(block + 2);
  f.samplesPerSec = Read32(block + 4);
  f.avgBytesPerSec = Read32(block + 8);
  f.blockAlign = Read16(block + 12);
  if (f.formatTag != kPcm || (f.channels != 1 && f.channels != 2) || f.samplesPerSec == 0) return false;
  // A 14-byte block has no sample size; for PCM it is the frame size shared among the channels.
  f.bitsPerSample = length >= 16 ? Read16(block + 14) : static_cast<uint16_t>(f.blockAlign * 8 / f.channels);
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  // The samples are handed to the mixer in frames of this size, so it has to agree.
  if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
  *format = f;
  return true;
}

}  // namespace

bool ParseWave(const uint8_t* image, size_t imageSize, WaveFormat* format, const uint8_t** data, uint32_t* size) {
  if (image == nullptr || format == nullptr || data == nullptr || size == nullptr) return false;
  if (imageSize < kRiffHeaderBytes || !HasTag(image, "RIFF") || !HasTag(image + 8, "WAVE")) return false;

  // The RIFF length only says where to stop looking for chunks; what may be read is bounded by
  // imageSize alone, whatever the length claims.
  const uint64_t riffEnd = 8 + static_cast<uint64_t>(Read32(image + 4));
  const uint64_t available = imageSize;

  WaveFormat foundFormat{};
  const uint8_t* foundData = nullptr;
  uint32_t foundSize = 0;
  bool haveFormat = false;
  bool haveData = false;

  uint64_t pos = kRiffHeaderBytes;
  while (pos < riffEnd) {
    // pos can stand one past the end after a pad byte that the image does not have.
    if (pos > available || available - pos < kChunkHeaderBytes) return false;
    const uint8_t* header = image + pos;
    const uint32_t length = Read32(header + 4);
    const uint64_t body = pos + kChunkHeaderBytes;
    if (length > available - body) return false;

    if (!haveFormat && HasTag(header, "fmt ")) {
      if (!ReadFormat(image + body, length, &foundFormat)) return false;
      haveFormat = true;
    } else if (!haveData && HasTag(header, "data")) {
      foundData = image + body;
      foundSize = length;
      haveData = true;
    }
    if (haveFormat && haveData) {
      *format = foundFormat;
      *data = foundData;
      *size = foundSize;
      return true;
    }
    pos = body + length + (length & 1u);  // chunks start on even offsets
  }
  return false;
}
