// The window procedure: keys and clicks only set control flags, apart from
// the few that act at once (Escape in play, pause, sound, the pause-time
// combinations).
#include "app/globals.h"
#include "app/messages.h"
#include "platform/platform.h"
#include "settings/combos.h"

static void PauseToggle() {
  if (!gApp.inGame || !gTank.alive || gGame.levelWon) return;
  gControls.paused = !gControls.paused;
  if (gControls.paused) {
    PlaySoundEvent(9, 0, 0);
    PlaySoundEvent(99, 0, 0);
    gGame.PauseGame();
  } else {
    gGame.ResumeGame();  // no 500 ms wait for the pause key itself
  }
}

static void KeyDown(int32_t code) {
  ControlFlags& f = gControls;
  f.anyKey = true;
  if (f.paused) {
    // These do not stop the handling: the key table below still runs.
    switch (code) {
      case VkF9: f.fpsShown = !f.fpsShown; break;
      case 'W': ComboFreezeClock(); break;
      case 'B': ComboRestock(); break;
      case 'Y': ComboUnlockLevels(); break;
      case 'S': ComboCredits(); break;
      default: break;
    }
  }
  switch (code) {
    case VkLeft: case 'O': case VkNumpad0 + 4: f.leftHeld = f.leftPressed = true; break;
    case VkUp: case 'Q': case VkNumpad0 + 8: f.upHeld = f.upPressed = true; break;
    case VkRight: case 'P': case VkNumpad0 + 6: f.rightHeld = f.rightPressed = true; break;
    case VkDown: case 'A': case VkNumpad0 + 2: f.downHeld = f.downPressed = true; break;
    case VkControl: case VkSpace: case VkInsert: case 'M': case VkNumpad0:
      f.bombHeld = f.bombPressed = true;
      break;
    case VkClear: case VkShift: case VkNumpad0 + 5: f.turnHeld = true; break;
    case 'T': f.selfDestructKey = true; break;
    case Vk1: f.startRequest = true; break;
    case 'S':
      // Stop the loops first: once soundOn is clear nothing reaches the mixer.
      if (gSound.soundOn) {
        PlaySoundEvent(99, 0, 0);
        gSound.soundOn = false;
      } else {
        gSound.soundOn = true;
      }
      break;
    case VkPause: PauseToggle(); break;
    case VkEscape:
    case VkF12:
      if (gApp.inGame)
        EnterMenu();  // the level is abandoned at once
      else
        f.exitRequest = true;
      break;
    default: break;
  }
}

static void KeyUp(int32_t code) {
  ControlFlags& f = gControls;
  switch (code) {
    case VkLeft: case 'O': case VkNumpad0 + 4: f.leftHeld = false; break;
    case VkUp: case 'Q': case VkNumpad0 + 8: f.upHeld = false; break;
    case VkRight: case 'P': case VkNumpad0 + 6: f.rightHeld = false; break;
    case VkDown: case 'A': case VkNumpad0 + 2: f.downHeld = false; break;
    case VkControl: case VkSpace: case VkInsert: case 'M': case VkNumpad0: f.bombHeld = false; break;
    case VkClear: case VkShift: case VkNumpad0 + 5: f.turnHeld = false; break;
    case 'T': case VkReturn: f.selfDestructKey = false; break;
    case Vk1: f.startRequest = false; break;
    default: break;
  }
}

static void LeftButtonDown() {
  if (!gApp.inGame) {
    switch (gPointer.hoveredItem) {
      case 1: gControls.startRequest = true; break;
      case 2: gControls.helpRequest = true; break;
      case 3: gControls.exitRequest = true; break;
      case 5: gMenu.LevelDown(); break;
      case 6: gMenu.LevelUp(); break;
      case 7: gMenu.SpeedDown(); break;
      case 8: gMenu.SpeedUp(); break;
      case 9: gMenu.ResolutionDown(); break;
      case 10: gMenu.ResolutionUp(); break;
      default: break;
    }
  }
  // A click also answers every wait for a key, and does nothing more.
  gControls.anyKey = true;
}

void MainWindowProc(const Message& message) {
  switch (message.kind) {
    case MessageKind::KeyDown: KeyDown(message.code); break;
    case MessageKind::KeyUp: KeyUp(message.code); break;
    case MessageKind::LeftButtonDown: LeftButtonDown(); break;
    case MessageKind::Activate:
      gApp.appActive = message.code;
      if (gApp.inGame) {
        // On activation and deactivation alike, so play always comes back paused.
        gGame.PauseGame();
        PlaySoundEvent(99, 0, 0);
      }
      break;
    case MessageKind::Close: platform::DestroyMainWindow(); break;  // the window goes, then Destroy
    case MessageKind::Destroy:
      // Every way out passes here, so what changed in this run is kept.
      SaveSettings();
      ShutdownDisplay();
      platform::PostQuit(0);
      break;
    case MessageKind::Quit: break;  // the loop ends on it; it is never dispatched
  }
}
