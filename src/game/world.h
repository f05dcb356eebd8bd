// The world's long-lived objects: the board and everything on it, the
// referee, the banner, the frame clock and the controls the rules read. Each
// is listed once, in the table below, which declares, defines, resets and
// saves them; they reach one another directly.
#pragma once

#include <cstdint>

#include "actors/mushroom_colony.h"
#include "actors/mutants.h"
#include "actors/tank.h"
#include "board/board.h"
#include "game/app_state.h"
#include "game/control_flags.h"
#include "game/draw_area.h"
#include "game/frame.h"
#include "game/game_control.h"
#include "game/message_banner.h"
#include "hazards/explosions.h"
#include "hazards/falling_bombs.h"
#include "hazards/falling_stones.h"

// X(type, name, initial value), in the order of construction.
#define GRAVELORN_WORLD_OBJECTS(X)        \
  X(Board, gBoard, {})                    \
  X(Tank, gTank, {})                      \
  X(YellowMutantPool, gYellowMutants, {}) \
  X(PurpleMutantPool, gPurpleMutants, {}) \
  X(FallingStonePool, gStones, {})        \
  X(FallingBombPool, gBombs, {})          \
  X(ExplosionPool, gExplosions, {})       \
  X(MushroomColony, gMushrooms, {})       \
  X(GameControl, gGame, {})               \
  X(MessageBanner, gBanner, {})           \
  X(ControlFlags, gControls, {})          \
  X(FrameClock, gFrame, {})               \
  X(AppState, gApp, {})                   \
  X(DrawArea, gDrawArea, {})              \
  X(float, gSpeedFactor, {0.0f})

#define GRAVELORN_DECLARE_OBJECT(Type, name, init) extern Type name;
GRAVELORN_WORLD_OBJECTS(GRAVELORN_DECLARE_OBJECT)
#undef GRAVELORN_DECLARE_OBJECT

// Builds every world object again in place, as at program start.
void ResetWorldObjects();

// A copy of every world object, to run the same world again (the benchmarks).
struct WorldSnapshot {
#define GRAVELORN_SNAPSHOT_FIELD(Type, name, init) Type name init;
  GRAVELORN_WORLD_OBJECTS(GRAVELORN_SNAPSHOT_FIELD)
#undef GRAVELORN_SNAPSHOT_FIELD
  void Save();
  void Restore() const;
};

// What the world asks of the floors above it, through functions they
// register: the world decides, drawing and the menu act on it.
struct WorldHooks {
  void (*skinChosen)(int32_t skin) = nullptr;  // a level was loaded: repaint the sheet with its skin
  void (*gameStarted)() = nullptr;             // a new game: the panel's column on both pages
  void (*gameOver)() = nullptr;                // the last tank is lost and a key was pressed
};
extern WorldHooks gHooks;
