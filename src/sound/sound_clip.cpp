/*
 * Loads wave resources into sound clips and plays them through a small set of buffers per clip, so
 * that one sound can overlap itself. LoadSoundClip takes a record from a fixed table, keeps
 * pointers into the resource and fills the buffers; PlayClip then asks FreeBuffer for one to
 * start. The sample pointer stays in the record because a lost buffer is filled from it again, so
 * the resource must outlive the clip. ReleaseClip gives back both the buffers and the record.
 */
#include "sound/sound_clip.h"

#include <cstring>

#include "platform/platform.h"

namespace {
// The records live here for the whole run: fifteen clips, no heap.
constexpr int32_t kClipRecords = 16;
SoundClip gClipRecords[kClipRecords];
bool gClipRecordUsed[kClipRecords];

SoundClip* NewClipRecord() {
  for (int32_t i = 0; i < kClipRecords; ++i) {
    if (!gClipRecordUsed[i]) {
      gClipRecordUsed[i] = true;
      // A reused record still holds the old clip's pointers. Zeroing makes current start at 0 and
      // leaves unfilled buffer slots null, which the null tests in StopClip and ReleaseClip rely
      // on.
      std::memset(&gClipRecords[i], 0, sizeof gClipRecords[i]);
      return &gClipRecords[i];
    }
  }
  return nullptr;
}
}  // namespace

bool FindWaveResource(const char* name, WaveFormat* format, const uint8_t** data, uint32_t* size) {
  platform::Bytes image;
  if (!platform::FindResource("WAVE", name, &image)) return false;
  return ParseWave(image.data, image.size, format, data, size);
}

SoundClip* LoadSoundClip(platform::Mixer* mixer, const char* name, int32_t copies) {
  WaveFormat format;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!FindWaveResource(name, &format, &data, &size)) return nullptr;
  if (copies < 1) copies = 1;
  // copies bounds every loop over buffers, so it must stay within the array: a request for 50
  // becomes 30, and 0 becomes 1.
  if (copies > SoundClip::kMaxCopies) copies = SoundClip::kMaxCopies;
  SoundClip* clip = NewClipRecord();
  if (!clip) return nullptr;
  clip->copies = copies;
  clip->data = data;
  clip->size = size;
  clip->buffers[0] = CreateClipBuffer(mixer, name);
  if (!clip->buffers[0]) return clip;  // stays silent
  for (int32_t i = 1; i < copies; ++i) {
    clip->buffers[i] = platform::DuplicateSoundBuffer(mixer, clip->buffers[0]);
    // When duplication fails, the copy gets a buffer of its own, filled from the resource again.
    if (!clip->buffers[i]) clip->buffers[i] = CreateClipBuffer(mixer, name);
    if (!clip->buffers[i]) {
      // Copies not reached yet are null and skipped, so a half-built clip can be released this
      // way.
      ReleaseClip(clip);
      return nullptr;
    }
  }
  return clip;
}

platform::SoundBuffer* CreateClipBuffer(platform::Mixer* mixer, const char* name) {
  WaveFormat format;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!FindWaveResource(name, &format, &data, &size)) return nullptr;
  const platform::SoundFormat sf{format.channels, format.bitsPerSample, format.samplesPerSec};
  platform::SoundBuffer* buffer = platform::CreateSoundBuffer(mixer, sf, size);
  if (!buffer) return nullptr;
  if (!FillSoundBuffer(buffer, data, size)) {
    platform::ReleaseSoundBuffer(buffer);
    return nullptr;
  }
  return buffer;
}

bool FillSoundBuffer(platform::SoundBuffer* buffer, const uint8_t* data, uint32_t size) {
  if (!buffer || !data || size == 0) return false;
  uint8_t *r1 = nullptr, *r2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  if (!platform::LockBuffer(buffer, 0, size, &r1, &n1, &r2, &n2)) return false;
  // Never more than the clip holds, whatever the lock hands out.
  if (n1 > size) n1 = size;
  if (r1) std::memcpy(r1, data, n1);
  if (r2 && n2 > 0) {
    // A lock may come back in two parts, the second continuing where the first stopped. With size
    // 1000, n1 700 and n2 500, the second part is cut to 300.
    if (n2 > size - n1) n2 = size - n1;
    std::memcpy(r2, data + n1, n2);
  }
  platform::UnlockBuffer(buffer, r1, n1, r2, n2);
  return true;
}

static uint32_t StatusOf(platform::SoundBuffer* buffer) {
  uint32_t status = 0;
  if (!platform::GetBufferStatus(buffer, &status)) status = 0;
  return status;
}

platform::SoundBuffer* FreeBuffer(SoundClip* clip) {
  if (!clip || !clip->buffers[clip->current]) return nullptr;
  platform::SoundBuffer* chosen = clip->buffers[clip->current];
  uint32_t status = StatusOf(chosen);
  if (status & platform::BufferPlaying) {
    if (clip->copies <= 1) return nullptr;
    // All busy: the buffer after the last one used is cut and restarted.
    clip->current = (clip->current + 1) % clip->copies;
    chosen = clip->buffers[clip->current];
    if (!chosen) return nullptr;
    status = StatusOf(chosen);
    if (status & platform::BufferPlaying) {
      platform::StopBuffer(chosen);
      platform::RewindBuffer(chosen);
    }
  }
  if (status & platform::BufferLost) {
    if (!platform::RestoreBuffer(chosen)) return nullptr;
    // Restoring does not bring the samples back, so they are copied in again before the buffer may
    // play.
    if (!FillSoundBuffer(chosen, clip->data, clip->size)) return nullptr;
  }
  return chosen;
}

bool PlayClip(SoundClip* clip, bool looping) {
  if (!clip) return false;
  // A loop needs a clip with a single buffer. Starting it again while it plays returns false,
  // since FreeBuffer has no other buffer to offer, and the running loop goes on.
  if (looping && clip->copies != 1) return false;
  platform::SoundBuffer* buffer = FreeBuffer(clip);
  if (!buffer) return false;
  return platform::PlayBuffer(buffer, looping);
}

bool StopClip(SoundClip* clip) {
  if (!clip) return false;
  for (int32_t i = 0; i < clip->copies; ++i) {
    if (!clip->buffers[i]) continue;
    platform::StopBuffer(clip->buffers[i]);
    platform::RewindBuffer(clip->buffers[i]);
  }
  return true;
}

void ReleaseClip(SoundClip* clip) {
  if (!clip) return;
  for (int32_t i = 0; i < clip->copies; ++i)
    if (clip->buffers[i]) platform::ReleaseSoundBuffer(clip->buffers[i]);
  for (int32_t i = 0; i < kClipRecords; ++i)
    if (clip == &gClipRecords[i]) gClipRecordUsed[i] = false;
}

void ResetClipRecords() {
  for (bool& used : gClipRecordUsed) used = false;
}
