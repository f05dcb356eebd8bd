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

// Which held key a code stands for, or 0.
static uint16_t HeldKeyFor(int32_t code) {
  switch (code) {
    case VkLeft: case 'O': case VkNumpad0 + 4: return HeldLeft;
    case VkUp: case 'Q': case VkNumpad0 + 8: return HeldUp;
    case VkRight: case 'P': case VkNumpad0 + 6: return HeldRight;
    case VkDown: case 'A': case VkNumpad0 + 2: return HeldDown;
    case VkControl: case VkSpace: case VkInsert: case 'M': case VkNumpad0: return HeldBomb;
    case VkClear: case VkShift: case VkNumpad0 + 5: return HeldTurn;
    case 'T': return HeldSelfDestruct;
    case Vk1: return HeldStart;
    default: return 0;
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
  if (const uint16_t held = HeldKeyFor(code)) PressHeld(f, static_cast<HeldKey>(held));
  switch (code) {
    case VkLeft: case 'O': case VkNumpad0 + 4: f.leftPressed = true; break;
    case VkUp: case 'Q': case VkNumpad0 + 8: f.upPressed = true; break;
    case VkRight: case 'P': case VkNumpad0 + 6: f.rightPressed = true; break;
    case VkDown: case 'A': case VkNumpad0 + 2: f.downPressed = true; break;
    case VkControl: case VkSpace: case VkInsert: case 'M': case VkNumpad0: f.bombPressed = true; break;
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
  if (code == VkReturn) {
    gControls.selfDestructKey = false;  // Return cancels a self-destruct at once, seen or not
    return;
  }
  if (const uint16_t held = HeldKeyFor(code)) ReleaseHeld(gControls, static_cast<HeldKey>(held));
}

// Auto-repeat only says the key is still down: it is no new press, so it
// answers no wait for a key and toggles nothing.
static void KeyRepeat(int32_t code) {
  if (const uint16_t held = HeldKeyFor(code)) HeldFlag(gControls, static_cast<HeldKey>(held)) = true;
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
    case MessageKind::KeyDown:
      if (message.repeat)
        KeyRepeat(message.code);
      else
        KeyDown(message.code);
      break;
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
