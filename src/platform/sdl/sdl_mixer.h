// What the SDL mixer offers beyond the platform seam: the mix bus that the
// device pulls from, for tools that render a mix offline and for its tests.
#pragma once

#include <cstdint>

namespace sdlmix {

// The bus: every voice summed, times the master gain, times a fixed headroom,
// then a look-ahead limiter whose ceiling no output sample passes.
constexpr float kHeadroom = 0.5f;    // -6 dB: one explosion over an engine loop stays clear of the ceiling
constexpr float kCeiling = 0.8414f;  // -1.5 dBFS
constexpr float kLookaheadMs = 2.5f;
constexpr float kReleaseMs = 80.0f;

struct BusStats {
  uint64_t frames;         // rendered since the mixer opened
  uint64_t framesLimited;  // of which the limiter turned down
  float lowestGain;        // the limiter's lowest gain so far, 1 when it never acted
  float peakIn;            // the largest sample in front of the limiter (after headroom)
};

// Applied in front of the headroom and the limiter, so that no master setting
// can make the mix clip. 1 is the clips' own level.
void SetMasterGain(float gain);

// The device stops pulling from the bus (or, called before the mixer opens,
// never starts); until the mixer is released only RenderMix advances the
// voices. For rendering at a clock of one's own, deterministically.
void DetachFromDevice();
// The mixer's frame rate (the device's); 0 when it is not open.
int MixRate();
// Renders `frames` stereo frames of the bus, interleaved, as the device gets them.
void RenderMix(int16_t* out, int frames);
// The same without headroom, limiter or conversion: the plain sum of the voices.
void RenderBareMix(float* out, int frames);
BusStats Stats();

}  // namespace sdlmix
