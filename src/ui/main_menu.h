// The main menu: a random level running behind the buttons, a camera that
// circles the board, and the options with their arrows.
#pragma once

#include <cstdint>

// What the pointer can stand on; the numbers are the menu's own (4 is unused).
enum MenuItem : int32_t {
  MenuNoItem = 0,
  MenuStart = 1,
  MenuHelp = 2,
  MenuExit = 3,
  MenuLevelDown = 5,
  MenuLevelUp = 6,
  MenuSpeedDown = 7,
  MenuSpeedUp = 8,
  MenuResolutionDown = 9,
  MenuResolutionUp = 10,
};

// What the keyboard and the gamepad have chosen in the menu, in the order
// that Down goes through (Up the other way round).
enum class MenuFocus : int32_t { Start, Help, Exit, StartLevel, GameSpeed, Resolution };
inline constexpr int32_t kMenuFocusCount = 6;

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
  // +1 the next one down, -1 the next one up, round and round.
  void MoveFocus(int32_t step);
  // The menu item that Return (side 0), Left (-1) or Right (+1) stands for
  // where the focus is: a button for Return, an arrow of a value row for
  // Left and Right; 0 for none.
  MenuItem FocusedItem(int32_t side) const;
  // Where a menu item (1..10) puts the focus.
  static MenuFocus FocusOf(MenuItem item);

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
  MenuFocus focus = MenuFocus::Start;
  // The best run's time taken of each level (tenths of a second), shown
  // beside the start level; the app fills it in.
  bool hasBest[31] = {};
  int32_t bestTime[31] = {};
};

// Where the best time of the start level stands, left of its first digit.
inline constexpr int32_t kBestTimeX = 362, kBestTimeY = 280;

class PointerTracker {
 public:
  virtual ~PointerTracker() = default;

  // Reads and clamps the pointer, finds the item under it and draws the pointer.
  void TrackPointer();
  static MenuItem ItemAt(int32_t x, int32_t y);

  MenuItem hoveredItem = MenuNoItem;
  int32_t pointerX = 0;
  int32_t pointerY = 0;
  bool pointerSeen = false;  // pointerX, pointerY hold the last frame's position
};

extern MainMenu gMenu;
extern PointerTracker gPointer;

// What a click on a menu item does (START, HELP, EXIT, an arrow); Return on
// a button and Left or Right on a value row do the same.
void ActOnMenuItem(MenuItem item);

void EnterMenu();
void MenuFrame();
// The panel's frame and labels in the MenuPanel; the arrows and values are drawn each frame.
void PrepareMenuPanel();

// Registered with the world and the display from above: a game begins (the
// panel's column on both pages, nothing lit), the surfaces came back (the
// MenuPanel is composed again while the menu shows).
void StartPlayScreen();
void RestoreMenuPanel();
