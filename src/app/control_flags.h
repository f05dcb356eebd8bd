// What the keyboard and the mouse have said since the frames last looked.
#pragma once

struct ControlFlags {
  bool leftHeld, upHeld, rightHeld, downHeld;
  bool leftPressed, upPressed, rightPressed, downPressed;  // latches: a tap between ticks still counts
  bool bombHeld, bombPressed;
  bool turnHeld;
  bool selfDestructKey;
  bool startRequest, exitRequest, helpRequest;
  bool anyKey;
  bool paused;
  bool fpsShown;
};
