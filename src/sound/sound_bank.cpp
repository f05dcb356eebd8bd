/*
 * Turns game events into clips played on the platform mixer, with gSound holding the state.
 * SoundBankInit makes the mixer and loads the clips; PlaySoundEvent then uses the event's value as
 * the index into them, so the rows of the clip table must stay in event order. Positioned sounds
 * take their pan and volume from the distance to the listener.
 */
#include "sound/sound_bank.h"

#include <cmath>

#include "platform/platform.h"
#include "sound/mixer_gains.h"
#include "sound/sound_clip.h"

namespace {
struct ClipEntry {
  const char* name;
  int32_t copies;
};
// Stones landing and explosions may sound many times at once.
constexpr ClipEntry kClipTable[SoundBank::kClips] = {
    {"#133", 1}, {"#134", 1}, {"#135", 1}, {"#136", 1},  {"#137", 1},  {"#138", 1}, {"#139", 1},  {"#140", 1},
    {"#141", 1}, {"#142", 1}, {"#143", 1}, {"#144", 10}, {"#145", 10}, {"#146", 1}, {"#147", 30},
};

// Relies on the four engine events being consecutive. A keep of -1 matches none of them, so all
// four stop.
void StopEngineLoopsBut(int32_t keep) {
  for (int32_t clip = SoundEngineIdle; clip <= SoundEngineDig; ++clip)
    if (clip != keep) StopClip(gSound.clips[clip]);
}

void PlayPositioned(int32_t clip) {
  platform::SoundBuffer* buffer = FreeBuffer(gSound.clips[clip]);
  // With every copy busy the sound is dropped rather than cutting off one that is playing.
  if (!buffer) return;
  platform::SetBufferPan(buffer, gSound.pan);
  platform::SetBufferVolume(buffer, gSound.volume);
  platform::PlayBuffer(buffer, false);
}
}  // namespace

bool SoundBankInit() {
  SoundBank& s = gSound;
  if (!s.enabled) return false;
  s.mixer = platform::CreateMixer();
  if (!s.mixer) return true;  // no device: silent, nothing shown
  if (!platform::SetMixerCooperation(s.mixer)) {
    platform::ReleaseMixer(s.mixer);
    s.mixer = nullptr;
    s.enabled = false;
    s.soundOn = false;
    platform::ShowMessageBox("Can't init DirectSound!", "error");
    return false;
  }
  s.soundOn = true;
  // Needs the mixer: a volume set before it existed was merely stored, and reaches it here.
  SetMasterVolume(s.masterVolume);
  for (int32_t i = 0; i < SoundBank::kClips; ++i)
    s.clips[i] = LoadSoundClip(s.mixer, kClipTable[i].name, kClipTable[i].copies);
  return true;
}

void SetMasterVolume(int32_t percent) {
  SoundBank& s = gSound;
  s.masterVolume = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  if (s.mixer) platform::SetMasterAttenuation(s.mixer, MasterAttenuation(s.masterVolume));
}

void PlaySoundEvent(SoundEvent event, int32_t x, int32_t y) {
  // Comes before the sound check, so events are noted even when sound is off.
  platform::NoteSoundEvent(event, x, y);
  SoundBank& s = gSound;
  if (!s.soundOn || !s.enabled) return;
  if (x != 0) {
    // Kept for later events without a position, which reuse the last values.
    const int32_t dx = x * 40 - s.listenerX;
    const int32_t dy = y * 40 - s.listenerY;
    s.pan = dx;
    // A fifth of the pixel distance, in hundredths of a decibel: dx 300 and dy 400 are 500 pixels
    // away, giving -100, or 1 dB quieter, with a pan of 300.
    s.volume = static_cast<int32_t>(-0.2 * std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
  }
  switch (event) {
    case SoundMenuClick:
    case SoundHelpPage:
    case SoundDialogButton:
    case SoundCountdown:
    case SoundPickUp:
    case SoundPause: PlayClip(s.clips[event], false); break;
    case SoundEngineIdle:
    case SoundEngineDrive:
    case SoundEnginePush:
    case SoundEngineDig:
      // A loop already running is not restarted: its one buffer is busy.
      PlayClip(s.clips[event], true);
      StopEngineLoopsBut(event);
      break;
    case SoundStoneOnTank:
    case SoundStoneOnSoft:
    case SoundStoneOnHard:
    case SoundBombDown:
    case SoundBlast: PlayPositioned(event); break;
    case SoundStopLoops: StopEngineLoopsBut(-1); break;
    default: break;
  }
}
