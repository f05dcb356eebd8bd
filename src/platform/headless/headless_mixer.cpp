/*
 * Mimics a sound device with a fixed table of buffers whose state tests can inspect. Creating or
 * duplicating claims a slot, a lock and unlock turn the bytes written into a checksum, and playing
 * notes the current tick. No timer runs: the end of a one-shot clip is worked out when its status
 * or description is asked for. All locks share one scratch area, so a fill must be unlocked before
 * the next lock begins.
 */
#include "platform/headless/headless_mixer.h"

#include <cstring>

#include "platform/platform.h"

struct platform::Mixer {
  int unused;
};

struct platform::SoundBuffer {
  bool inUse;
  headless::BufferInfo info;
  uint32_t startTick;
  uint32_t lengthMs;
};

namespace {
constexpr int kBuffers = 128;
platform::Mixer gMixer;
platform::SoundBuffer gBuffers[kBuffers];
// Its 65536 bytes are also the largest clip CreateSoundBuffer accepts, so a lock of a whole clip
// fits. The bytes are not kept per buffer.
uint8_t gLockArea[1 << 16];
bool gFailCreate = false, gFailCooperate = false, gFailDuplicates = false;
int32_t gMasterAttenuation = 0;

// The slot is wiped before it is claimed, so nothing of its former user shows. Returns null when
// all 128 are in use.
platform::SoundBuffer* NewBuffer() {
  for (platform::SoundBuffer& b : gBuffers) {
    if (!b.inUse) {
      b = platform::SoundBuffer{};
      b.inUse = true;
      return &b;
    }
  }
  return nullptr;
}

// Clears the playing flag once a one-shot clip has run its length: started at 1000 with 500 ms, it
// plays at 1499 and has ended at 1500. The unsigned difference stays right when the tick counter
// wraps. A looping buffer does not end by time.
bool StillPlaying(platform::SoundBuffer* b) {
  if (!b->info.playing) return false;
  if (!b->info.looping && platform::TickCount() - b->startTick >= b->lengthMs) b->info.playing = false;
  return b->info.playing;
}
}  // namespace

namespace headless {

// Frees every slot, so buffer pointers from before must not be used again.
void ResetMixer() {
  for (platform::SoundBuffer& b : gBuffers) b.inUse = false;
  gFailCreate = gFailCooperate = gFailDuplicates = false;
  gMasterAttenuation = 0;
}

int32_t MasterAttenuationSet() { return gMasterAttenuation; }

bool DescribeBuffer(const platform::SoundBuffer* buffer, BufferInfo* out) {
  if (!buffer || !buffer->inUse) return false;
  // The clip may have run out since the last query, so its flag is updated first. The cast is
  // allowed because the buffers themselves are not const.
  StillPlaying(const_cast<platform::SoundBuffer*>(buffer));
  *out = buffer->info;
  return true;
}

int32_t LiveBuffers() {
  int32_t n = 0;
  for (const platform::SoundBuffer& b : gBuffers) n += b.inUse ? 1 : 0;
  return n;
}

void FailMixer(bool create, bool cooperate) {
  gFailCreate = create;
  gFailCooperate = cooperate;
}
void FailDuplicates(bool fail) { gFailDuplicates = fail; }
// Loss also stops the sound. RestoreBuffer clears the mark but neither restarts nor refills the
// buffer.
void LoseSoundBuffers() {
  for (platform::SoundBuffer& b : gBuffers)
    if (b.inUse) b.info.lost = true, b.info.playing = false;
}

}  // namespace headless

namespace platform {

Mixer* CreateMixer() { return gFailCreate ? nullptr : &gMixer; }
bool SetMixerCooperation(Mixer*) { return !gFailCooperate; }
void ReleaseMixer(Mixer*) {}

SoundBuffer* CreateSoundBuffer(Mixer*, const SoundFormat& format, uint32_t size) {
  if (size == 0 || size > sizeof gLockArea) return nullptr;
  SoundBuffer* b = NewBuffer();
  if (!b) return nullptr;
  b->info.format = format;
  b->info.size = size;
  // At 22050 samples a second, mono, 8 bits, this is 22050, so a clip of 11025 bytes lasts 500 ms.
  // A rate of zero gives length 0, and a one-shot clip then ends at the first query.
  const uint32_t bytesPerSecond = format.samplesPerSec * format.channels * (format.bitsPerSample / 8);
  b->lengthMs = bytesPerSecond ? static_cast<uint32_t>(uint64_t{size} * 1000 / bytesPerSecond) : 0;
  return b;
}

// The copy takes over format, pan, volume, checksum and even the lost mark, but starts silent with
// no plays counted.
SoundBuffer* DuplicateSoundBuffer(Mixer*, SoundBuffer* original) {
  if (gFailDuplicates || !original || !original->inUse) return nullptr;
  SoundBuffer* b = NewBuffer();
  if (!b) return nullptr;
  b->info = original->info;
  b->info.playing = b->info.looping = false;
  b->info.plays = 0;
  b->info.duplicate = true;
  b->lengthMs = original->lengthMs;
  return b;
}

void ReleaseSoundBuffer(SoundBuffer* buffer) {
  if (buffer) buffer->inUse = false;
}

// Hands out the scratch area in one piece, so the second region is empty. It still holds whatever
// an earlier fill left there.
bool LockBuffer(SoundBuffer* buffer, uint32_t offset, uint32_t size, uint8_t** region1, uint32_t* size1,
                uint8_t** region2, uint32_t* size2) {
  if (!buffer || buffer->info.lost || offset + size > buffer->info.size) return false;
  *region1 = gLockArea;
  *size1 = size;
  *region2 = nullptr;
  *size2 = 0;
  return true;
}

// A 32-bit FNV-1a hash over the first region. Each unlock replaces the last sum, so after a fill
// in two parts it covers only the second.
void UnlockBuffer(SoundBuffer* buffer, uint8_t* region1, uint32_t size1, uint8_t*, uint32_t) {
  uint32_t sum = 2166136261u;
  for (uint32_t i = 0; i < size1; ++i) sum = (sum ^ region1[i]) * 16777619u;
  buffer->info.checksum = sum;
  buffer->info.fills += 1;
}

bool GetBufferStatus(SoundBuffer* buffer, uint32_t* status) {
  if (!buffer || !buffer->inUse) return false;
  *status = (StillPlaying(buffer) ? BufferPlaying : 0u) | (buffer->info.lost ? BufferLost : 0u) |
            (buffer->info.looping && buffer->info.playing ? BufferLooping : 0u);
  return true;
}

bool PlayBuffer(SoundBuffer* buffer, bool looping) {
  if (!buffer || buffer->info.lost) return false;
  buffer->info.playing = true;
  buffer->info.looping = looping;
  buffer->info.plays += 1;
  // Playing again restarts the clip's time from the beginning.
  buffer->startTick = TickCount();
  return true;
}

void StopBuffer(SoundBuffer* buffer) {
  if (buffer) buffer->info.playing = false;
}
void RewindBuffer(SoundBuffer*) {}
void SetBufferPan(SoundBuffer* buffer, int32_t pan) {
  if (buffer) buffer->info.pan = pan;
}
void SetBufferVolume(SoundBuffer* buffer, int32_t volume) {
  if (buffer) buffer->info.volume = volume;
}
void SetMasterAttenuation(Mixer*, int32_t volume) { gMasterAttenuation = volume; }

bool RestoreBuffer(SoundBuffer* buffer) {
  if (!buffer) return false;
  buffer->info.lost = false;
  return true;
}

}  // namespace platform
