// The main menu: what lies under the pointer, the arrows' rules, and what a
// menu frame draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "gfx/synthetic_sheets.h"
#include "platform/messages.h"
#include "sim.h"
#include "support/test_support.h"

namespace {

// Calls the hit test directly with coordinates, without a menu or a frame. Edges are probed from
// both sides: START takes x from 541 to 708 and y from 231 to 289, so 540, 709, 230 and 290 miss.
// HELP ends one pixel earlier on the right, at 707.
TEST(MenuHitTest, FindsTheItemUnderThePointerWithExclusiveBounds) {
  const struct {
    int32_t x, y;
    MenuItem item;
  } cases[] = {
      {600, 250, MenuStart},   {540, 250, MenuNoItem},         {541, 250, MenuStart},
      {708, 250, MenuStart},   {709, 250, MenuNoItem},         {600, 230, MenuNoItem},
      {600, 231, MenuStart},   {600, 289, MenuStart},          {600, 290, MenuNoItem},
      {600, 350, MenuHelp},    {708, 350, MenuNoItem},         {707, 350, MenuHelp},
      {600, 450, MenuExit},    {600, 300, MenuNoItem},         {300, 296, MenuLevelDown},
      {292, 296, MenuNoItem},  {318, 296, MenuNoItem},         {317, 296, MenuLevelDown},
      {335, 296, MenuLevelUp}, {349, 296, MenuNoItem},         {340, 386, MenuSpeedDown},
      {370, 386, MenuSpeedUp}, {385, 470, MenuResolutionDown}, {415, 470, MenuResolutionUp},
      {415, 489, MenuNoItem},  {415, 463, MenuNoItem},         {320, 296, MenuNoItem},
      {0, 0, MenuNoItem},      {-50, 250, MenuNoItem},
  };
  for (const auto& c : cases) EXPECT_EQ(PointerTracker::ItemAt(c.x, c.y), c.item) << c.x << "," << c.y;
}

// Runs no frame and leaves the pointer alone, so each test decides what the first frame will see.
void Menu() {
  ResetSimWorld();
  synthetic::InstallSheets();
  synthetic::InstallBoards();
  EnterMenu();
}

// A pointer beyond the far edge is put 10 pixels inside it, not on it: x 900 becomes 790 and y 700
// becomes 590. Below zero it becomes 0. Each axis is handled by itself, so 900,300 keeps its y.
TEST(TrackPointer, KeepsThePointerInsideTheArea) {
  Menu();
  const struct {
    int32_t x, y, px, py;
  } cases[] = {
      {400, 300, 400, 300}, {900, 300, 790, 300}, {400, 700, 400, 590},
      {-5, -7, 0, 0},       {800, 600, 800, 600},  // on the edge is not beyond it
      {801, 601, 790, 590},
  };
  for (const auto& c : cases) {
    headless::SetPointer(c.x, c.y);
    gPointer.TrackPointer();
    EXPECT_EQ(gPointer.pointerX, c.px) << c.x << "," << c.y;
    EXPECT_EQ(gPointer.pointerY, c.py) << c.x << "," << c.y;
  }
}

// The speed's limits are tested before the step, not after it, so a value off the grid of fives
// may end outside 60 to 130: 63 goes down to 58 and stays there, and 128 goes up to 133. The start
// level stops at one above the highest completed and at 30.
TEST(MenuArrows, ChangeTheirValueWithinItsLimitsAndClickOnlyWhenItChanges) {
  enum Action { LevelDown, LevelUp, SpeedDown, SpeedUp, ResolutionDown, ResolutionUp };
  const struct {
    const char* what;
    Action action;
    // The start value goes into whichever field the action changes. The reached level matters to
    // LevelUp: with 3 completed, 3 may become 4 but 4 stays.
    int32_t start, reached;
    // Lifts the bound set by the completed levels but not the one at 30. This step is expected to
    // be silent, so 12 becomes 13 with no click.
    bool unlocked;
    int32_t after, clicks;
  } cases[] = {
      {"level down", LevelDown, 5, 10, false, 4, 1},
      {"level down at 1", LevelDown, 1, 10, false, 1, 0},
      {"level up, nothing completed", LevelUp, 1, 0, false, 1, 0},
      {"level up to the one after the highest completed", LevelUp, 3, 3, false, 4, 1},
      {"level up past it", LevelUp, 4, 3, false, 4, 0},
      {"level up to 30", LevelUp, 29, 29, false, 30, 1},
      {"level up at 30", LevelUp, 30, 30, false, 30, 0},
      {"level up unlocked: silent", LevelUp, 12, 0, true, 13, 0},
      {"level up unlocked at 30", LevelUp, 30, 0, true, 30, 0},
      {"speed down", SpeedDown, 100, 0, false, 95, 1},
      {"speed down at 60", SpeedDown, 60, 0, false, 60, 0},
      {"speed down from a stored 63", SpeedDown, 63, 0, false, 58, 1},
      {"speed down at 58", SpeedDown, 58, 0, false, 58, 0},
      {"speed up", SpeedUp, 125, 0, false, 130, 1},
      {"speed up at 130", SpeedUp, 130, 0, false, 130, 0},
      {"speed up from 128", SpeedUp, 128, 0, false, 133, 1},
      {"resolution down", ResolutionDown, 1, 0, false, 0, 1},
      {"resolution down at 0", ResolutionDown, 0, 0, false, 0, 0},
      {"resolution up", ResolutionUp, 1, 0, false, 2, 1},
      {"resolution up at 2", ResolutionUp, 2, 0, false, 2, 0},
  };
  for (const auto& c : cases) {
    // The arrows are called as plain methods on gMenu, so no sheets, entered menu or pointer are
    // needed.
    ResetSimWorld();
    MainMenu& m = gMenu;
    gGame.levelReached = c.reached;
    gGame.levelSelectUnlocked = c.unlocked;
    // Points at the field under test, so that one table and one pair of checks serve the level,
    // the speed and the resolution.
    int32_t* value = &m.startLevel;
    if (c.action == SpeedDown || c.action == SpeedUp) value = &m.speedPercent;
    if (c.action == ResolutionDown || c.action == ResolutionUp) value = &m.gameResolution;
    *value = c.start;
    // Throws away clicks counted earlier, or the count below would include them.
    MenuClicks();
    switch (c.action) {
      case LevelDown: m.LevelDown(); break;
      case LevelUp: m.LevelUp(); break;
      case SpeedDown: m.SpeedDown(); break;
      case SpeedUp: m.SpeedUp(); break;
      case ResolutionDown: m.ResolutionDown(); break;
      case ResolutionUp: m.ResolutionUp(); break;
    }
    EXPECT_EQ(*value, c.after) << c.what;
    EXPECT_EQ(MenuClicks(), c.clicks) << c.what;
    // A changed speed must reach the game's factor as well: 95 percent gives 95 * 0.42 / 100 =
    // 0.399. Cases without a click are left out, because the start value was written straight into
    // the field and the factor need not match it.
    if (value == &m.speedPercent && c.clicks) {
      EXPECT_FLOAT_EQ(gSpeedFactor, c.after * 0.42f / 100) << c.what;
    }
  }
}

TEST(MenuArrows, AClickActsOnWhatTheLastFrameSawUnderThePointer) {
  Menu();
  // Allows levels up to 6, so the limit plays no part when the last click leaves the level at 3.
  gGame.levelReached = 5;
  headless::SetPointer(335, 296);  // the start level's right arrow
  headless::AdvanceTick(20);
  MenuFrame();
  MainWindowProc(Message{MessageKind::LeftButtonDown, 0});
  EXPECT_EQ(gMenu.startLevel, 2);
  // The pointer moves away, but no frame has looked yet: the click still counts for the arrow.
  headless::SetPointer(10, 10);
  MainWindowProc(Message{MessageKind::LeftButtonDown, 0});
  EXPECT_EQ(gMenu.startLevel, 3);
  // This frame looks at the pointer at 10,10 and forgets the arrow. Without it the third click
  // would raise the level to 4.
  headless::AdvanceTick(20);
  MenuFrame();
  MainWindowProc(Message{MessageKind::LeftButtonDown, 0});
  EXPECT_EQ(gMenu.startLevel, 3);
}

// The copies of one menu frame from "MAINMENU_BMP", as "picture@x,y" with
// "panel:" before those into the MenuPanel.
std::vector<std::string> MenuPictures() {
  // Both states of each picture are listed, the lit one in capitals, so an expected list shows the
  // whole menu and not just what is lit.
  struct Named {
    platform::Rect r;
    const char* name;
  } names[] = {
      {kStartButton, "start"},   {kStartButtonLit, "START"}, {kHelpButton, "help"},   {kHelpButtonLit, "HELP"},
      {kExitButton, "exit"},     {kExitButtonLit, "EXIT"},   {kPointerRed, "red"},    {kPointerGreen, "green"},
      {kTitleLogo, "logo"},      {kArrowLeft, "left"},       {kArrowLeftLit, "LEFT"}, {kArrowRight, "right"},
      {kArrowRightLit, "RIGHT"},
  };
  std::vector<std::string> out;
  for (size_t i = 0; i < headless::BlitLogSize(); ++i) {
    const headless::BlitRecord& b = headless::BlitLogEntry(i);
    if (b.src != gDisplay.sheets[SheetMainMenu]) continue;
    // Again the source's top left corner decides; the destination tells pictures in the panel from
    // those on the screen.
    for (const Named& n : names)
      if (b.source.left == n.r.left && b.source.top == n.r.top)
        out.push_back(std::string(b.dst == gDisplay.menuPanel ? "panel:" : "") + n.name + "@" + std::to_string(b.x) +
                      "," + std::to_string(b.y));
  }
  return out;
}

// The focus starts on START, which is lit; a pointer resting where it was
// when the menu came does not take the focus.
TEST(MenuFrame, DrawsLogoButtonsArrowsAndPointerLitWhereThePointerIs) {
  // The pictures are given in the order they are drawn, the pointer last so that it lies over the
  // rest. The arrows' places are within the panel: the one at 302,263 is lit by a pointer at
  // 415,470 on the screen.
  const struct {
    int32_t x, y;
    std::vector<std::string> pictures;
  } cases[] = {
      {20,
       20,
       {"logo@185,76", "START@540,230", "help@540,330", "exit@540,430", "panel:left@192,83", "panel:right@222,83",
        "panel:left@227,173", "panel:right@257,173", "panel:left@272,263", "panel:right@302,263", "red@20,20"}},
      {600,
       350,
       {"logo@185,76", "START@540,230", "HELP@540,330", "exit@540,430", "panel:left@192,83", "panel:right@222,83",
        "panel:left@227,173", "panel:right@257,173", "panel:left@272,263", "panel:right@302,263", "green@600,350"}},
      {415,
       470,
       {"logo@185,76", "START@540,230", "help@540,330", "exit@540,430", "panel:left@192,83", "panel:right@222,83",
        "panel:left@227,173", "panel:right@257,173", "panel:left@272,263", "panel:RIGHT@302,263", "green@415,470"}},
  };
  for (const auto& c : cases) {
    Menu();
    headless::SetPointer(c.x, c.y);
    headless::AdvanceTick(20);
    MenuFrame();  // the item under the pointer is known from here on
    headless::StartBlitLog();
    headless::AdvanceTick(20);
    MenuFrame();
    headless::StopBlitLog();
    EXPECT_EQ(MenuPictures(), c.pictures) << "pointer at " << c.x << "," << c.y;
  }
}

TEST(MenuFrame, PresentsOnceAFrameAndStopsAtARequest) {
  Menu();
  // The count runs on from earlier flips, so the difference is what is tested. It is read again
  // below, after the first frame has added its own.
  int flips = headless::FlipCount();
  headless::AdvanceTick(20);
  MenuFrame();
  EXPECT_EQ(headless::FlipCount(), flips + 1);
  // EXIT: a close request and nothing drawn.
  gControls.exitRequest = true;
  flips = headless::FlipCount();
  headless::AdvanceTick(20);
  MenuFrame();
  EXPECT_EQ(headless::FlipCount(), flips);
  EXPECT_TRUE(headless::CloseRequested());
}

TEST(PrepareMenuPanel, FramesThePanelAndPutsItsThreeLabels) {
  Menu();
  // The log starts after Menu, so nothing drawn while entering the menu gets into it.
  headless::StartBlitLog();
  PrepareMenuPanel();
  headless::StopBlitLog();
  std::vector<std::string> labels;
  for (size_t i = 0; i < headless::BlitLogSize(); ++i) {
    const headless::BlitRecord& b = headless::BlitLogEntry(i);
    EXPECT_EQ(b.dst, gDisplay.menuPanel);
    // The labels are the copies made with a colour key; the pieces of the frame are not keyed. The
    // source's top tells which label it is, and its position where it landed.
    if (b.keyed) labels.push_back(std::to_string(b.source.top) + "@" + std::to_string(b.x) + "," + std::to_string(b.y));
  }
  const std::vector<std::string> expected = {"219@63,40", "251@69,130", "282@68,220"};
  EXPECT_EQ(labels, expected);
}

TEST(EnterMenu, RunsAtEightHundredBySixHundredWhateverThePlayResolution) {
  Menu();
  gMenu.gameResolution = 2;
  // Stands in for pressing START; the next frame acts on it and sets up the play resolution.
  gControls.startRequest = true;
  headless::AdvanceTick(20);
  MenuFrame();
  EXPECT_TRUE(gApp.inGame);
  EXPECT_EQ(gApp.screenWidth, 1024);
  EXPECT_EQ(gDrawArea.width, 904);
  // The press alone leaves the game: no release and no frame is needed before the checks.
  MainWindowProc(Message{MessageKind::KeyDown, VkEscape});
  EXPECT_FALSE(gApp.inGame);
  EXPECT_EQ(gApp.screenWidth, 800);
  EXPECT_EQ(gDrawArea.width, 800);
  // Asks the platform itself, so the display mode must have changed back too and not just the
  // program's own numbers.
  EXPECT_EQ(headless::ModeWidth(), 800);
}

}  // namespace
