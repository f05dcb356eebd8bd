// The whole program on the headless platform: start-up in its order, frames
// only while active, and every way out through the window's destruction,
// which saves the settings before the display goes.
#include "app/entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "gfx/synthetic_sheets.h"
#include "sim.h"

namespace {

int gIdleCalls = 0;
int gFramesSeen = 0;
std::vector<Message> gScript[64];  // messages to post at the n-th empty queue

void Idle() {
  headless::AdvanceTick(20);
  if (gIdleCalls < 64)
    for (const Message& m : gScript[gIdleCalls]) headless::PostMessage(m);
  gIdleCalls += 1;
  gFramesSeen = headless::FlipCount();
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSimWorld();
    gApp.appActive = 0;  // as at process start
    synthetic::InstallSheets();
    synthetic::InstallBoards();
    gIdleCalls = 0;
    for (auto& s : gScript) s.clear();
    headless::SetIdleHook(Idle);
  }
  void TearDown() override { headless::SetIdleHook(nullptr); }
  int Run(std::vector<const char*> args = {}) {
    args.insert(args.begin(), "gravelorn");
    return GameMain(static_cast<int>(args.size()), args.data(), "Gravelorn test");
  }
};

TEST_F(Program, StartsInOrderAndSavesBeforeTheDisplayGoes) {
  headless::SetStoredValue("speed", {'1', '1', '5'});
  headless::SetStoredValue("resolution", {2});
  gScript[10] = {Message{MessageKind::Close, 0}};  // the window manager's close button
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(headless::Trace(),
            "store-open store-close window display mode 800x600x16 destroy store-create store-flush store-close "
            "display-close quit");
  std::vector<uint8_t> speed, resolution;
  ASSERT_TRUE(headless::StoredValue("speed", &speed));
  EXPECT_EQ(speed, (std::vector<uint8_t>{'1', '1', '5'}));
  ASSERT_TRUE(headless::StoredValue("resolution", &resolution));
  EXPECT_EQ(resolution, std::vector<uint8_t>{2});
  EXPECT_GE(gFramesSeen, 9);  // a frame for every pass that found the queue empty
  EXPECT_FALSE(gDisplay.open);
}

TEST_F(Program, WhatChangesInTheMenuIsKeptAtExit) {
  headless::SetPointer(370, 386);  // the game speed's right arrow
  gScript[5] = {Message{MessageKind::LeftButtonDown, 0}};
  gScript[8] = {Message{MessageKind::KeyDown, VkEscape}};  // in the menu: EXIT
  EXPECT_EQ(Run(), 0);
  std::vector<uint8_t> speed;
  ASSERT_TRUE(headless::StoredValue("speed", &speed));
  EXPECT_EQ(speed, (std::vector<uint8_t>{'1', '0', '5'}));
  EXPECT_TRUE(headless::CloseRequested());
}

TEST_F(Program, NoFrameRunsWhileInactive) {
  gScript[3] = {Message{MessageKind::Activate, 0}};
  for (int i = 4; i < 30; ++i) gScript[i] = {Message{MessageKind::KeyUp, 0xFF}};  // something to wake up for
  gScript[30] = {Message{MessageKind::Close, 0}};
  EXPECT_EQ(Run(), 0);
  // The three empty passes before the deactivation ran a frame each; the many after it only waited.
  EXPECT_EQ(gFramesSeen, 3);
  EXPECT_EQ(gIdleCalls, 31);
}

TEST_F(Program, TheLettersReachTheDisplay) {
  gScript[2] = {Message{MessageKind::Close, 0}};
  EXPECT_EQ(Run({"Dw"}), 0);
  EXPECT_EQ(gColourDepth, 32);
  EXPECT_TRUE(gWindowed);
  EXPECT_EQ(headless::Trace().find("mode"), std::string::npos);  // a window never changes the screen's mode
}

TEST_F(Program, AWindowThatCannotBeMadeEndsTheProgramWithAMessageAndAFailure) {
  headless::FailWindowCreation(true);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(headless::LastMessageBox(), "error: Can't Creat Main Window");
  EXPECT_EQ(headless::Trace(), "store-open");
}

TEST_F(Program, ADisplayThatCannotStartEndsTheProgramWithAMessageAndAFailure) {
  headless::FailDisplay(true);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(headless::LastMessageBox(), "message: Can't init DirectDraw!");
  EXPECT_EQ(headless::Trace(), "store-open window");
}

}  // namespace
