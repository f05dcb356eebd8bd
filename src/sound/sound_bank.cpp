#include "sound/sound_bank.h"

#include <cmath>

#include "app/globals.h"
#include "platform/platform.h"

void PlaySoundEvent(int32_t event, int32_t x, int32_t y) {
  platform::NoteSoundEvent(event, x, y);
  SoundBank& s = gSound;
  if (!s.soundOn || !s.enabled) return;
  if (x != 0) {
    // Kept for later events without a position, which reuse the last values.
    const int32_t dx = x * 40 - gBoard.listenerX;
    const int32_t dy = y * 40 - gBoard.listenerY;
    s.pan = dx;
    s.volume = static_cast<int32_t>(-0.2 * std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
  }
}
