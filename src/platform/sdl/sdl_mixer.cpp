// The mixer on SDL2_mixer: every buffer is a mixer channel reserved for it;
// "playing" is that channel's state, stop and rewind is halting it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform_mixer.h"
#include "sound/mixer_gains.h"

struct platform::Mixer {
  int frequency;
  Uint16 format;
  int channels;
  int nextChannel;
};

struct platform::SoundBuffer {
  SoundFormat format;
  std::vector<uint8_t> raw;  // the samples in the clip's own format (originals only)
  SoundBuffer* source;       // whose samples play: itself, or the original of a duplicate
  Mix_Chunk* chunk;          // the samples converted for the device (originals only)
  Uint8* converted;
  int channel;
  int32_t pan, volume;
};

namespace {
platform::Mixer gMixer;
bool gOpen = false;

void FreeChunk(platform::SoundBuffer* b) {
  if (b->chunk) Mix_FreeChunk(b->chunk);
  std::free(b->converted);
  b->chunk = nullptr;
  b->converted = nullptr;
}

void ApplyGains(platform::SoundBuffer* b) {
  const SideGains g = GainsFor(b->volume, b->pan);
  Mix_SetPanning(b->channel, static_cast<Uint8>(g.left * 255.0 + 0.5), static_cast<Uint8>(g.right * 255.0 + 0.5));
}

int ReserveChannel(platform::Mixer* m) {
  const int channel = m->nextChannel++;
  Mix_AllocateChannels(m->nextChannel);
  Mix_Volume(channel, MIX_MAX_VOLUME);
  return channel;
}
}  // namespace

namespace platform {

Mixer* CreateMixer() {
  if (gOpen) return &gMixer;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(0);
  gMixer = Mixer{};
  Mix_QuerySpec(&gMixer.frequency, &gMixer.format, &gMixer.channels);
  gOpen = true;
  return &gMixer;
}

bool SetMixerCooperation(Mixer* mixer) { return mixer != nullptr && gOpen; }

void ReleaseMixer(Mixer* mixer) {
  if (!mixer || !gOpen) return;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOpen = false;
}

SoundBuffer* CreateSoundBuffer(Mixer* mixer, const SoundFormat& format, uint32_t size) {
  if (!mixer || size == 0) return nullptr;
  if (format.channels < 1 || format.channels > 2 || (format.bitsPerSample != 8 && format.bitsPerSample != 16))
    return nullptr;
  SoundBuffer* b = new SoundBuffer{};
  b->format = format;
  b->raw.assign(size, 0);
  b->source = b;
  b->channel = ReserveChannel(mixer);
  return b;
}

SoundBuffer* DuplicateSoundBuffer(Mixer* mixer, SoundBuffer* original) {
  if (!mixer || !original) return nullptr;
  SoundBuffer* b = new SoundBuffer{};
  b->format = original->format;
  b->source = original->source;
  b->channel = ReserveChannel(mixer);
  return b;
}

void ReleaseSoundBuffer(SoundBuffer* buffer) {
  if (!buffer) return;
  Mix_HaltChannel(buffer->channel);
  if (buffer->source == buffer) FreeChunk(buffer);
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
  if (!buffer || buffer->source != buffer) return;
  Mix_HaltChannel(buffer->channel);
  FreeChunk(buffer);
  const SoundFormat& f = buffer->format;
  SDL_AudioCVT cvt;
  const SDL_AudioFormat from = f.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(f.channels), static_cast<int>(f.samplesPerSec), gMixer.format,
                        static_cast<Uint8>(gMixer.channels), gMixer.frequency) < 0)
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
  buffer->converted = cvt.buf;
  buffer->chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len));
}

bool GetBufferStatus(SoundBuffer* buffer, uint32_t* status) {
  if (!buffer) return false;
  *status = Mix_Playing(buffer->channel) ? BufferPlaying : 0u;  // SDL never loses samples
  return true;
}

bool PlayBuffer(SoundBuffer* buffer, bool looping) {
  if (!buffer || !buffer->source->chunk) return false;
  ApplyGains(buffer);
  return Mix_PlayChannel(buffer->channel, buffer->source->chunk, looping ? -1 : 0) != -1;
}

void StopBuffer(SoundBuffer* buffer) {
  if (buffer) Mix_HaltChannel(buffer->channel);
}

void RewindBuffer(SoundBuffer*) {}  // a halted channel starts from the beginning next time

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

}  // namespace platform
