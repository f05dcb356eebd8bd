// The headless mixer: buffers that keep their state instead of sounding.
// A one-shot buffer plays for its clip's length by the headless clock.
#pragma once

#include <cstdint>

#include "platform/platform_mixer.h"

namespace headless {

struct BufferInfo {
  bool playing, looping, lost, duplicate;
  int32_t pan, volume;
  int32_t plays;      // times started
  int32_t fills;      // times filled through a lock
  uint32_t checksum;  // of the bytes last written into it
  uint32_t size;
  platform::SoundFormat format;
};

void ResetMixer();
bool DescribeBuffer(const platform::SoundBuffer* buffer, BufferInfo* out);
int32_t LiveBuffers();
// What the game last set as the master attenuation (0 at the start).
int32_t MasterAttenuationSet();

// Failures to act out.
void FailMixer(bool create, bool cooperate);
void FailDuplicates(bool fail);
void LoseSoundBuffers();  // every buffer loses its contents

}  // namespace headless
