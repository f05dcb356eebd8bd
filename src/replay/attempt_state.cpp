/*
 * Moves the carried state between the game's globals, a flat struct of integers and one line of
 * text. Capturing and formatting lead out; parsing word by word and applying lead back in.
 * Formatting and parsing share one field table, while capture and apply name the fields by hand
 * and must stay mirror images. Ranges are checked in parsing alone; applying takes the numbers as
 * they are.
 */
#include "replay/attempt_state.h"

#include <cstdio>
#include <cstdlib>

#include "app/globals.h"

namespace {

struct Field {
  const char* name;
  int32_t AttemptState::*value;
  int32_t lo, hi;
};

// Both bounds are inclusive, and the order here is the order of the words in the line. Bit sets
// are bounded by their width: 0xFF for eight held flags, 0x1F for five latches, 0x0F for four
// directions.
constexpr Field kFields[] = {
    {"lives", &AttemptState::lives, 0, 1000},
    {"shown", &AttemptState::shown, 0, 1 << 30},
    {"progress", &AttemptState::progress, 0, 1000},
    {"done", &AttemptState::done, 0, 1},
    {"pending", &AttemptState::pending, 0, kWorldFrameMs - 1},
    {"measured", &AttemptState::measured, 0, 1000},
    {"pixels", &AttemptState::pixels, 0, 1000},
    {"held", &AttemptState::held, 0, 0xFF},
    {"pressed", &AttemptState::pressed, 0, 0x1F},
    {"anykey", &AttemptState::anykey, 0, 1},
    {"unseen", &AttemptState::unseen, 0, 0xFF},
    {"deferred", &AttemptState::deferred, 0, 0xFF},
    {"dir", &AttemptState::dir, 0, 3},
    {"bombused", &AttemptState::bombused, 0, 1},
    {"was", &AttemptState::was, 0, 0x0F},
    {"since", &AttemptState::since, 0, 0x7FFFFFFF},
    {"clock", &AttemptState::clock, 0, 0x7FFFFFFF},
    {"sound", &AttemptState::sound, 0, 1},
};

// The latches, in HeldKey bit order.
bool* Latch(ControlFlags& f, int bit) {
  // The index is the bit number: pressed 0x11 is left (bit 0) and bomb (bit 4).
  bool* latches[] = {&f.leftPressed, &f.upPressed, &f.rightPressed, &f.downPressed, &f.bombPressed};
  return latches[bit];
}

bool* WasHeld(Tank& t, int bit) {
  // The bomb has no entry, so callers must stop at bit 3.
  bool* was[] = {&t.leftWasHeld, &t.upWasHeld, &t.rightWasHeld, &t.downWasHeld};
  return was[bit];
}

}  // namespace

AttemptState CaptureAttemptState() {
  AttemptState s;
  ControlFlags& f = gControls;
  s.lives = gGame.lives;
  s.shown = gBanner.shownMs;
  s.progress = gFrame.stepProgress;
  s.done = gFrame.stepDone ? 1 : 0;
  s.pending = gFrame.pendingMs;
  s.measured = gFrame.measuredMs;
  s.pixels = gFrame.stepPixels;
  for (int bit = 0; bit < 8; ++bit)
    if (HeldFlag(f, static_cast<HeldKey>(1 << bit))) s.held |= 1 << bit;
  for (int bit = 0; bit < 5; ++bit)
    if (*Latch(f, bit)) s.pressed |= 1 << bit;
  s.anykey = f.anyKey ? 1 : 0;
  s.unseen = f.unseenPresses;
  s.deferred = f.deferredReleases;
  s.dir = gTank.direction;
  s.bombused = gTank.bombKeyUsed ? 1 : 0;
  for (int bit = 0; bit < 4; ++bit)
    if (*WasHeld(gTank, bit)) s.was |= 1 << bit;
  s.since = gMushrooms.sinceGrowth;
  s.clock = gMushrooms.clock;
  s.sound = gSound.soundOn ? 1 : 0;
  return s;
}

void ApplyAttemptState(const AttemptState& s) {
  ControlFlags& f = gControls;
  gGame.lives = s.lives;
  gBanner.shownMs = s.shown;
  gFrame.stepProgress = s.progress;
  gFrame.stepDone = s.done != 0;
  gFrame.pendingMs = s.pending;
  gFrame.measuredMs = s.measured;
  gFrame.stepPixels = s.pixels;
  // Clear bits are written as well as set ones, so a key held before the call does not linger.
  for (int bit = 0; bit < 8; ++bit) HeldFlag(f, static_cast<HeldKey>(1 << bit)) = (s.held >> bit) & 1;
  for (int bit = 0; bit < 5; ++bit) *Latch(f, bit) = (s.pressed >> bit) & 1;
  f.anyKey = s.anykey != 0;
  f.unseenPresses = static_cast<uint16_t>(s.unseen);
  f.deferredReleases = static_cast<uint16_t>(s.deferred);
  gTank.direction = s.dir;
  gTank.bombKeyUsed = s.bombused != 0;
  for (int bit = 0; bit < 4; ++bit) *WasHeld(gTank, bit) = (s.was >> bit) & 1;
  gMushrooms.sinceGrowth = s.since;
  gMushrooms.clock = s.clock;
  gSound.soundOn = s.sound != 0;
}

size_t FormatAttemptState(const AttemptState& s, char* out, size_t size) {
  size_t n = 0;
  auto put = [&](const char* text) {
    // One byte is kept for the terminator, so a short buffer cuts the text: size 8 leaves "carry
    // l" and a length of 7.
    for (; *text && n + 1 < size; ++text) out[n++] = *text;
    if (size) out[n] = '\0';
  };
  put("carry");
  for (const Field& field : kFields) {
    char word[48];
    std::snprintf(word, sizeof word, " %s=%d", field.name, static_cast<int>(s.*field.value));
    put(word);
  }
  return n;
}

bool ParseAttemptField(const std::string& word, AttemptState* s, std::string* reason) {
  const size_t eq = word.find('=');
  const std::string name = word.substr(0, eq);
  for (const Field& field : kFields) {
    if (name != field.name) continue;
    const std::string digits = eq == std::string::npos ? "" : word.substr(eq + 1);
    // Ten digits cannot overflow strtoll, and a sign is no digit, so "dir=-1" is refused here and
    // "dir=4" by the range below. A word without '=' gets empty digits and fails too.
    bool number = !digits.empty() && digits.size() <= 10;
    for (char c : digits) number = number && c >= '0' && c <= '9';
    const long long v = number ? std::strtoll(digits.c_str(), nullptr, 10) : -1;
    if (!number || v < field.lo || v > field.hi) {
      *reason = "bad " + name + " '" + digits + "'";
      return false;
    }
    s->*field.value = static_cast<int32_t>(v);
    return true;
  }
  *reason = "cannot carry '" + name + "'";
  return false;
}
