// The frame clock: measured milliseconds become pixels; every 40 pixels all
// movers arrive together and the next frame is a decision tick.
#pragma once

#include <cstdint>

struct FrameClock {
  uint32_t lastTick = 0;
  int32_t frameMs = 0;  // milliseconds charged to the world frame that ran last
  int32_t stepPixels = 0;
  int32_t stepProgress = 0;  // StepProgress
  bool stepDone = true;      // so the very first frame that runs the world decides
  // Counted for the harness and the tests: decision ticks run and steps completed.
  uint64_t decisionTicks = 0;
  uint64_t stepsCompleted = 0;
  int32_t measuredMs = 0;  // real time charged to the last display frame (a stall counts as 20)
  int32_t pendingMs = 0;   // real time not yet simulated, always below one world frame
};

inline constexpr float kBaseSpeed = 0.42f;

// The world always advances in frames of this many milliseconds, taken from
// the real time that passed, so every refresh rate plays the same game.
inline constexpr int32_t kWorldFrameMs = 20;

// Frame time: the wrapping difference to the previous frame, a stall charged
// as 20 ms, added to the real time not yet simulated. Returns how many world
// frames are due now.
int32_t MeasureFrameTime();

// Pixels a mover would have slid in the real time not yet simulated, never past
// the cell it is heading for: drawing places movers this far ahead so the
// picture moves at the display's own rate.
int32_t LeadPixels();

// Slides every mover by `pixels` (negative takes it back). Drawing uses it to
// show movers ahead of the simulated time and restores them afterwards.
void NudgeMovers(int32_t pixels, bool withTank);

// The one decision tick of play and of the menu's board; the menu's runs
// without the tank, the mushroom colony and the level clock.
void DecisionTick(bool inPlay);

// The world half of a game frame: measures the frame time and runs the world
// frames due. Returns how far ahead of the simulated time movers are to be
// drawn (0 while nothing moves).
int32_t AdvancePlay();

// One 20 ms world frame of the board machinery the main menu runs behind its
// buttons: no tank, no mushrooms, no clock.
void RunMenuSimulation();

// One 20 ms world frame of play (no frame time, no drawing).
void RunWorld();
