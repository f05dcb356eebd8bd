// libFuzzer target for the WAVE parser; tools/sound/fuzz.sh builds and runs it.
// libFuzzer hands over a heap block of exactly `size` bytes, so the address sanitizer catches
// any read past the image; on top of that a successful parse must describe bytes inside it.
#include <cstdlib>

#include "sound/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* image, size_t imageSize) {
  WaveFormat format;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!ParseWave(image, imageSize, &format, &data, &size)) return 0;

  if (data < image || size > imageSize || data - image > static_cast<ptrdiff_t>(imageSize - size)) std::abort();
  if (format.formatTag != 1 || (format.channels != 1 && format.channels != 2) ||
      (format.bitsPerSample != 8 && format.bitsPerSample != 16) || format.samplesPerSec == 0 ||
      format.blockAlign != format.channels * format.bitsPerSample / 8) {
    std::abort();
  }
  // Touch every sample byte the way a mixer would when it copies them.
  volatile uint8_t sum = 0;
  for (uint32_t i = 0; i < size; ++i) sum = static_cast<uint8_t>(sum + data[i]);
  return 0;
}
