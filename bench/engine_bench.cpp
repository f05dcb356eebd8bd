// Decision ticks and movement frames per second, on level 1 and on a
// worst-case board (a full explosion pool, 500 mushrooms, 50 mutants of each
// species). Each iteration starts from the same saved world.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "app/globals.h"
#include "platform/headless/headless.h"
#include "platform/messages.h"
#include "sim.h"

namespace {

WorldSnapshot gSaved;

void PlayLevelOne() {
  ResetSimWorld();
  EnterMenu();
  gApp.inGame = true;
  gGame.StartGame(1);
  gGame.ResumeGame();
  gGame.waitingForStart = false;
  gControls.rightHeld = gControls.rightPressed = true;  // the tank digs along
}

void WorstCase() {
  PlayLevelOne();
  for (int y = 1; y < 25; ++y)
    for (int x = 1; x < 25; ++x) gBoard.SetCell(x, y, CellEmpty);
  gYellowMutants.ClearAll();
  gPurpleMutants.ClearAll();
  gMushrooms.ClearAll();
  gExplosions.ClearAll();
  int cell = 0;
  auto next = [&cell](int* x, int* y) {
    *x = 1 + cell % 24;
    *y = 1 + (cell / 24) % 24;
    ++cell;
  };
  int x, y;
  for (int i = 0; i < 50; ++i) next(&x, &y), gBoard.SetCell(x, y, CellYellowMutant), gYellowMutants.Spawn(x, y);
  for (int i = 0; i < 50; ++i) next(&x, &y), gBoard.SetCell(x, y, CellPurpleMutant), gPurpleMutants.Spawn(x, y);
  gTank.Place(x + 1, y);
  gBoard.SetCell(x + 1, y, CellTank);
  for (int i = 0; i < 500; ++i) next(&x, &y), gMushrooms.AddMushroom(x, y);
  // A full explosion pool, burning, over cells that keep their codes.
  for (int i = 0; i < ExplosionPool::kCapacity; ++i) {
    const int ex = 1 + i % 24, ey = 1 + (i / 24) % 24;
    const CellCode under = gBoard.GetCell(ex, ey);
    gExplosions.StartExplosion(ex, ey, PhaseBurning);
    gExplosions.explosions[i].fresh = false;
    gBoard.SetCell(ex, ey, under);
  }
  gMushrooms.sinceGrowth = 1000;  // the colony grows (and bursts) in the measured tick
}

// Decision ticks from the saved world, without pausing the benchmark's clock
// around each restore: each tick is timed alone on a steady clock, and the
// cost of reading that clock twice is measured beside it and taken off.
// The restores are timed too, as their own floor. "goal" is the tick rate
// over the rate the game asks for.
void DecisionTicks(benchmark::State& state, double goalPerSecond) {
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 64;
  gSaved.Save();
  Clock::duration ticks{}, clockReads{}, restores{};
  for (auto _ : state) {
    Clock::duration batch{};
    for (int i = 0; i < kBatch; ++i) {
      const auto r0 = Clock::now();
      gSaved.Restore();
      gFrame.stepDone = true;
      const auto t0 = Clock::now();
      RunWorld();
      const auto t1 = Clock::now();
      const auto t2 = Clock::now();
      batch += t1 - t0;
      clockReads += t2 - t1;
      restores += t0 - r0;
    }
    ticks += batch;
    state.SetIterationTime(std::chrono::duration<double>(batch).count());
  }
  const double n = static_cast<double>(state.iterations()) * kBatch;
  const double tickNs = std::chrono::duration<double, std::nano>(ticks - clockReads).count() / n;
  state.counters["tick_ns"] = tickNs;
  state.counters["ticks/s"] = 1e9 / tickNs;
  state.counters["goal"] = 1e9 / tickNs / goalPerSecond;
  state.counters["clock_floor_ns"] = std::chrono::duration<double, std::nano>(clockReads).count() / n;
  state.counters["restore_floor_ns"] = std::chrono::duration<double, std::nano>(restores).count() / n;
  // The tick in copies of the world: steadier than time on a busy machine.
  state.counters["vs_restore"] = tickNs / state.counters["restore_floor_ns"];
}

void MovementFrames(benchmark::State& state) {
  gFrame.stepDone = true;
  RunWorld();  // decide once so that everything that can move is moving
  for (auto _ : state) {
    gFrame.stepProgress = 0;
    gFrame.frameMs = 20;
    RunWorld();
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DecisionTick_Level1(benchmark::State& s) { PlayLevelOne(), DecisionTicks(s, 600000); }
void BM_DecisionTick_WorstCase(benchmark::State& s) { WorstCase(), DecisionTicks(s, 30000); }
void BM_MovementFrame_Level1(benchmark::State& s) { PlayLevelOne(), MovementFrames(s); }
void BM_MovementFrame_WorstCase(benchmark::State& s) { WorstCase(), MovementFrames(s); }

// The harness: a script that plays for a while, against its floor, the same
// play run straight through the world's own frames (no script, no drawing).
// The script's set-up (menu, sheets, level) is timed alone and taken off, so
// "vs_floor" is the harness's time per tick over the floor's; "goal" is the
// rate over the one asked of the harness.
const char kStartPlay[] = "start 1\nframe 20 26\ntap RETURN\n";
constexpr int kHarnessFrames = 6000;

// Level 1 as given: the tank digs right until it can go no further.
std::string LevelOneScript() {
  return std::string(kStartPlay) + "key RIGHT\nframe 20 " + std::to_string(kHarnessFrames) + "\n";
}

// Level 1 replaced by a board crowded with mutants of both kinds, mushrooms,
// stones, bombs, and empty cells for them to move into.
std::string CrowdedScript() {
  std::string text = "board 1\n";
  int yellow = 0, purple = 0, mushrooms = 0;
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 26; ++x) {
      int c;
      const int h = (x * 7 + y * 13) % 20;
      if (x == 0 || y == 0 || x == 25 || y == 25)
        c = 3;
      else if (x == 12 && y == 12)
        c = 0;
      else if (h < 2 && yellow < 50)
        c = 1, ++yellow;
      else if (h < 4 && purple < 50)
        c = 2, ++purple;
      else if (h == 4 && mushrooms < 60)
        c = 11, ++mushrooms;
      else if (h >= 5 && h <= 7)
        c = 15 + x % 4;
      else if (h == 8)
        c = 8;
      else if (h >= 9 && h <= 13)
        c = 6;
      else
        c = 5;
      text += std::to_string(c) + (x < 25 ? " " : "\n");
    }
  }
  return text + "end\n" + kStartPlay + "frame 20 " + std::to_string(kHarnessFrames) + "\n";
}

void Harness(benchmark::State& state, const std::string& script, bool holdRight, double goalPerSecond) {
  using Clock = std::chrono::steady_clock;
  const std::string board = script.substr(0, script.find(kStartPlay));
  Clock::duration harness{}, floor{}, setUps{};
  uint64_t harnessTicks = 0, floorTicks = 0;
  for (auto _ : state) {
    std::istringstream in(script);
    std::ostringstream out, err;
    const auto t0 = Clock::now();
    RunSimScript(in, out, err, ".");
    const auto t1 = Clock::now();
    harness += t1 - t0;
    harnessTicks += gFrame.decisionTicks;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());

    // The floor: the set-up through the harness (not timed), then the same
    // frames and keys straight into the world.
    std::istringstream setUp(board + kStartPlay);
    const auto s0 = Clock::now();
    RunSimScript(setUp, out, err, ".");
    setUps += Clock::now() - s0;
    const uint64_t before = gFrame.decisionTicks;
    if (holdRight) MainWindowProc(Message{MessageKind::KeyDown, VkRight});
    const auto f0 = Clock::now();
    for (int i = 0; i < kHarnessFrames; ++i) {
      headless::AdvanceTick(20);
      for (int32_t due = MeasureFrameTime(); due > 0; --due) RunWorld();
    }
    const auto f1 = Clock::now();
    floor += f1 - f0;
    floorTicks += gFrame.decisionTicks - before;
  }
  const double seconds = std::chrono::duration<double>(harness - setUps).count();
  const double floorSeconds = std::chrono::duration<double>(floor).count();
  state.counters["ticks/s"] = static_cast<double>(harnessTicks) / seconds;
  state.counters["floor_ticks/s"] = static_cast<double>(floorTicks) / floorSeconds;
  state.counters["vs_floor"] =
      (seconds / static_cast<double>(harnessTicks)) / (floorSeconds / static_cast<double>(floorTicks));
  state.counters["goal"] = static_cast<double>(harnessTicks) / seconds / goalPerSecond;
  state.counters["setup_ms"] =
      std::chrono::duration<double, std::milli>(setUps).count() / static_cast<double>(state.iterations());
}

void BM_Harness_Level1(benchmark::State& s) { Harness(s, LevelOneScript(), true, 100000); }
void BM_Harness_Crowded(benchmark::State& s) { Harness(s, CrowdedScript(), false, 20000); }

}  // namespace

BENCHMARK(BM_DecisionTick_Level1)->UseManualTime();
BENCHMARK(BM_DecisionTick_WorstCase)->UseManualTime();
BENCHMARK(BM_MovementFrame_Level1);
BENCHMARK(BM_MovementFrame_WorstCase);
BENCHMARK(BM_Harness_Level1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Harness_Crowded)->UseManualTime()->Unit(benchmark::kMillisecond);
