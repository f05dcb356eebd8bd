// gravelorn-mixdown [--bare] SCRIPT OUT.wav: runs a harness script with the
// game's SDL mixer in place of the harness's silent one, and writes what the
// sound device would have been given, at the harness's clock, into a WAV file.
//
// The device (SDL's dummy driver) is opened as the game opens it, but the bus
// is pulled here, a stretch of the script's clock at a time, so the same
// script always gives the same file. With --bare the file holds the plain sum
// of the voices as 32-bit float, without headroom or limiter: the mix as it
// would be without the bus, peaks above full scale included.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_mixer.h"
#include "sim.h"

namespace {

bool gBare = false;
bool gBankTried = false;
uint64_t gRendered = 0;  // frames
std::vector<int16_t> gPcm;
std::vector<float> gFloat;

void RenderUpTo(uint64_t frames) {
  if (frames <= gRendered) return;
  const size_t n = static_cast<size_t>(frames - gRendered);
  if (gBare) {
    gFloat.resize(gFloat.size() + 2 * n);
    sdlmix::RenderBareMix(gFloat.data() + gFloat.size() - 2 * n, static_cast<int>(n));
  } else {
    gPcm.resize(gPcm.size() + 2 * n);
    sdlmix::RenderMix(gPcm.data() + gPcm.size() - 2 * n, static_cast<int>(n));
  }
  gRendered = frames;
}

// The stretch of clock from `now` to `now + ms` sounds as the last frame left the voices.
void OnClock(uint32_t now, uint32_t ms) {
  if (!gBankTried) {
    // The harness builds a fresh world at the start of the script; the bank opens on its first frame.
    gBankTried = true;
    if (gSound.enabled && !gSound.mixer) SoundBankInit();
  }
  const int rate = sdlmix::MixRate();
  if (rate > 0) RenderUpTo((static_cast<uint64_t>(now) + ms) * static_cast<uint64_t>(rate) / 1000);
}

void Put16(std::string& s, uint32_t v) { s.append({char(v & 0xFF), char((v >> 8) & 0xFF)}); }
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

bool WriteWave(const char* path, int rate) {
  const bool isFloat = gBare;
  const uint32_t bits = isFloat ? 32 : 16;
  const uint32_t bytes = static_cast<uint32_t>(isFloat ? gFloat.size() * 4 : gPcm.size() * 2);
  std::string head = "RIFF";
  Put32(head, 36 + bytes);
  head += "WAVEfmt ";
  Put32(head, 16);
  Put16(head, isFloat ? 3 : 1);
  Put16(head, 2);
  Put32(head, static_cast<uint32_t>(rate));
  Put32(head, static_cast<uint32_t>(rate) * 2 * bits / 8);
  Put16(head, 2 * bits / 8);
  Put16(head, bits);
  head += "data";
  Put32(head, bytes);
  std::ofstream out(path, std::ios::binary);
  out.write(head.data(), static_cast<std::streamsize>(head.size()));
  // Little-endian samples, as the machines this builds on keep them.
  if (isFloat)
    out.write(reinterpret_cast<const char*>(gFloat.data()), static_cast<std::streamsize>(bytes));
  else
    out.write(reinterpret_cast<const char*>(gPcm.data()), static_cast<std::streamsize>(bytes));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  int arg = 1;
  if (arg < argc && std::strcmp(argv[arg], "--bare") == 0) gBare = true, ++arg;
  if (argc - arg != 2) {
    std::cerr << "usage: gravelorn-mixdown [--bare] SCRIPT OUT.wav\n";
    return 2;
  }
  const char* scriptPath = argv[arg];
  const char* outPath = argv[arg + 1];
  std::ifstream in(scriptPath);
  if (!in) {
    std::cerr << "line 0: cannot read " << scriptPath << '\n';
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // the bus is pulled here, never by a device
  sdlmix::DetachFromDevice();
  headless::SetClockHook(OnClock);

  std::string dir = scriptPath;
  const size_t slash = dir.find_last_of('/');
  dir = slash == std::string::npos ? "." : dir.substr(0, slash);
  const int status = RunSimScript(in, std::cout, std::cerr, dir);
  if (status != 0) return status;
  std::cout.flush();

  const int rate = sdlmix::MixRate();
  if (rate == 0) {
    std::cerr << "gravelorn-mixdown: no sound: the script ran no frame, or the mixer did not open\n";
    return 1;
  }
  // A second more, so that the last sounds ring out.
  RenderUpTo(gRendered + static_cast<uint64_t>(rate));
  if (!WriteWave(outPath, rate)) {
    std::cerr << "gravelorn-mixdown: cannot write " << outPath << '\n';
    return 1;
  }
  const sdlmix::BusStats s = sdlmix::Stats();
  if (!gBare && s.frames > 0) {
    std::fprintf(stderr,
                 "mixdown: %.2f s, in front of the limiter %.2f dBFS, limited %.1f %% of the time, down to %.1f dB\n",
                 static_cast<double>(gRendered) / rate, 20.0 * std::log10(std::max(1e-9f, s.peakIn)),
                 100.0 * static_cast<double>(s.framesLimited) / static_cast<double>(s.frames),
                 20.0 * std::log10(static_cast<double>(s.lowestGain)));
  }
  platform::ReleaseMixer(gSound.mixer);
  return 0;
}
