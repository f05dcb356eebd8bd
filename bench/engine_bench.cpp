// Decision ticks and movement frames per second, on level 1 and on a
// worst-case board (a full explosion pool, 500 mushrooms, 50 mutants of each
// species). Each iteration starts from the same saved world.
#include <benchmark/benchmark.h>

#include "app/globals.h"
#include "sim.h"

namespace {

struct World {
  Board board;
  Tank tank;
  YellowMutantPool yellow;
  PurpleMutantPool purple;
  FallingStonePool stones;
  FallingBombPool bombs;
  ExplosionPool explosions;
  MushroomColony mushrooms;
  GameControl game;
  MessageBanner banner;
  ControlFlags controls;
  FrameClock frame;

  void Save() {
    board = gBoard, tank = gTank, yellow = gYellowMutants, purple = gPurpleMutants, stones = gStones;
    bombs = gBombs, explosions = gExplosions, mushrooms = gMushrooms, game = gGame, banner = gBanner;
    controls = gControls, frame = gFrame;
  }
  void Restore() const {
    gBoard = board, gTank = tank, gYellowMutants = yellow, gPurpleMutants = purple, gStones = stones;
    gBombs = bombs, gExplosions = explosions, gMushrooms = mushrooms, gGame = game, gBanner = banner;
    gControls = controls, gFrame = frame;
  }
};

World gSaved;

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
  for (int i = 0; i < ExplosionPool::kCapacity; ++i) {
    Explosion& e = gExplosions.explosions[i];
    e.inUse = true;
    e.phase = PhaseBurning;
    e.cellX = 1 + i % 24;
    e.cellY = 1 + (i / 24) % 24;
  }
  gMushrooms.sinceGrowth = 1000;  // the colony grows (and bursts) in the measured tick
}

void DecisionTicks(benchmark::State& state) {
  gSaved.Save();
  for (auto _ : state) {
    state.PauseTiming();
    gSaved.Restore();
    gFrame.stepDone = true;
    state.ResumeTiming();
    RunWorld();
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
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

void BM_DecisionTick_Level1(benchmark::State& s) { PlayLevelOne(), DecisionTicks(s); }
void BM_DecisionTick_WorstCase(benchmark::State& s) { WorstCase(), DecisionTicks(s); }
void BM_MovementFrame_Level1(benchmark::State& s) { PlayLevelOne(), MovementFrames(s); }
void BM_MovementFrame_WorstCase(benchmark::State& s) { WorstCase(), MovementFrames(s); }

}  // namespace

BENCHMARK(BM_DecisionTick_Level1);
BENCHMARK(BM_DecisionTick_WorstCase);
BENCHMARK(BM_MovementFrame_Level1);
BENCHMARK(BM_MovementFrame_WorstCase);
