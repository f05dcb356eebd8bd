/*
 * Keeps one message centred in the draw area and bobs it up and down along a cosine. ShowBanner
 * restarts the wave and takes the base position from gDrawArea as it is then; UpdateBanner
 * advances the time and sets the visible x and y from it. MsUntilMove steps a copy of the wave
 * ahead the same way, so its answer matches later updates.
 */
#include "game/message_banner.h"

#include <cmath>

#include "game/saturating.h"
#include "game/world.h"

namespace {
struct BannerSize {
  int32_t w, h;
};
BannerSize SizeOf(BannerId id) {
  switch (id) {
    case BannerDroidTerminated: return {403, 31};
    case BannerEnemiesDestroyed: return {403, 30};
    case BannerOutOfTime: return {265, 30};
    case BannerGameOver: return {343, 42};
    case BannerPause: return {168, 41};
    case BannerLevel: return {164, 24};
    case BannerGameComplete: return {289, 40};
    default: return {0, 0};
  }
}
}  // namespace

void MessageBanner::ShowBanner(BannerId newId) {
  // x and y keep their old values until the next UpdateBanner.
  id = newId;
  waveMs = 0;
  shownMs = 0;
  if (id == BannerNone) return;
  const BannerSize size = SizeOf(id);
  const DrawArea& area = gDrawArea;
  if (id == BannerGameComplete)
    baseX = area.left + (area.width - size.w - 174) / 2;  // GAME and COMPLETE! centred together
  else
    baseX = area.left + (area.width - size.w) / 2 + 10;
  baseY = area.top + (area.height - size.h) / 2;
  amplitude = area.height / 20;
}

void MessageBanner::UpdateBanner(int32_t frameMs) {
  if (id == BannerNone) return;
  waveMs = SaturatingAdd(waveMs, frameMs);
  shownMs = SaturatingAdd(shownMs, frameMs);
  x = baseX;
  y = RowAt(waveMs);
}

int32_t MessageBanner::RowAt(int32_t wave) const {
  // In an area 480 high the amplitude is 24, so wave 0 gives baseY + 24.
  return static_cast<int32_t>(std::cos(wave / 800.0) * amplitude + baseY);
}

int32_t MessageBanner::MsUntilMove(int32_t frameMs, int32_t limit) const {
  if (id == BannerNone || frameMs <= 0) return limit;
  int32_t wave = waveMs;
  for (int32_t t = frameMs; t <= limit; t += frameMs) {
    wave = SaturatingAdd(wave, frameMs);
    if (RowAt(wave) != y) return t;
  }
  return limit;
}
