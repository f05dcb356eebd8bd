// What the keyboard and the mouse have said since the frames last looked.
#pragma once

#include <cstdint>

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
  // Held keys (HeldKey bits) pressed since a frame last read the controls, and
  // those of them already released: a tap between two frames is still seen once.
  uint16_t unseenPresses;
  uint16_t deferredReleases;
};

enum HeldKey : uint16_t {
  HeldLeft = 1 << 0,
  HeldUp = 1 << 1,
  HeldRight = 1 << 2,
  HeldDown = 1 << 3,
  HeldBomb = 1 << 4,
  HeldTurn = 1 << 5,
  HeldSelfDestruct = 1 << 6,
  HeldStart = 1 << 7,
};

inline bool& HeldFlag(ControlFlags& f, HeldKey key) {
  switch (key) {
    case HeldLeft: return f.leftHeld;
    case HeldUp: return f.upHeld;
    case HeldRight: return f.rightHeld;
    case HeldDown: return f.downHeld;
    case HeldBomb: return f.bombHeld;
    case HeldTurn: return f.turnHeld;
    case HeldSelfDestruct: return f.selfDestructKey;
    default: return f.startRequest;
  }
}

inline void PressHeld(ControlFlags& f, HeldKey key) {
  HeldFlag(f, key) = true;
  f.unseenPresses |= key;
  f.deferredReleases &= static_cast<uint16_t>(~key);
}

// A key let go before any frame saw it stays down until one has.
inline void ReleaseHeld(ControlFlags& f, HeldKey key) {
  if (f.unseenPresses & key)
    f.deferredReleases |= key;
  else
    HeldFlag(f, key) = false;
}

// A frame has read the controls: releases held back for it take effect.
inline void SeeControls(ControlFlags& f) {
  for (uint16_t bit = 1; bit <= HeldStart; bit = static_cast<uint16_t>(bit << 1))
    if (f.deferredReleases & bit) HeldFlag(f, static_cast<HeldKey>(bit)) = false;
  f.unseenPresses = 0;
  f.deferredReleases = 0;
}

// Every latch of a press: what a wait for a key swallows.
inline void ClearLatches(ControlFlags& f) {
  f.leftPressed = f.upPressed = f.rightPressed = f.downPressed = false;
  f.bombPressed = false;
}
