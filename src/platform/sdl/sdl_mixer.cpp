// The mixer on SDL2_mixer. SDL2_mixer opens the device and calls our bus from
// its music hook; the voices are mixed here in floating point, because its own
// channels are summed into 16 bits with saturation, where no limiter can undo
// the clipping of a chain of thirty explosions.
#include "platform/sdl/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/platform_mixer.h"
#include "sound/mixer_gains.h"

struct platform::Mixer {
  int frequency;
  Uint16 format;
  int channels;
};

struct platform::SoundBuffer {
  SoundFormat format;
  std::vector<uint8_t> raw;  // the samples in the clip's own format (originals only)
  SoundBuffer* source;       // whose samples play: itself, or the original of a duplicate
  float* samples;            // stereo frames at the device rate (originals only)
  uint32_t frames;
  // The voice, shared with the audio thread under gLock.
  bool playing, looping;
  uint32_t position;
  float gainLeft, gainRight;
  int32_t pan, volume;
};

namespace {
constexpr int kMaxBuffers = 256;  // the game makes 62
constexpr int kBlock = 512;       // frames mixed at a time
constexpr int kMaxLookahead = 2048;

platform::Mixer gMixer;
bool gOpen = false;
bool gDetached = false;
std::mutex gLock;  // the voices: the game thread starts and stops them, the audio thread plays them
platform::SoundBuffer* gBuffers[kMaxBuffers];
int gBufferCount = 0;
std::atomic<float> gMasterGain{1.0f};

// The look-ahead limiter. Each frame asks for the gain that keeps it under the
// ceiling; the lowest request of the window ahead is held, released slowly,
// and averaged over the window, so the gain is never above a frame's request
// when that frame leaves the delay line, and never jumps.
struct Limiter {
  int length;  // look-ahead in frames; the delay line holds this many
  float releaseCoef;
  // Window minimum of the requests: a queue of (frame, request) with rising requests.
  uint64_t minFrame[kMaxLookahead + 1];
  float minValue[kMaxLookahead + 1];
  int minHead, minSize;
  float released;
  float box[kMaxLookahead];
  double boxSum;
  float delay[2 * kMaxLookahead];
  int cursor;
  uint64_t frame;
  sdlmix::BusStats stats;
};
Limiter gLimiter;

void ResetLimiter(int rate) {
  Limiter& l = gLimiter;
  l.length = std::clamp(static_cast<int>(std::lround(rate * sdlmix::kLookaheadMs / 1000.0f)), 1, kMaxLookahead);
  l.releaseCoef = 1.0f - std::exp(-1.0f / (rate * sdlmix::kReleaseMs / 1000.0f));
  l.minHead = l.minSize = 0;
  l.released = 1.0f;
  std::fill(l.box, l.box + l.length, 1.0f);
  l.boxSum = l.length;
  std::fill(l.delay, l.delay + 2 * l.length, 0.0f);
  l.cursor = 0;
  l.frame = 0;
  l.stats = sdlmix::BusStats{0, 0, 1.0f, 0.0f};
}

// One stereo frame in, the frame from `length` frames ago out.
void Limit(float inLeft, float inRight, float* outLeft, float* outRight) {
  Limiter& l = gLimiter;
  const float peak = std::max(std::fabs(inLeft), std::fabs(inRight));
  const float request = peak > sdlmix::kCeiling ? sdlmix::kCeiling / peak : 1.0f;
  l.stats.peakIn = std::max(l.stats.peakIn, peak);

  // The window is this frame and the `length` before it: the frame leaving the
  // delay line now and every frame the box average below reaches back over.
  const int capacity = kMaxLookahead + 1;
  while (l.minSize > 0 && l.minValue[(l.minHead + l.minSize - 1) % capacity] >= request) --l.minSize;
  const int tail = (l.minHead + l.minSize) % capacity;
  l.minFrame[tail] = l.frame;
  l.minValue[tail] = request;
  ++l.minSize;
  while (l.minFrame[l.minHead] + static_cast<uint64_t>(l.length) < l.frame) {
    l.minHead = (l.minHead + 1) % capacity;
    --l.minSize;
  }
  const float held = l.minValue[l.minHead];

  l.released = held < l.released ? held : l.released + (held - l.released) * l.releaseCoef;
  const int slot = static_cast<int>(l.frame % static_cast<uint64_t>(l.length));
  l.boxSum += static_cast<double>(l.released) - l.box[slot];
  l.box[slot] = l.released;
  const float gain = std::min(1.0f, static_cast<float>(l.boxSum / l.length));

  const float left = l.delay[2 * slot], right = l.delay[2 * slot + 1];
  l.delay[2 * slot] = inLeft;
  l.delay[2 * slot + 1] = inRight;
  // Rounding in the running sum must not let a frame through above the ceiling.
  *outLeft = std::clamp(left * gain, -sdlmix::kCeiling, sdlmix::kCeiling);
  *outRight = std::clamp(right * gain, -sdlmix::kCeiling, sdlmix::kCeiling);

  ++l.frame;
  ++l.stats.frames;
  if (gain < 0.9999f) ++l.stats.framesLimited;
  l.stats.lowestGain = std::min(l.stats.lowestGain, gain);
}

// Adds every playing voice into `mix` (stereo, `frames` long, zeroed here).
void MixVoices(float* mix, int frames) {
  std::memset(mix, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  std::lock_guard<std::mutex> hold(gLock);
  for (int v = 0; v < gBufferCount; ++v) {
    platform::SoundBuffer* b = gBuffers[v];
    if (!b->playing) continue;
    const float* src = b->source->samples;
    const uint32_t length = b->source->frames;
    if (!src || length == 0) {
      b->playing = false;
      continue;
    }
    uint32_t p = b->position;
    for (int i = 0; i < frames; ++i) {
      mix[2 * i] += src[2 * p] * b->gainLeft;
      mix[2 * i + 1] += src[2 * p + 1] * b->gainRight;
      if (++p < length) continue;
      p = 0;
      if (!b->looping) {
        b->playing = false;
        break;
      }
    }
    b->position = p;
  }
}

void RenderBlock(int16_t* out, int frames) {
  float mix[2 * kBlock];
  MixVoices(mix, frames);
  const float gain = gMasterGain.load(std::memory_order_relaxed) * sdlmix::kHeadroom;
  for (int i = 0; i < frames; ++i) {
    float left, right;
    Limit(mix[2 * i] * gain, mix[2 * i + 1] * gain, &left, &right);
    out[2 * i] = static_cast<int16_t>(std::lrint(left * 32767.0f));
    out[2 * i + 1] = static_cast<int16_t>(std::lrint(right * 32767.0f));
  }
}

// SDL2_mixer's music hook: fills the device's buffer with the bus.
void SDLCALL DeviceCallback(void*, Uint8* stream, int len) {
  const int channels = gMixer.channels;
  const int frames = len / static_cast<int>(sizeof(int16_t)) / channels;
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  int16_t stereo[2 * kBlock];
  for (int done = 0; done < frames;) {
    const int n = std::min(kBlock, frames - done);
    RenderBlock(stereo, n);
    for (int i = 0; i < n; ++i) {
      int16_t* frame = out + static_cast<size_t>(done + i) * channels;
      if (channels == 1) {
        frame[0] = static_cast<int16_t>((stereo[2 * i] + stereo[2 * i + 1]) / 2);
      } else {
        frame[0] = stereo[2 * i];
        frame[1] = stereo[2 * i + 1];
        for (int c = 2; c < channels; ++c) frame[c] = 0;
      }
    }
    done += n;
  }
}

void ApplyGains(platform::SoundBuffer* b) {
  const SideGains g = GainsFor(b->volume, b->pan);
  std::lock_guard<std::mutex> hold(gLock);
  b->gainLeft = static_cast<float>(g.left);
  b->gainRight = static_cast<float>(g.right);
}

// Stops every voice that plays these samples, before they change or go.
void SilenceSource(platform::SoundBuffer* source) {
  for (int v = 0; v < gBufferCount; ++v)
    if (gBuffers[v]->source == source) gBuffers[v]->playing = false, gBuffers[v]->position = 0;
}

void FreeSamples(platform::SoundBuffer* b) {
  {
    std::lock_guard<std::mutex> hold(gLock);
    SilenceSource(b);
    b->frames = 0;
  }
  std::free(b->samples);
  b->samples = nullptr;
}

platform::SoundBuffer* Register(platform::SoundBuffer* b) {
  std::lock_guard<std::mutex> hold(gLock);
  if (gBufferCount == kMaxBuffers) {
    delete b;
    return nullptr;
  }
  gBuffers[gBufferCount++] = b;
  return b;
}
}  // namespace

namespace sdlmix {

void SetMasterGain(float gain) { gMasterGain.store(std::max(0.0f, gain), std::memory_order_relaxed); }

void DetachFromDevice() {
  if (gOpen && !gDetached) Mix_HookMusic(nullptr, nullptr);  // returns once the audio thread is out of the hook
  gDetached = true;
}

int MixRate() { return gOpen ? gMixer.frequency : 0; }

void RenderMix(int16_t* out, int frames) {
  for (int done = 0; done < frames;) {
    const int n = std::min(kBlock, frames - done);
    RenderBlock(out + 2 * static_cast<size_t>(done), n);
    done += n;
  }
}

void RenderBareMix(float* out, int frames) {
  for (int done = 0; done < frames;) {
    const int n = std::min(kBlock, frames - done);
    MixVoices(out + 2 * static_cast<size_t>(done), n);
    done += n;
  }
}

BusStats Stats() { return gLimiter.stats; }

}  // namespace sdlmix

namespace platform {

Mixer* CreateMixer() {
  if (gOpen) return &gMixer;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  gMixer = Mixer{};
  Mix_QuerySpec(&gMixer.frequency, &gMixer.format, &gMixer.channels);
  if (gMixer.format != AUDIO_S16SYS || gMixer.channels < 1) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(0);  // every voice is ours
  ResetLimiter(gMixer.frequency);
  gOpen = true;
  if (!gDetached) Mix_HookMusic(DeviceCallback, nullptr);
  return &gMixer;
}

bool SetMixerCooperation(Mixer* mixer) { return mixer != nullptr && gOpen; }

void ReleaseMixer(Mixer* mixer) {
  if (!mixer || !gOpen) return;
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOpen = false;
  gDetached = false;
}

SoundBuffer* CreateSoundBuffer(Mixer* mixer, const SoundFormat& format, uint32_t size) {
  if (!mixer || size == 0) return nullptr;
  if (format.channels < 1 || format.channels > 2 || (format.bitsPerSample != 8 && format.bitsPerSample != 16))
    return nullptr;
  SoundBuffer* b = new SoundBuffer{};
  b->format = format;
  b->raw.assign(size, 0);
  b->source = b;
  b->gainLeft = b->gainRight = 1.0f;
  return Register(b);
}

SoundBuffer* DuplicateSoundBuffer(Mixer* mixer, SoundBuffer* original) {
  if (!mixer || !original) return nullptr;
  SoundBuffer* b = new SoundBuffer{};
  b->format = original->format;
  b->source = original->source;
  b->gainLeft = b->gainRight = 1.0f;
  return Register(b);
}

void ReleaseSoundBuffer(SoundBuffer* buffer) {
  if (!buffer) return;
  {
    std::lock_guard<std::mutex> hold(gLock);
    buffer->playing = false;
    SoundBuffer** end = gBuffers + gBufferCount;
    SoundBuffer** at = std::find(gBuffers, end, buffer);
    if (at != end) {
      *at = gBuffers[--gBufferCount];
    }
  }
  if (buffer->source == buffer) FreeSamples(buffer);
  delete buffer;
}

bool LockBuffer(SoundBuffer* buffer, uint32_t offset, uint32_t size, uint8_t** region1, uint32_t* size1,
                uint8_t** region2, uint32_t* size2) {
  if (!buffer || buffer->source != buffer || offset > buffer->raw.size() || size > buffer->raw.size() - offset)
    return false;
  *region1 = buffer->raw.data() + offset;
  *size1 = size;
  *region2 = nullptr;
  *size2 = 0;
  return true;
}

void UnlockBuffer(SoundBuffer* buffer, uint8_t*, uint32_t, uint8_t*, uint32_t) {
  if (!buffer || buffer->source != buffer || !gOpen) return;
  FreeSamples(buffer);
  const SoundFormat& f = buffer->format;
  SDL_AudioCVT cvt;
  const SDL_AudioFormat from = f.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(f.channels), static_cast<int>(f.samplesPerSec), AUDIO_F32SYS, 2,
                        gMixer.frequency) < 0)
    return;
  const uint32_t frame = f.channels * (f.bitsPerSample / 8);
  cvt.len = static_cast<int>(buffer->raw.size() / frame * frame);  // whole sample frames only
  cvt.buf = static_cast<Uint8*>(std::calloc(static_cast<size_t>(cvt.len) * cvt.len_mult + 16, 1));
  if (!cvt.buf) return;
  std::memcpy(cvt.buf, buffer->raw.data(), static_cast<size_t>(cvt.len));
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    std::free(cvt.buf);
    return;
  }
  const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
  std::lock_guard<std::mutex> hold(gLock);
  buffer->samples = reinterpret_cast<float*>(cvt.buf);
  buffer->frames = static_cast<uint32_t>(bytes) / (2 * sizeof(float));
}

bool GetBufferStatus(SoundBuffer* buffer, uint32_t* status) {
  if (!buffer) return false;
  std::lock_guard<std::mutex> hold(gLock);
  *status = buffer->playing ? (BufferPlaying | (buffer->looping ? BufferLooping : 0u)) : 0u;  // never lost
  return true;
}

bool PlayBuffer(SoundBuffer* buffer, bool looping) {
  if (!buffer || !buffer->source->samples) return false;
  const SideGains g = GainsFor(buffer->volume, buffer->pan);
  std::lock_guard<std::mutex> hold(gLock);
  buffer->gainLeft = static_cast<float>(g.left);
  buffer->gainRight = static_cast<float>(g.right);
  buffer->looping = looping;
  buffer->playing = true;  // a playing buffer goes on from where it is
  return true;
}

void StopBuffer(SoundBuffer* buffer) {
  if (!buffer) return;
  std::lock_guard<std::mutex> hold(gLock);
  buffer->playing = false;
}

void RewindBuffer(SoundBuffer* buffer) {
  if (!buffer) return;
  std::lock_guard<std::mutex> hold(gLock);
  buffer->position = 0;
}

void SetBufferPan(SoundBuffer* buffer, int32_t pan) {
  if (!buffer) return;
  buffer->pan = pan;
  ApplyGains(buffer);
}

void SetBufferVolume(SoundBuffer* buffer, int32_t volume) {
  if (!buffer) return;
  buffer->volume = volume;
  ApplyGains(buffer);
}

bool RestoreBuffer(SoundBuffer* buffer) { return buffer != nullptr; }

// The player's master volume is the bus's master gain, in front of the headroom and the limiter.
void SetMasterAttenuation(Mixer* mixer, int32_t volume) {
  if (!mixer) return;
  sdlmix::SetMasterGain(static_cast<float>(GainOfAttenuation(volume)));
}

}  // namespace platform
