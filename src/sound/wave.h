#pragma once

#include <cstddef>
#include <cstdint>

// The format block of a RIFF WAVE image, as stored in its "fmt " chunk.
struct WaveFormat {
  uint16_t formatTag, channels;
  uint32_t samplesPerSec, avgBytesPerSec;
  uint16_t blockAlign, bitsPerSample;
};

// Finds the format and the sample bytes of a RIFF WAVE image of imageSize bytes. On success
// *data points into the image (nothing is copied) and *size is the data chunk's length; on
// failure the outputs are left as they were.
//
// Chunks are walked from byte 12 while a header starts inside the RIFF length; the walk stops as
// soon as the first "fmt " and the first "data" chunk are both known, so whatever follows the
// data (tags, cue lists) is never looked at. Every length is checked against the bytes really
// present, so no input makes it read outside the image. Only what the mixer plays is accepted:
// uncompressed PCM, mono or stereo, 8 or 16 bits, a non-zero rate and a matching block size.
bool ParseWave(const uint8_t* image, size_t imageSize, WaveFormat* format, const uint8_t** data, uint32_t* size);
