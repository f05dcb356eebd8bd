// The real mixer on SDL's dummy audio driver: the clips load into buffers,
// play, loop, play as several copies at once, and stop.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/platform_mixer.h"
#include "sound/wave.h"

namespace {

std::vector<uint8_t> Clip(int number) {
  char path[512];
  std::snprintf(path, sizeof path, "%s/resources/sounds/%d.wav", GRAVELORN_SOURCE_DIR, number);
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

platform::SoundBuffer* Load(platform::Mixer* mixer, const std::vector<uint8_t>& image) {
  WaveFormat f;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!ParseWave(image.data(), image.size(), &f, &data, &size)) return nullptr;
  platform::SoundBuffer* b =
      platform::CreateSoundBuffer(mixer, platform::SoundFormat{f.channels, f.bitsPerSample, f.samplesPerSec}, size);
  uint8_t *r1, *r2;
  uint32_t n1, n2;
  if (!b || !platform::LockBuffer(b, 0, size, &r1, &n1, &r2, &n2)) return nullptr;
  std::copy(data, data + n1, r1);
  platform::UnlockBuffer(b, r1, n1, r2, n2);
  return b;
}

bool Playing(platform::SoundBuffer* b) {
  uint32_t status = 0;
  return platform::GetBufferStatus(b, &status) && (status & platform::BufferPlaying);
}

}  // namespace

TEST(SdlMixer, PlaysLoopsAndStopsOnTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::Mixer* mixer = platform::CreateMixer();
  ASSERT_NE(mixer, nullptr) << SDL_GetError();
  ASSERT_TRUE(platform::SetMixerCooperation(mixer));

  platform::SoundBuffer* explosion = Load(mixer, Clip(147));  // 16-bit, 8000 Hz
  platform::SoundBuffer* engine = Load(mixer, Clip(138));     // 8-bit loop
  platform::SoundBuffer* button = Load(mixer, Clip(135));     // stereo
  ASSERT_NE(explosion, nullptr);
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(button, nullptr);
  platform::SoundBuffer* second = platform::DuplicateSoundBuffer(mixer, explosion);
  ASSERT_NE(second, nullptr);

  platform::SetBufferPan(explosion, -600);
  platform::SetBufferVolume(explosion, -1200);
  EXPECT_TRUE(platform::PlayBuffer(explosion, false));
  EXPECT_TRUE(platform::PlayBuffer(second, false));
  EXPECT_TRUE(platform::PlayBuffer(engine, true));
  EXPECT_TRUE(platform::PlayBuffer(button, false));
  EXPECT_TRUE(Playing(explosion));
  EXPECT_TRUE(Playing(second));  // two copies of one clip at once
  EXPECT_TRUE(Playing(engine));

  SDL_Delay(300);  // the button clip lasts 44 ms, the loop goes on
  EXPECT_FALSE(Playing(button));
  EXPECT_TRUE(Playing(engine));

  platform::StopBuffer(engine);
  platform::RewindBuffer(engine);
  EXPECT_FALSE(Playing(engine));
  EXPECT_TRUE(platform::PlayBuffer(engine, true));  // starts again after a stop
  EXPECT_TRUE(Playing(engine));

  platform::ReleaseSoundBuffer(second);
  platform::ReleaseSoundBuffer(explosion);
  platform::ReleaseSoundBuffer(engine);
  platform::ReleaseSoundBuffer(button);
  platform::ReleaseMixer(mixer);
}
