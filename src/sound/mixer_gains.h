// Pan and volume in hundredths of a decibel as linear gains of the two sides.
#pragma once

#include <cstdint>

struct SideGains {
  double left, right;  // 0 (silence) .. 1 (full)
};

// A volume of v (0 down to -10000) attenuates both sides by -v/100 dB; a pan
// of p attenuates the opposite side by |p|/100 dB; -10000 is silence.
SideGains GainsFor(int32_t volume, int32_t pan);

// The master volume in percent as an attenuation in hundredths of a decibel:
// the loudness heard halves about every 20 percent down; 0 is silence.
int32_t MasterAttenuation(int32_t percent);
// An attenuation (0 down to -10000) as a linear gain, 0 .. 1.
double GainOfAttenuation(int32_t hundredths);
