// All sound goes through here, asked for by event and board cell.
#pragma once

#include <cstdint>

#include "platform/platform_mixer.h"
#include "sound/sound_event.h"

struct SoundClip;

class SoundBank {
 public:
  static constexpr int32_t kClips = 15;

  virtual ~SoundBank() = default;

  bool enabled = false;        // sound allowed in this run
  bool soundOn = false;        // switched on (the S key)
  int32_t volume = 0;          // hundredths of a decibel, 0 = full
  int32_t pan = 0;             // hundredths of a decibel, negative = left
  int32_t masterVolume = 100;  // percent, in steps of 10 from the keys; over every clip
  // ListenerPoint: board pixels at the centre of the view, told by the board's drawing.
  int32_t listenerX = 0;
  int32_t listenerY = 0;
  platform::Mixer* mixer = nullptr;
  SoundClip* clips[kClips] = {};
};

extern SoundBank gSound;

bool SoundBankInit();
// The master volume from now on (0..100 percent), for the mixer too.
void SetMasterVolume(int32_t percent);
void PlaySoundEvent(SoundEvent event, int32_t x, int32_t y);
