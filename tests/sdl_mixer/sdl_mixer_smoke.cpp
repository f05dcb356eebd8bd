// The real mixer on SDL's dummy audio driver: the clips load into buffers,
// play, loop, play as several copies at once, and stop; the bus keeps a chain
// of explosions under its ceiling and leaves a single one alone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/platform_mixer.h"
#include "platform/sdl/sdl_mixer.h"
#include "sound/mixer_gains.h"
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

namespace {

// A mixer that only the test advances.
class SdlMixerBus : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixer_ = platform::CreateMixer();
    ASSERT_NE(mixer_, nullptr) << SDL_GetError();
    sdlmix::DetachFromDevice();
    sdlmix::SetMasterGain(1.0f);
    explosion_[0] = Load(mixer_, Clip(147));
    engine_ = Load(mixer_, Clip(138));
    ASSERT_NE(explosion_[0], nullptr);
    ASSERT_NE(engine_, nullptr);
    for (int i = 1; i < 30; ++i) explosion_[i] = platform::DuplicateSoundBuffer(mixer_, explosion_[0]);
  }
  void TearDown() override {
    for (platform::SoundBuffer* b : explosion_) platform::ReleaseSoundBuffer(b);
    platform::ReleaseSoundBuffer(engine_);
    platform::ReleaseMixer(mixer_);
    sdlmix::SetMasterGain(1.0f);
  }
  // Largest absolute output sample over the next `ms` milliseconds.
  int Render(int ms) {
    std::vector<int16_t> out(2 * static_cast<size_t>(sdlmix::MixRate() * ms / 1000));
    sdlmix::RenderMix(out.data(), static_cast<int>(out.size() / 2));
    int peak = 0;
    for (int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
  }

  platform::Mixer* mixer_ = nullptr;
  platform::SoundBuffer* explosion_[30] = {};
  platform::SoundBuffer* engine_ = nullptr;
};

const int kCeiling16 = static_cast<int>(std::lround(sdlmix::kCeiling * 32767.0f));

}  // namespace

TEST_F(SdlMixerBus, OneExplosionOverTheEngineIsNotTouched) {
  platform::PlayBuffer(engine_, true);
  platform::PlayBuffer(explosion_[0], false);
  const int peak = Render(2000);
  const sdlmix::BusStats s = sdlmix::Stats();
  EXPECT_EQ(s.framesLimited, 0u);
  EXPECT_EQ(s.lowestGain, 1.0f);
  EXPECT_LT(s.peakIn, sdlmix::kCeiling);
  // What goes out is what came in, after the headroom.
  EXPECT_NEAR(peak, s.peakIn * 32767.0f, 1.0f);
  EXPECT_GT(peak, 32767 / 4);
}

TEST_F(SdlMixerBus, ThirtyExplosionsAtOnceStayUnderTheCeilingAtAnyMasterGain) {
  for (float master : {1.0f, 4.0f}) {
    sdlmix::SetMasterGain(master);
    platform::PlayBuffer(engine_, true);
    for (platform::SoundBuffer* b : explosion_) platform::PlayBuffer(b, false);
    const int peak = Render(2000);
    EXPECT_LE(peak, kCeiling16) << "master " << master;
    EXPECT_GT(peak, kCeiling16 * 9 / 10) << "master " << master;  // turned down to the ceiling, not below
  }
  EXPECT_GT(sdlmix::Stats().peakIn, 4.0f * sdlmix::kCeiling);  // the limiter had work to do
  EXPECT_LT(sdlmix::Stats().lowestGain, 0.25f);
}

TEST_F(SdlMixerBus, AfterAChainTheLimiterLetsGo) {
  platform::PlayBuffer(engine_, true);
  const int engineAlone = Render(1400);  // longer than the loop: its own peak
  for (platform::SoundBuffer* b : explosion_) platform::PlayBuffer(b, false);
  Render(1600);  // the explosions are over; the limiter is releasing
  Render(1000);
  EXPECT_NEAR(Render(1400), engineAlone, engineAlone / 50 + 1);  // the engine is back at its own level
}

// The player's master volume reaches the bus in front of the limiter: the
// engine alone (never limited) comes out at the volume's gain.
TEST_F(SdlMixerBus, TheMasterVolumeScalesTheBus) {
  platform::PlayBuffer(engine_, true);
  const int full = Render(1400);
  for (int32_t percent : {50, 10}) {
    platform::SetMasterAttenuation(mixer_, MasterAttenuation(percent));
    Render(50);  // what the limiter still holds in its look-ahead went out at the old gain
    const int peak = Render(1400);
    const double want = full * (percent / 100.0) * (percent / 100.0);
    EXPECT_NEAR(peak, want, full * 0.01 + 2) << percent << "%";
  }
  platform::SetMasterAttenuation(mixer_, MasterAttenuation(0));
  Render(50);
  EXPECT_EQ(Render(200), 0);
  EXPECT_EQ(sdlmix::Stats().framesLimited, 0u);
}
