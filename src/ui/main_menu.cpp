#include "ui/main_menu.h"

#include "app/globals.h"
#include "board/board_draw.h"
#include "board/level_pack.h"
#include "game/random.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/screen_note.h"
#include "platform/platform.h"
#include "ui/help_dialog.h"

void MainMenu::ApplySpeed() { gSpeedFactor = static_cast<float>(speedPercent) * kBaseSpeed / 100.0f; }

void MainMenu::LevelDown() {
  if (startLevel > 1) {
    PlaySoundEvent(0, 0, 0);
    startLevel -= 1;
  }
}

void MainMenu::LevelUp() {
  if (gGame.levelSelectUnlocked) {
    if (startLevel < LastLevel()) startLevel += 1;  // silently
    return;
  }
  if (startLevel < LastLevel() && startLevel < gGame.levelReached + 1) {
    startLevel += 1;
    PlaySoundEvent(0, 0, 0);
  }
}

void MainMenu::SpeedDown() {
  if (speedPercent > 60) {
    PlaySoundEvent(0, 0, 0);
    speedPercent -= 5;
    ApplySpeed();
  }
}

void MainMenu::SpeedUp() {
  if (speedPercent < 130) {
    PlaySoundEvent(0, 0, 0);
    speedPercent += 5;
    ApplySpeed();
  }
}

void MainMenu::ResolutionDown() {
  if (gameResolution > 0) {
    PlaySoundEvent(0, 0, 0);
    gameResolution -= 1;
  }
}

void MainMenu::ResolutionUp() {
  if (gameResolution < 2) {
    PlaySoundEvent(0, 0, 0);
    gameResolution += 1;
  }
}

void MainMenu::SetMenuLayout() {
  DrawArea& a = gDrawArea;
  a.left = 0;
  a.top = 0;
  a.right = gApp.screenWidth;
  a.bottom = gApp.screenHeight;
  a.width = a.right - a.left;
  a.height = a.bottom - a.top;
  a.panelX = gApp.screenWidth - 120;
  a.panelY = 0;
  PlaySoundEvent(99, 0, 0);
}

// One pixel per frame around a rectangle, whatever the frame time.
void MainMenu::MovePan() {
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
  const int32_t next = (static_cast<int32_t>(focus) + step % kMenuFocusCount + kMenuFocusCount) % kMenuFocusCount;
  focus = static_cast<MenuFocus>(next);
}

int32_t MainMenu::FocusedItem(int32_t side) const {
  switch (focus) {
    case MenuFocus::Start: return side == 0 ? 1 : 0;
    case MenuFocus::Help: return side == 0 ? 2 : 0;
    case MenuFocus::Exit: return side == 0 ? 3 : 0;
    case MenuFocus::StartLevel: return side < 0 ? 5 : side > 0 ? 6 : 0;
    case MenuFocus::GameSpeed: return side < 0 ? 7 : side > 0 ? 8 : 0;
    case MenuFocus::Resolution: return side < 0 ? 9 : side > 0 ? 10 : 0;
  }
  return 0;
}

MenuFocus MainMenu::FocusOf(int32_t item) {
  switch (item) {
    case 2: return MenuFocus::Help;
    case 3: return MenuFocus::Exit;
    case 5: case 6: return MenuFocus::StartLevel;
    case 7: case 8: return MenuFocus::GameSpeed;
    case 9: case 10: return MenuFocus::Resolution;
    default: return MenuFocus::Start;
  }
}

void ActOnMenuItem(int32_t item) {
  switch (item) {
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

void EnterMenu() {
  MainMenu& m = gMenu;
  gApp.inGame = false;
  if (m.firstEntry) {
    SetResolution(m.menuResolution);
    m.firstEntry = false;
  } else if (m.gameResolution != m.menuResolution) {
    SetResolution(m.menuResolution);  // play ran in another mode
  }
  m.SetMenuLayout();
  gBoard.LoadLevel(RandomRange(1, 30));  // never level 30
  gControls.startRequest = gControls.exitRequest = gControls.helpRequest = false;
  const DrawArea& a = gDrawArea;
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

namespace {
// The logo, the buttons, the panel with its arrows, and the values on it.
// An item is lit under the pointer, and with the focus on it or on its row.
bool Lit(int32_t item) { return gPointer.hoveredItem == item || MainMenu::FocusOf(item) == gMenu.focus; }

void DrawMenuItems() {
  DrawMenuImage(kTitleLogo, gApp.screenWidth / 2 - 215, 76);
  DrawMenuImage(Lit(1) ? kStartButtonLit : kStartButton, 540, 230);
  DrawMenuImage(Lit(2) ? kHelpButtonLit : kHelpButton, 540, 330);
  DrawMenuImage(Lit(3) ? kExitButtonLit : kExitButton, 540, 430);
  struct Arrow {
    int32_t item, x, y;
    bool right;
  };
  static constexpr Arrow kArrows[] = {{5, 192, 83, false}, {6, 222, 83, true},   {7, 227, 173, false},
                                      {8, 257, 173, true}, {9, 272, 263, false}, {10, 302, 263, true}};
  for (const Arrow& a : kArrows) {
    const Rect& picture =
        a.right ? (Lit(a.item) ? kArrowRightLit : kArrowRight) : (Lit(a.item) ? kArrowLeftLit : kArrowLeft);
    ComposeMenuImage(picture, a.x, a.y, true);
  }
  DrawMenuPanel(Rect{0, 0, kMenuPanelWidth, kMenuPanelHeight}, 100, 200);
  const MainMenu& m = gMenu;
  DrawMenuNumber(232, 280, m.startLevel, 2);
  DrawPercentValue(197, 370, m.speedPercent);
  DrawResolutionValue(152, 460, m.gameResolution);
}
}  // namespace

int32_t PointerTracker::ItemAt(int32_t x, int32_t y) {
  struct Hit {
    int32_t item, left, right, top, bottom;
  };
  static constexpr Hit kHits[] = {
      {1, 540, 709, 230, 290}, {2, 540, 708, 330, 390}, {3, 540, 708, 430, 490},
      {5, 292, 318, 283, 309}, {6, 322, 349, 283, 309}, {7, 327, 353, 373, 399},
      {8, 357, 384, 373, 399}, {9, 372, 398, 463, 489}, {10, 402, 429, 463, 489},
  };
  for (const Hit& h : kHits)  // bounds are exclusive
    if (h.left < x && x < h.right && h.top < y && y < h.bottom) return h.item;
  return 0;
}

void PointerTracker::TrackPointer() {
  const int32_t lastX = pointerX, lastY = pointerY;
  platform::PointerPosition(&pointerX, &pointerY);
  const DrawArea& a = gDrawArea;
  if (pointerX > a.right) pointerX = a.right - 10;
  if (pointerY > a.bottom) pointerY = a.bottom - 10;
  if (pointerX < a.left) pointerX = a.left;
  if (pointerY < a.top) pointerY = a.top;
  hoveredItem = ItemAt(pointerX, pointerY);
  // The focus follows the pointer when it moves onto an item, and stays
  // where the keys put it while the pointer rests.
  const bool moved = pointerSeen && (pointerX != lastX || pointerY != lastY);
  if (moved && hoveredItem != 0) gMenu.focus = MainMenu::FocusOf(hoveredItem);
  pointerSeen = true;
  DrawMenuImage(hoveredItem != 0 ? kPointerGreen : kPointerRed, pointerX, pointerY);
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
    PlaySoundEvent(1, 0, 0);
    OpenHelp();  // modal: back when the dialog is closed
    f.helpRequest = false;
    return;
  }
  if (f.exitRequest) {
    platform::PostClose();
    return;
  }
  for (int32_t n = 0; n < due; ++n) {
    RunMenuSimulation();
    m.MovePan();
  }
  const int32_t lead = LeadPixels();
  NudgeMovers(lead, false);
  DrawBoard(0, 0, m.panX, m.panY, gFrame.stepProgress + lead);
  NudgeMovers(-lead, false);
  DrawMenuItems();
  DrawNote();
  gPointer.TrackPointer();
  PresentFrame();
  CountFps();
  SeeControls(f);
}
