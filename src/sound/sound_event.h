// What the world and the dialogs tell the sound bank: one name per event.
// The numbers are the bank's own (the harness prints them).
#pragma once

#include <cstdint>

enum SoundEvent : int32_t {
  SoundMenuClick = 0,     // a menu value changes; About's OK
  SoundHelpPage = 1,      // help opens or shows a page
  SoundDialogButton = 2,  // Help's OK and About buttons
  SoundCountdown = 3,     // each of the level's last ten seconds
  SoundPickUp = 4,        // bombs, fuel or a tank collected
  SoundEngineIdle = 5,    // the four engine loops: standing with fuel,
  SoundEngineDrive = 6,   // driving over empty ground,
  SoundEnginePush = 7,    // pushing at a stone or a bomb,
  SoundEngineDig = 8,     // digging through earth
  SoundPause = 9,
  SoundStoneOnTank = 10,  // positioned from here on
  SoundStoneOnSoft = 11,  // earth or a mushroom
  SoundStoneOnHard = 12,  // a wall, a stone, a bomb or a pick-up
  SoundBombDown = 13,
  SoundBlast = 14,
  SoundStopLoops = 99,  // silences the engine loops
};
