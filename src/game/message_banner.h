// The one message image that floats over the play area on a slow wave.
#pragma once

#include <cstdint>

#include "game/game_control.h"

class MessageBanner {
 public:
  virtual ~MessageBanner() = default;

  void ShowBanner(BannerId newId);
  void UpdateBanner(int32_t frameMs);
  // Milliseconds of world time, in whole world frames of frameMs, until an
  // UpdateBanner puts the message on another row; `limit` when it stays on
  // its row that long, or when there is no message.
  int32_t MsUntilMove(int32_t frameMs, int32_t limit) const;

  int32_t shownMs = 0;
  BannerId id = BannerNone;
  int32_t waveMs = 0;
  int32_t amplitude = 0;
  int32_t y = 0;
  int32_t x = 0;
  int32_t baseY = 0;
  int32_t baseX = 0;

 private:
  int32_t RowAt(int32_t wave) const;
};
