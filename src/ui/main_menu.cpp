/*
 * Runs the main menu over a live level: options, focus, pointer, camera and drawing. EnterMenu
 * sets the mode, the layout, the level and the camera's limits, after which MenuFrame is called
 * for each frame. Clicks and keys meet in ActOnMenuItem, which changes an option at once or raises
 * a request flag that MenuFrame answers at its next call. The focus is shared by keys and pointer,
 * and hoveredItem carries the pointer's result from one frame into the drawing of the next.
 */
#include "ui/main_menu.h"

#include "board/level_pack.h"
#include "game/random.h"
#include "game/world.h"
#include "gfx/board_draw.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/fps.h"
#include "gfx/screen_note.h"
#include "platform/platform.h"
#include "sound/sound_bank.h"
#include "ui/help_dialog.h"

void MainMenu::ApplySpeed() { gGame.SetSpeed(speedPercent); }

void MainMenu::LevelDown() {
  if (startLevel > 1) {
    PlaySoundEvent(SoundMenuClick, 0, 0);
    startLevel -= 1;
  }
}

void MainMenu::LevelUp() {
  if (gGame.levelSelectUnlocked) {
    if (startLevel < LastLevel()) startLevel += 1;  // silently
    return;
  }
  // Without the unlock, the choice ends one past the highest level reached: with levelReached 4,
  // level 5 can be chosen but not 6. LastLevel caps both cases.
  if (startLevel < LastLevel() && startLevel < gGame.levelReached + 1) {
    startLevel += 1;
    PlaySoundEvent(SoundMenuClick, 0, 0);
  }
}

void MainMenu::SpeedDown() {
  // Together with SpeedUp this keeps the speed between 60 and 130 percent in steps of 5, so eight
  // presses lead from 100 down to 60.
  if (speedPercent > 60) {
    PlaySoundEvent(SoundMenuClick, 0, 0);
    speedPercent -= 5;
    ApplySpeed();
  }
}

void MainMenu::SpeedUp() {
  if (speedPercent < 130) {
    PlaySoundEvent(SoundMenuClick, 0, 0);
    speedPercent += 5;
    ApplySpeed();
  }
}

void MainMenu::ResolutionDown() {
  if (gameResolution > 0) {
    PlaySoundEvent(SoundMenuClick, 0, 0);
    // Only the choice is stored. The menu stays in its own mode, and MenuFrame switches when play
    // starts.
    gameResolution -= 1;
  }
}

void MainMenu::ResolutionUp() {
  if (gameResolution < 2) {
    PlaySoundEvent(SoundMenuClick, 0, 0);
    gameResolution += 1;
  }
}

void MainMenu::SetMenuLayout() {
  DrawArea& a = gDrawArea;
  a.left = 0;
  a.top = 0;
  // The area is taken from the current screen size, so EnterMenu calls this after any change of
  // mode.
  a.right = gApp.screenWidth;
  a.bottom = gApp.screenHeight;
  a.width = a.right - a.left;
  a.height = a.bottom - a.top;
  a.panelX = gApp.screenWidth - 120;
  a.panelY = 0;
  PlaySoundEvent(SoundStopLoops, 0, 0);
}

// One pixel per frame around a rectangle, whatever the frame time.
void MainMenu::MovePan() {
  // The legs run right, down, left and up. Each ends one pixel past its limit: with panMaxX 1180,
  // leg 0 stops at 1181 and leg 1 goes down from there.
  switch (panLeg) {
    case 0:
      if (++panX > panMaxX) panLeg = 1;
      break;
    case 1:
      if (++panY > panMaxY) panLeg = 2;
      break;
    case 2:
      if (--panX < panMinX) panLeg = 3;
      break;
    default:
      if (--panY < panMinY) panLeg = 0;
      break;
  }
}

void MainMenu::MoveFocus(int32_t step) {
  // The remainder of a negative step is negative, so the count is added before the last modulo:
  // from Start (0), step -1 gives (0 - 1 + 6) % 6 = 5, Resolution.
  const int32_t next = (static_cast<int32_t>(focus) + step % kMenuFocusCount + kMenuFocusCount) % kMenuFocusCount;
  focus = static_cast<MenuFocus>(next);
}

MenuItem MainMenu::FocusedItem(int32_t side) const {
  switch (focus) {
    case MenuFocus::Start: return side == 0 ? MenuStart : MenuNoItem;
    case MenuFocus::Help: return side == 0 ? MenuHelp : MenuNoItem;
    case MenuFocus::Exit: return side == 0 ? MenuExit : MenuNoItem;
    case MenuFocus::StartLevel: return side < 0 ? MenuLevelDown : side > 0 ? MenuLevelUp : MenuNoItem;
    case MenuFocus::GameSpeed: return side < 0 ? MenuSpeedDown : side > 0 ? MenuSpeedUp : MenuNoItem;
    case MenuFocus::Resolution: return side < 0 ? MenuResolutionDown : side > 0 ? MenuResolutionUp : MenuNoItem;
  }
  return MenuNoItem;
}

MenuFocus MainMenu::FocusOf(MenuItem item) {
  switch (item) {
    case MenuHelp: return MenuFocus::Help;
    case MenuExit: return MenuFocus::Exit;
    case MenuLevelDown:
    case MenuLevelUp: return MenuFocus::StartLevel;
    case MenuSpeedDown:
    case MenuSpeedUp: return MenuFocus::GameSpeed;
    case MenuResolutionDown:
    case MenuResolutionUp: return MenuFocus::Resolution;
    // MenuNoItem lands here too and would select Start, so TrackPointer tests for it before
    // calling.
    default: return MenuFocus::Start;
  }
}

void ActOnMenuItem(MenuItem item) {
  switch (item) {
    case MenuStart: gControls.startRequest = true; break;
    case MenuHelp: gControls.helpRequest = true; break;
    case MenuExit: gControls.exitRequest = true; break;
    case MenuLevelDown: gMenu.LevelDown(); break;
    case MenuLevelUp: gMenu.LevelUp(); break;
    case MenuSpeedDown: gMenu.SpeedDown(); break;
    case MenuSpeedUp: gMenu.SpeedUp(); break;
    case MenuResolutionDown: gMenu.ResolutionDown(); break;
    case MenuResolutionUp: gMenu.ResolutionUp(); break;
    default: break;
  }
}

void EnterMenu() {
  MainMenu& m = gMenu;
  gApp.inGame = false;
  // The first entry sets the mode even when both resolutions are equal, as no mode has been set
  // from here yet.
  if (m.firstEntry) {
    SetResolution(m.menuResolution);
    m.firstEntry = false;
  } else if (m.gameResolution != m.menuResolution) {
    SetResolution(m.menuResolution);  // play ran in another mode
  }
  m.SetMenuLayout();
  gBoard.LoadLevel(RandomRange(1, 30));  // never level 30
  // MenuFrame leaves startRequest set when it starts a game; still set here, it would start the
  // next one at once.
  gControls.startRequest = gControls.exitRequest = gControls.helpRequest = false;
  const DrawArea& a = gDrawArea;
  // The limits need the loaded board's width and the new draw area. For a board 40 cells wide and
  // an 800-pixel area, panLimit is 1580, panMinX 380 and panMaxX 1180.
  m.panLimit = gBoard.width * 40 - 20;
  m.panMinX = a.width / 2 - a.left - 20;
  m.panMaxX = m.panLimit - a.width / 2 - a.left;
  m.panMinY = a.height / 2 - a.top - 20;
  m.panMaxY = m.panLimit - a.height / 2 - a.top;
  m.panX = m.panMinX;
  m.panY = m.panMinY;
  m.panLeg = 0;
  gTank.alive = false;
  m.focus = MenuFocus::Start;
  gPointer.pointerSeen = false;  // where the pointer rests now does not move the focus
  PrepareMenuPanel();
}

void PrepareMenuPanel() {
  ComposeMenuFrame(kMenuPanelWidth, kMenuPanelHeight);
  ComposeMenuImage(kStartLevelLabel, 63, 40, true);
  ComposeMenuImage(kGameSpeedLabel, 69, 130, true);
  ComposeMenuImage(kResolutionLabel, 68, 220, true);
}

void StartPlayScreen() {
  PreparePanelPages();
  gPointer.hoveredItem = MenuNoItem;
}

void RestoreMenuPanel() {
  // During play the panel is left alone; EnterMenu composes it again on the way back.
  if (!gApp.inGame) PrepareMenuPanel();
}

namespace {
// The logo, the buttons, the panel with its arrows, and the values on it.
// An item is lit under the pointer, and with the focus on it or on its row.
bool Lit(MenuItem item) { return gPointer.hoveredItem == item || MainMenu::FocusOf(item) == gMenu.focus; }

void DrawMenuItems() {
  DrawMenuImage(kTitleLogo, gApp.screenWidth / 2 - 215, 76);
  DrawMenuImage(Lit(MenuStart) ? kStartButtonLit : kStartButton, 540, 230);
  DrawMenuImage(Lit(MenuHelp) ? kHelpButtonLit : kHelpButton, 540, 330);
  DrawMenuImage(Lit(MenuExit) ? kExitButtonLit : kExitButton, 540, 430);
  struct Arrow {
    MenuItem item;
    int32_t x, y;
    bool right;
  };
  static constexpr Arrow kArrows[] = {
      {MenuLevelDown, 192, 83, false}, {MenuLevelUp, 222, 83, true},          {MenuSpeedDown, 227, 173, false},
      {MenuSpeedUp, 257, 173, true},   {MenuResolutionDown, 272, 263, false}, {MenuResolutionUp, 302, 263, true},
  };
  for (const Arrow& a : kArrows) {
    const Rect& picture =
        a.right ? (Lit(a.item) ? kArrowRightLit : kArrowRight) : (Lit(a.item) ? kArrowLeftLit : kArrowLeft);
    // Arrow positions are relative to the panel, which is drawn at (100, 200) below. The arrow at
    // (192, 83) thus appears at (292, 283), the corner of its box in ItemAt; move one and the
    // other must follow. Composing comes first so that the panel shows this frame's lit arrows.
    ComposeMenuImage(picture, a.x, a.y, true);
  }
  DrawMenuPanel(Rect{0, 0, kMenuPanelWidth, kMenuPanelHeight}, 100, 200);
  const MainMenu& m = gMenu;
  // The values use screen coordinates and go on top of the panel, so they must be drawn after it.
  DrawMenuNumber(232, 280, m.startLevel, 2);
  if (m.startLevel >= 1 && m.startLevel <= 30 && m.hasBest[m.startLevel])
    DrawMenuNumber(kBestTimeX, kBestTimeY, m.bestTime[m.startLevel] > 9999 ? 9999 : m.bestTime[m.startLevel], 1);
  DrawPercentValue(197, 370, m.speedPercent);
  DrawResolutionValue(152, 460, m.gameResolution);
}
}  // namespace

MenuItem PointerTracker::ItemAt(int32_t x, int32_t y) {
  struct Hit {
    MenuItem item;
    int32_t left, right, top, bottom;
  };
  static constexpr Hit kHits[] = {
      {MenuStart, 540, 709, 230, 290},        {MenuHelp, 540, 708, 330, 390},
      {MenuExit, 540, 708, 430, 490},         {MenuLevelDown, 292, 318, 283, 309},
      {MenuLevelUp, 322, 349, 283, 309},      {MenuSpeedDown, 327, 353, 373, 399},
      {MenuSpeedUp, 357, 384, 373, 399},      {MenuResolutionDown, 372, 398, 463, 489},
      {MenuResolutionUp, 402, 429, 463, 489},
  };
  for (const Hit& h : kHits)  // bounds are exclusive
    if (h.left < x && x < h.right && h.top < y && y < h.bottom) return h.item;
  return MenuNoItem;
}

void PointerTracker::TrackPointer() {
  const int32_t lastX = pointerX, lastY = pointerY;
  platform::PointerPosition(&pointerX, &pointerY);
  const DrawArea& a = gDrawArea;
  // Past the right or bottom edge the pointer is put 10 pixels inside, so 805 becomes 790 in an
  // area ending at 800.
  if (pointerX > a.right) pointerX = a.right - 10;
  if (pointerY > a.bottom) pointerY = a.bottom - 10;
  if (pointerX < a.left) pointerX = a.left;
  if (pointerY < a.top) pointerY = a.top;
  hoveredItem = ItemAt(pointerX, pointerY);
  // The focus follows the pointer when it moves onto an item, and stays
  // where the keys put it while the pointer rests.
  const bool moved = pointerSeen && (pointerX != lastX || pointerY != lastY);
  if (moved && hoveredItem != MenuNoItem) gMenu.focus = MainMenu::FocusOf(hoveredItem);
  pointerSeen = true;
  DrawMenuImage(hoveredItem != MenuNoItem ? kPointerGreen : kPointerRed, pointerX, pointerY);
}

void MenuFrame() {
  const int32_t due = MeasureFrameTime();
  ControlFlags& f = gControls;
  MainMenu& m = gMenu;
  if (f.startRequest) {
    gApp.inGame = true;
    if (m.gameResolution != m.menuResolution) SetResolution(m.gameResolution);
    gGame.StartGame(m.startLevel);
    return;
  }
  if (f.helpRequest) {
    PlaySoundEvent(SoundHelpPage, 0, 0);
    OpenHelp();  // modal: back when the dialog is closed
    // Cleared only after the dialog closes, so a help request raised meanwhile is dropped too.
    f.helpRequest = false;
    return;
  }
  if (f.exitRequest) {
    platform::PostClose();
    return;
  }
  // Simulation and camera advance once per due step: with due 3 the camera moves 3 pixels, with
  // due 0 none.
  for (int32_t n = 0; n < due; ++n) {
    RunMenuSimulation();
    m.MovePan();
  }
  const int32_t lead = LeadPixels();
  NudgeMovers(lead, false);
  DrawBoard(0, 0, m.panX, m.panY, gFrame.stepProgress + lead);
  // The lead is for drawing only. Taking it back keeps the simulation on the true positions.
  NudgeMovers(-lead, false);
  DrawMenuItems();
  DrawNote();
  // Drawn after the board and the items so that the pointer lies on top.
  gPointer.TrackPointer();
  PresentFrame();
  CountFps();
  SeeControls(f);
}
