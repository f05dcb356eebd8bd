// The menu by keyboard and gamepad: the focus, what Return and the arrows do
// on it, how it is lit, and how it follows the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "gfx/synthetic_sheets.h"
#include "platform/controls.h"
#include "platform/headless/headless.h"
#include "platform/messages.h"
#include "sim.h"
#include "support/test_support.h"

namespace {

// Brings every test here to the same start: a fresh world, the menu entered, and one frame run
// with the pointer at 20,20. That frame is needed because the frame, not the click or the key, is
// what looks at the pointer.
void Menu() {
  ResetSimWorld();
  synthetic::InstallSheets();
  synthetic::InstallBoards();
  EnterMenu();
  headless::SetPointer(20, 20);  // over nothing
  headless::AdvanceTick(20);
  MenuFrame();
}

// Sends the press and the release as a pair, so no key is left held down for the next step of a
// test.
void Key(int32_t code) {
  MainWindowProc(Message{MessageKind::KeyDown, code});
  MainWindowProc(Message{MessageKind::KeyUp, code});
}

// The control's number travels in the field of the message where Key puts the key code.
void Pad(Control c) {
  MainWindowProc(Message{MessageKind::ControlDown, static_cast<int32_t>(c)});
  MainWindowProc(Message{MessageKind::ControlUp, static_cast<int32_t>(c)});
}

TEST(MenuFocus, DownAndUpGoRoundStartHelpExitAndTheThreeRows) {
  Menu();
  EXPECT_EQ(gMenu.focus, MenuFocus::Start);
  // The list ends on Start, so six presses of Down also prove the wrap from the last row back to
  // the first button. The Up that follows takes the same wrap the other way.
  const MenuFocus down[] = {MenuFocus::Help,      MenuFocus::Exit,       MenuFocus::StartLevel,
                            MenuFocus::GameSpeed, MenuFocus::Resolution, MenuFocus::Start};
  for (MenuFocus f : down) {
    Key(VkDown);
    EXPECT_EQ(gMenu.focus, f);
  }
  Key(VkUp);
  EXPECT_EQ(gMenu.focus, MenuFocus::Resolution);
  // The other direction keys move it too, and so does the gamepad.
  Key('Q');
  EXPECT_EQ(gMenu.focus, MenuFocus::GameSpeed);
  // Q has just moved up from Resolution to GameSpeed; the numpad's 2 brings it down again.
  Key(VkNumpad0 + 2);
  EXPECT_EQ(gMenu.focus, MenuFocus::Resolution);
  Pad(Control::Down);
  EXPECT_EQ(gMenu.focus, MenuFocus::Start);
  Pad(Control::Up);
  EXPECT_EQ(gMenu.focus, MenuFocus::Resolution);
  // Coming back to the menu puts it on START again.
  EnterMenu();
  // The focus stood on Resolution just before EnterMenu, so Start here cannot be left over from
  // earlier.
  EXPECT_EQ(gMenu.focus, MenuFocus::Start);
}

TEST(MenuFocus, LeftAndRightOnARowAreItsArrowsAndReturnPressesAButton) {
  enum Input { LeftKey, RightKey, ReturnKey, SpaceKey, BombKey, PadLeft, PadRight, PadA, PadStart, PadBack };
  // Each case gives the expected value of all three rows, so an arrow that changed the wrong row
  // would be caught. Left on the speed, for one, must give 2, 95, 1: the speed down by 5 and its
  // neighbours untouched.
  const struct {
    const char* what;
    MenuFocus focus;
    Input input;
    int32_t level, speed, resolution;  // afterwards, from level 2, speed 100, resolution 1
    // A changed row is expected to click once. Pressing a button sets a request flag and counts no
    // click.
    int clicks;
    bool start, help, exit;
  } cases[] = {
      {"Right on the start level", MenuFocus::StartLevel, RightKey, 3, 100, 1, 1, false, false, false},
      {"Left on the start level", MenuFocus::StartLevel, LeftKey, 1, 100, 1, 1, false, false, false},
      {"Right on the speed", MenuFocus::GameSpeed, RightKey, 2, 105, 1, 1, false, false, false},
      {"pad Left on the speed", MenuFocus::GameSpeed, PadLeft, 2, 95, 1, 1, false, false, false},
      {"pad Right on the resolution", MenuFocus::Resolution, PadRight, 2, 100, 2, 1, false, false, false},
      {"Left on the resolution", MenuFocus::Resolution, LeftKey, 2, 100, 0, 1, false, false, false},
      {"Return on a row does nothing", MenuFocus::GameSpeed, ReturnKey, 2, 100, 1, 0, false, false, false},
      {"Left on a button does nothing", MenuFocus::Help, LeftKey, 2, 100, 1, 0, false, false, false},
      {"Return on START", MenuFocus::Start, ReturnKey, 2, 100, 1, 0, true, false, false},
      {"Space on HELP", MenuFocus::Help, SpaceKey, 2, 100, 1, 0, false, true, false},
      {"M (a bomb key) on EXIT", MenuFocus::Exit, BombKey, 2, 100, 1, 0, false, false, true},
      {"pad A on START", MenuFocus::Start, PadA, 2, 100, 1, 0, true, false, false},
      {"pad Start on HELP", MenuFocus::Help, PadStart, 2, 100, 1, 0, false, true, false},
      {"pad Back in the menu does nothing", MenuFocus::Exit, PadBack, 2, 100, 1, 0, false, false, false},
  };
  for (const auto& c : cases) {
    Menu();
    // With 5 levels reached the step from level 2 to 3 is allowed. Speed 100 and resolution 1 are
    // not set here; they are what Menu leaves behind.
    gGame.levelReached = 5;
    gMenu.startLevel = 2;
    gMenu.focus = c.focus;
    // Called for its effect: reading the count starts it afresh, so the check below sees the
    // clicks of this one input.
    MenuClicks();
    switch (c.input) {
      case LeftKey: Key(VkLeft); break;
      case RightKey: Key(VkRight); break;
      case ReturnKey: Key(VkReturn); break;
      case SpaceKey: Key(VkSpace); break;
      case BombKey: Key('M'); break;
      case PadLeft: Pad(Control::Left); break;
      case PadRight: Pad(Control::Right); break;
      // The pad's buttons arrive as game controls: A as Bomb, Start as Pause, Back as Menu. In the
      // menu the first two press the focused button and the third does nothing.
      case PadA: Pad(Control::Bomb); break;
      case PadStart: Pad(Control::Pause); break;
      case PadBack: Pad(Control::Menu); break;
    }
    EXPECT_EQ(gMenu.startLevel, c.level) << c.what;
    EXPECT_EQ(gMenu.speedPercent, c.speed) << c.what;
    EXPECT_EQ(gMenu.gameResolution, c.resolution) << c.what;
    EXPECT_EQ(MenuClicks(), c.clicks) << c.what;
    EXPECT_EQ(gControls.startRequest, c.start) << c.what;
    EXPECT_EQ(gControls.helpRequest, c.help) << c.what;
    EXPECT_EQ(gControls.exitRequest, c.exit) << c.what;
    EXPECT_EQ(gMenu.focus, c.focus) << c.what;
  }
}

TEST(MenuFocus, TheArrowsKeepTheirLimitsAndAreSilentThere) {
  Menu();
  gMenu.focus = MenuFocus::GameSpeed;
  // One step of 5 below the top: the first Right reaches 130 and the next two change nothing, so
  // three presses make one click.
  gMenu.speedPercent = 125;
  MenuClicks();
  for (int i = 0; i < 3; ++i) Key(VkRight);
  EXPECT_EQ(gMenu.speedPercent, 130);
  EXPECT_EQ(MenuClicks(), 1);
  gMenu.focus = MenuFocus::StartLevel;  // nothing completed: level 1 only
  Key(VkRight);
  EXPECT_EQ(gMenu.startLevel, 1);
  EXPECT_EQ(MenuClicks(), 0);
}

TEST(MenuFocus, KeysInPlayDoNotMoveIt) {
  Menu();
  // Setting the flag by hand is enough to put the keys in play. One Down let through would show as
  // Help, two as Exit.
  gApp.inGame = true;
  Key(VkDown);
  Pad(Control::Down);
  EXPECT_EQ(gMenu.focus, MenuFocus::Start);
  EXPECT_FALSE(gControls.startRequest);
}

TEST(MenuFocus, FollowsThePointerWhenItMovesOntoAnItem) {
  Menu();
  headless::SetPointer(335, 386);  // the speed's left arrow
  headless::AdvanceTick(20);
  MenuFrame();
  EXPECT_EQ(gMenu.focus, MenuFocus::GameSpeed);
  headless::SetPointer(300, 150);  // off every item: the focus stays
  headless::AdvanceTick(20);
  MenuFrame();
  EXPECT_EQ(gMenu.focus, MenuFocus::GameSpeed);
  headless::SetPointer(600, 450);  // EXIT
  headless::AdvanceTick(20);
  MenuFrame();
  EXPECT_EQ(gMenu.focus, MenuFocus::Exit);
  Key(VkUp);  // the keys take it from there while the pointer rests
  headless::AdvanceTick(20);
  MenuFrame();
  // The pointer still lay on EXIT during that frame. Help surviving it shows that the focus
  // follows a movement of the pointer and not its mere position.
  EXPECT_EQ(gMenu.focus, MenuFocus::Help);
  // A click still goes to what is under the pointer.
  MainWindowProc(Message{MessageKind::LeftButtonDown, 0});
  // Focus on HELP and pointer on EXIT: the two flags tell which of them the click used.
  EXPECT_TRUE(gControls.exitRequest);
  EXPECT_FALSE(gControls.helpRequest);
}

// The pictures from "MAINMENU_BMP" of one menu frame, lit ones in capitals.
std::vector<std::string> LitPictures() {
  const struct {
    platform::Rect r;
    const char* name;
  } lit[] = {{kStartButtonLit, "START"},
             {kHelpButtonLit, "HELP"},
             {kExitButtonLit, "EXIT"},
             {kArrowLeftLit, "LEFT"},
             {kArrowRightLit, "RIGHT"}};
  std::vector<std::string> out;
  for (size_t i = 0; i < headless::BlitLogSize(); ++i) {
    const headless::BlitRecord& b = headless::BlitLogEntry(i);
    if (b.src != gDisplay.sheets[SheetMainMenu]) continue;
    // A picture is recognised by the top left corner of its source alone; its size is not
    // compared. Unlit pictures match no entry and drop out.
    for (const auto& n : lit)
      if (b.source.left == n.r.left && b.source.top == n.r.top)
        out.push_back(std::string(n.name) + "@" + std::to_string(b.x) + "," + std::to_string(b.y));
  }
  return out;
}

TEST(MenuFocus, TheFocusedButtonAndBothArrowsOfAFocusedRowAreLit) {
  // The lists are compared in order and in full: the left arrow must come before the right one,
  // and an extra lit picture fails the case as a missing one does.
  const struct {
    MenuFocus focus;
    std::vector<std::string> lit;
  } cases[] = {
      {MenuFocus::Start, {"START@540,230"}},
      {MenuFocus::Help, {"HELP@540,330"}},
      {MenuFocus::Exit, {"EXIT@540,430"}},
      {MenuFocus::StartLevel, {"LEFT@192,83", "RIGHT@222,83"}},
      {MenuFocus::GameSpeed, {"LEFT@227,173", "RIGHT@257,173"}},
      {MenuFocus::Resolution, {"LEFT@272,263", "RIGHT@302,263"}},
  };
  for (const auto& c : cases) {
    Menu();
    gMenu.focus = c.focus;
    // Started after Menu has run its own frame, so the log holds a single frame. The pointer rests
    // at 20,20 and lights nothing itself.
    headless::StartBlitLog();
    headless::AdvanceTick(20);
    MenuFrame();
    headless::StopBlitLog();
    EXPECT_EQ(LitPictures(), c.lit) << static_cast<int>(c.focus);
  }
}

}  // namespace
