// One sound clip: its samples inside the program's resource image (not
// copied) and the playback buffers that play them, the first made from the
// clip, the others duplicates sharing its samples.
#pragma once

#include <cstdint>

#include "platform/platform_mixer.h"
#include "sound/wave.h"

struct SoundClip {
  static constexpr int32_t kMaxCopies = 30;

  const uint8_t* data;
  uint32_t size;
  int32_t copies;
  int32_t current;  // the buffer FreeBuffer tries first
  platform::SoundBuffer* buffers[kMaxCopies];
};

bool FindWaveResource(const char* name, WaveFormat* format, const uint8_t** data, uint32_t* size);
SoundClip* LoadSoundClip(platform::Mixer* mixer, const char* name, int32_t copies);
platform::SoundBuffer* CreateClipBuffer(platform::Mixer* mixer, const char* name);
bool FillSoundBuffer(platform::SoundBuffer* buffer, const uint8_t* data, uint32_t size);
platform::SoundBuffer* FreeBuffer(SoundClip* clip);
bool PlayClip(SoundClip* clip, bool looping);
bool StopClip(SoundClip* clip);
void ReleaseClip(SoundClip* clip);

// Forgets every clip record, as at program start (tests and the harness).
void ResetClipRecords();
