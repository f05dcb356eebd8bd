// Frames with their drawing, headless: a game frame at each resolution and
// colour depth (the tank digging right, so the view scrolls pixel by pixel
// through every alignment), and a menu frame. Only the composing is measured:
// the headless present is a swap of two buffers.
#include <benchmark/benchmark.h>

#include "app/globals.h"
#include "platform/headless/headless.h"
#include "sim.h"

namespace {

void StartPlaying(int resolution, int depth) {
  gColourDepth = depth;
  ResetSimWorld();
  gMenu.gameResolution = resolution;
  EnterMenu();
  gApp.inGame = true;
  if (resolution != gMenu.menuResolution) SetResolution(resolution);
  gGame.StartGame(1);
  gGame.ResumeGame();
  gGame.waitingForStart = false;
  gControls.rightHeld = gControls.rightPressed = true;
}

void BM_GameFrame(benchmark::State& state) {
  StartPlaying(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int frames = 0;
  for (auto _ : state) {
    headless::AdvanceTick(16);
    GameFrame();
    headless::DiscardSoundRequests();
    if (++frames % 400 == 0 || !gTank.alive) {  // start again before the tank runs out of room
      state.PauseTiming();
      StartPlaying(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
      state.ResumeTiming();
    }
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  gColourDepth = 16;
}
BENCHMARK(BM_GameFrame)->ArgsProduct({{0, 1, 2}, {16, 32}})->ArgNames({"res", "bpp"})->Unit(benchmark::kMicrosecond);

void BM_MenuFrame(benchmark::State& state) {
  gColourDepth = static_cast<int>(state.range(0));
  ResetSimWorld();
  EnterMenu();
  headless::SetPointer(600, 250);
  for (auto _ : state) {
    headless::AdvanceTick(16);
    MenuFrame();
    headless::DiscardSoundRequests();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  gColourDepth = 16;
}
BENCHMARK(BM_MenuFrame)->Arg(16)->Arg(32)->ArgName("bpp")->Unit(benchmark::kMicrosecond);

}  // namespace
