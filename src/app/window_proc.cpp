// The window procedure: keys, clicks and gamepads only set control flags,
// apart from the few that act at once (Escape in play, pause, sound, the
// volume, the pause-time combinations, the menu's focus).
#include "app/globals.h"
#include "app/key_bindings.h"
#include "gfx/screen_note.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "settings/combos.h"

static void PauseToggle() {
  if (!gApp.inGame || !gTank.alive || gGame.levelWon) return;
  gControls.paused = !gControls.paused;
  if (gControls.paused) {
    PlaySoundEvent(SoundPause, 0, 0);
    PlaySoundEvent(SoundStopLoops, 0, 0);
    gGame.PauseGame();
  } else {
    gGame.ResumeGame();  // no 500 ms wait for the pause key itself
  }
}

// S and the volume keys say what they did in a note on the screen for a second.
static void ToggleSound() {
  // Stop the loops first: once soundOn is clear nothing reaches the mixer.
  if (gSound.soundOn) {
    PlaySoundEvent(SoundStopLoops, 0, 0);
    gSound.soundOn = false;
  } else {
    gSound.soundOn = true;
  }
  ShowNote(gSound.soundOn ? NoteKind::SoundOn : NoteKind::SoundOff, 0, platform::TickCount());
}

static void ChangeVolume(int32_t step) {
  const int32_t v = gSound.masterVolume + step;
  SetMasterVolume(v < 0 ? 0 : v > 100 ? 100 : v);
  ShowNote(NoteKind::Volume, gSound.masterVolume, platform::TickCount());
}

// Which held key an action holds down, or 0.
static uint16_t HeldKeyFor(KeyAction action) {
  switch (action) {
    case KeyAction::Left: return HeldLeft;
    case KeyAction::Up: return HeldUp;
    case KeyAction::Right: return HeldRight;
    case KeyAction::Down: return HeldDown;
    case KeyAction::Bomb: return HeldBomb;
    case KeyAction::Turn: return HeldTurn;
    case KeyAction::SelfDestruct: return HeldSelfDestruct;
    default: return 0;
  }
}

// The key table: what a key, or a gamepad's button, does when it goes down.
static void ActionDown(KeyAction action) {
  ControlFlags& f = gControls;
  if (const uint16_t held = HeldKeyFor(action)) PressHeld(f, static_cast<HeldKey>(held));
  switch (action) {
    case KeyAction::Left: f.leftPressed = true; break;
    case KeyAction::Up: f.upPressed = true; break;
    case KeyAction::Right: f.rightPressed = true; break;
    case KeyAction::Down: f.downPressed = true; break;
    case KeyAction::Bomb: f.bombPressed = true; break;
    case KeyAction::Sound: ToggleSound(); break;
    case KeyAction::Pause: PauseToggle(); break;
    case KeyAction::Menu:
      if (gApp.inGame)
        EnterMenu();  // the level is abandoned at once
      else
        f.exitRequest = true;
      break;
    case KeyAction::VolumeDown: ChangeVolume(-10); break;
    case KeyAction::VolumeUp: ChangeVolume(10); break;
    default: break;
  }
}

static void ActionUp(KeyAction action) {
  if (const uint16_t held = HeldKeyFor(action)) ReleaseHeld(gControls, static_cast<HeldKey>(held));
}

// In the menu the direction keys also move the focus, Left and Right work
// the arrows of a value row, and Return, Space and the bomb keys press a
// button. The arrow keys do this whatever they are bound to.
static void MenuKey(int32_t code, KeyAction action) {
  MainMenu& m = gMenu;
  if (action == KeyAction::Up || code == VkUp) {
    m.MoveFocus(-1);
  } else if (action == KeyAction::Down || code == VkDown) {
    m.MoveFocus(1);
  } else if (action == KeyAction::Left || code == VkLeft) {
    ActOnMenuItem(m.FocusedItem(-1));
  } else if (action == KeyAction::Right || code == VkRight) {
    ActOnMenuItem(m.FocusedItem(1));
  } else if (action == KeyAction::Bomb || code == VkReturn || code == VkSpace) {
    ActOnMenuItem(m.FocusedItem(0));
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
  const KeyAction action = gKeyBindings.Of(code);
  if (!gApp.inGame) MenuKey(code, action);
  ActionDown(action);
  if (code == Vk1) PressHeld(f, HeldStart);
}

static void KeyUp(int32_t code) {
  if (code == VkReturn) gControls.selfDestructKey = false;  // Return cancels a self-destruct at once, seen or not
  const KeyAction action = gKeyBindings.Of(code);
  if (code == VkReturn && action == KeyAction::None) return;
  ActionUp(action);
  if (code == Vk1) ReleaseHeld(gControls, HeldStart);
}

// Auto-repeat only says the key is still down: it is no new press, so it
// answers no wait for a key, toggles nothing and moves no focus.
static void KeyRepeat(int32_t code) {
  if (const uint16_t held = HeldKeyFor(gKeyBindings.Of(code))) HeldFlag(gControls, static_cast<HeldKey>(held)) = true;
  if (code == Vk1) gControls.startRequest = true;
}

// A gamepad feeds the same flags as the keyboard. In the menu the d-pad
// moves the focus, A and Start press, and the shoulders set the volume;
// Back does nothing there, so that no press of it ends the game.
static KeyAction ActionOf(Control c) {
  switch (c) {
    case Control::Left: return KeyAction::Left;
    case Control::Up: return KeyAction::Up;
    case Control::Right: return KeyAction::Right;
    case Control::Down: return KeyAction::Down;
    case Control::Bomb: return KeyAction::Bomb;
    case Control::Turn: return KeyAction::Turn;
    case Control::SelfDestruct: return KeyAction::SelfDestruct;
    case Control::Pause: return KeyAction::Pause;
    case Control::Menu: return KeyAction::Menu;
    default: return KeyAction::None;  // the shoulders turn through Control::Turn
  }
}

static void ControlDown(Control c) {
  gControls.anyKey = true;
  if (gApp.inGame) {
    ActionDown(ActionOf(c));
    return;
  }
  MainMenu& m = gMenu;
  switch (c) {
    case Control::Up: m.MoveFocus(-1); break;
    case Control::Down: m.MoveFocus(1); break;
    case Control::Left: ActOnMenuItem(m.FocusedItem(-1)); break;
    case Control::Right: ActOnMenuItem(m.FocusedItem(1)); break;
    case Control::Bomb:
    case Control::Pause: ActOnMenuItem(m.FocusedItem(0)); break;
    case Control::VolumeDown: ChangeVolume(-10); break;
    case Control::VolumeUp: ChangeVolume(10); break;
    default: break;
  }
  if (c != Control::Menu && c != Control::Pause) ActionDown(ActionOf(c));  // held flags as for the keys
}

static void LeftButtonDown() {
  if (!gApp.inGame) ActOnMenuItem(gPointer.hoveredItem);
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
    case MessageKind::ControlDown: ControlDown(static_cast<Control>(message.code)); break;
    case MessageKind::ControlUp: ActionUp(ActionOf(static_cast<Control>(message.code))); break;
    case MessageKind::WindowMode: gApp.preferWindow = message.code == 0; break;  // kept for the next run
    case MessageKind::Activate:
      gApp.appActive = message.code;
      if (gApp.inGame) {
        // On activation and deactivation alike, so play always comes back paused.
        gGame.PauseGame();
        PlaySoundEvent(SoundStopLoops, 0, 0);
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
