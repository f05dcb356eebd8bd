// What a level attempt starts from beyond its level, speed, seed and
// resolution: the state a level start leaves as it found it (lives, the
// step under way, keys held across the start, the mushrooms' clock). A
// recording writes it as one `carry` line after `start`, so the harness
// picks the attempt up exactly where the game began it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct AttemptState {
  int32_t lives = 0;
  int32_t shown = 0;     // how long the level's banner has been shown
  int32_t progress = 0;  // the frame clock's step
  int32_t done = 0;
  int32_t pending = 0;
  int32_t measured = 0;
  int32_t pixels = 0;
  int32_t held = 0;     // HeldKey bits of the keys held down
  int32_t pressed = 0;  // HeldKey bits of the direction and bomb latches
  int32_t anykey = 0;
  int32_t unseen = 0;
  int32_t deferred = 0;
  int32_t dir = 0;  // the tank's
  int32_t bombused = 0;
  int32_t was = 0;    // HeldKey bits of the directions held at the last decision tick
  int32_t since = 0;  // the mushroom colony's
  int32_t clock = 0;
  int32_t sound = 1;  // S switches it; what the sound requests are depends on it
};

AttemptState CaptureAttemptState();
void ApplyAttemptState(const AttemptState& s);

// "carry lives=5 shown=20 ..." without a line end; the length written.
size_t FormatAttemptState(const AttemptState& s, char* out, size_t size);

// One NAME=VALUE word of a carry line into s; false with a reason when the
// name is unknown or the value is not a number in its range.
bool ParseAttemptField(const std::string& word, AttemptState* s, std::string* reason);
