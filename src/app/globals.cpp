#include "app/globals.h"

#include <new>

#include "app/key_bindings.h"
#include "game/random.h"
#include "gfx/skin.h"
#include "sound/sound_clip.h"

// Defined together so that they are constructed in exactly this order.
Board gBoard;
Tank gTank;
YellowMutantPool gYellowMutants;
PurpleMutantPool gPurpleMutants;
FallingStonePool gStones;
FallingBombPool gBombs;
ExplosionPool gExplosions;
MushroomColony gMushrooms;
StatusPanel gStatusPanel;
GameControl gGame;
MessageBanner gBanner;
MainMenu gMenu;
PointerTracker gPointer;
Settings gSettings;
SoundBank gSound;

ControlFlags gControls;
FrameClock gFrame;
FpsCounter gFps;
AppState gApp = {0, false, 800, 600, false};
DrawArea gDrawArea;
float gSpeedFactor = 0.0f;


void ResetWorld() {
  // Reverse order of construction, then construction order again.
  gSound.~SoundBank();
  gSettings.~Settings();
  gPointer.~PointerTracker();
  gMenu.~MainMenu();
  gBanner.~MessageBanner();
  gGame.~GameControl();
  gStatusPanel.~StatusPanel();
  gMushrooms.~MushroomColony();
  gExplosions.~ExplosionPool();
  gBombs.~FallingBombPool();
  gStones.~FallingStonePool();
  gPurpleMutants.~PurpleMutantPool();
  gYellowMutants.~YellowMutantPool();
  gTank.~Tank();
  gBoard.~Board();
  new (&gBoard) Board();
  new (&gTank) Tank();
  new (&gYellowMutants) YellowMutantPool();
  new (&gPurpleMutants) PurpleMutantPool();
  new (&gStones) FallingStonePool();
  new (&gBombs) FallingBombPool();
  new (&gExplosions) ExplosionPool();
  new (&gMushrooms) MushroomColony();
  new (&gStatusPanel) StatusPanel();
  new (&gGame) GameControl();
  new (&gBanner) MessageBanner();
  new (&gMenu) MainMenu();
  new (&gPointer) PointerTracker();
  new (&gSettings) Settings();
  new (&gSound) SoundBank();

  gControls = ControlFlags{};
  gFrame = FrameClock{};
  gFps = FpsCounter{};
  gApp = AppState{0, false, 800, 600, false};
  gDrawArea = DrawArea{};
  gSpeedFactor = 0.0f;
  gKeyBindings = DefaultKeyBindings();
  gCurrentSkin = 1;
  SeedRandom(1);
  ResetClipRecords();
}
