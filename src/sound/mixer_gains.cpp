#include "sound/mixer_gains.h"

#include <cmath>

double GainOfAttenuation(int32_t hundredths) {
  if (hundredths <= -10000) return 0.0;
  if (hundredths >= 0) return 1.0;
  return std::pow(10.0, hundredths / 2000.0);  // hundredths of a dB: /100 for dB, /20 for amplitude
}

SideGains GainsFor(int32_t volume, int32_t pan) {
  if (volume > 0) volume = 0;
  if (volume < -10000) volume = -10000;
  if (pan > 10000) pan = 10000;
  if (pan < -10000) pan = -10000;
  // A pan to the right weakens the left side and the other way round.
  const int32_t left = volume - (pan > 0 ? pan : 0);
  const int32_t right = volume - (pan < 0 ? -pan : 0);
  return SideGains{GainOfAttenuation(left), GainOfAttenuation(right)};
}

int32_t MasterAttenuation(int32_t percent) {
  if (percent <= 0) return -10000;
  if (percent >= 100) return 0;
  // An amplitude of (percent / 100) squared.
  return static_cast<int32_t>(std::lround(4000.0 * std::log10(percent / 100.0)));
}
