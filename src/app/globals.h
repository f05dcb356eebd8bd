// The program's long-lived objects. They are constructed before the entry
// point runs, in this order, and reach one another directly.
#pragma once

#include "actors/mushroom_colony.h"
#include "actors/mutants.h"
#include "actors/tank.h"
#include "app/app_state.h"
#include "app/control_flags.h"
#include "board/board.h"
#include "board/board_draw.h"
#include "game/frame.h"
#include "game/game_control.h"
#include "game/message_banner.h"
#include "gfx/display.h"
#include "gfx/status_panel.h"
#include "hazards/explosions.h"
#include "hazards/falling_bombs.h"
#include "hazards/falling_stones.h"
#include "settings/settings.h"
#include "sound/sound_bank.h"
#include "ui/main_menu.h"

extern Board gBoard;
extern Tank gTank;
extern YellowMutantPool gYellowMutants;
extern PurpleMutantPool gPurpleMutants;
extern FallingStonePool gStones;
extern FallingBombPool gBombs;
extern ExplosionPool gExplosions;
extern MushroomColony gMushrooms;
extern StatusPanel gStatusPanel;
extern GameControl gGame;
extern MessageBanner gBanner;
extern MainMenu gMenu;
extern PointerTracker gPointer;
extern Settings gSettings;
extern SoundBank gSound;

// Plain zero-initialised state beside them.
extern ControlFlags gControls;
extern FrameClock gFrame;
extern FpsCounter gFps;
extern AppState gApp;
extern DrawArea gDrawArea;
extern float gSpeedFactor;

// Destroys every object and builds it again in place, as at program start:
// tests and the harness begin each run from here.
void ResetWorld();
