// The main menu: a random level running behind the buttons, a camera that
// circles the board, and the options with their arrows.
#pragma once

#include <cstdint>

class MainMenu {
 public:
  virtual ~MainMenu() = default;

  void LevelDown();
  void LevelUp();
  void SpeedDown();
  void SpeedUp();
  void ResolutionDown();
  void ResolutionUp();
  void ApplySpeed();
  void SetMenuLayout();
  void MovePan();

  bool firstEntry = true;
  int32_t menuResolution = 1;
  int32_t gameResolution = 1;
  int32_t speedPercent = 100;
  int32_t startLevel = 1;
  int32_t panY = 0;
  int32_t panMaxY = 0;
  int32_t panMinY = 0;
  int32_t panLeg = 0;
  int32_t panX = 0;
  int32_t panMaxX = 0;
  int32_t panMinX = 0;
  int32_t panLimit = 0;
};

class PointerTracker {
 public:
  virtual ~PointerTracker() = default;

  // Reads and clamps the pointer, finds the item under it and draws the pointer.
  void TrackPointer();
  static int32_t ItemAt(int32_t x, int32_t y);

  int32_t hoveredItem = 0;
  int32_t pointerX = 0;
  int32_t pointerY = 0;
};

void EnterMenu();
void MenuFrame();
// The panel's frame and labels in the MenuPanel; the arrows and values are drawn each frame.
void PrepareMenuPanel();
