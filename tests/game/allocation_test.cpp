// A frame allocates nothing: count every allocation across thousands of
// frames of play, restarts and level loads included.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "app/globals.h"
#include "board/level_pack.h"
#include "platform/headless/headless.h"
#include "platform/messages.h"
#include "replay/best_runs.h"
#include "replay/recorder.h"
#include "sim.h"
#include "support/test_support.h"

static std::atomic<long> gAllocations{0};

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(Allocation, FramesAllocateNothing) {
  ResetSimWorld();
  EnterMenu();
  const long before = gAllocations.load();
  for (int i = 0; i < 500; ++i) {  // the menu's background board
    headless::AdvanceTick(20);
    MenuFrame();
  }
  gApp.inGame = true;
  gGame.StartGame(1);
  static const int32_t kKeys[] = {VkRight, VkDown, VkLeft, VkUp, VkSpace, 'T', VkPause};
  for (int i = 0; i < 20000; ++i) {
    const int32_t key = kKeys[(i / 7) % 7];
    MainWindowProc(Message{i % 3 ? MessageKind::KeyDown : MessageKind::KeyUp, key});
    headless::AdvanceTick(20);
    GameFrame();
    headless::DiscardSoundRequests();
    if (!gApp.inGame) {
      gApp.inGame = true;
      gGame.StartGame(1);
    }
  }
  const long allocations = gAllocations.load() - before;  // before any assertion message allocates
  EXPECT_GT(gFrame.decisionTicks, 1000u);
  EXPECT_EQ(allocations, 0);
}

// The recorder rides on every frame and message and writes each attempt as
// it ends, all from fixed storage.
TEST(Allocation, RecordingAllocatesNothing) {
  const std::string folder = ::testing::TempDir() + "gravelorn-allocation-replays";
  std::filesystem::remove_all(folder);
  ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
  ResetSimWorld();
  StartRecorder();  // start-up may allocate: it looks at the folder
  ASSERT_NE(ReplayFolder()[0], '\0');
  EnterMenu();
  const long before = gAllocations.load();
  static const int32_t kKeys[] = {VkRight, VkDown, VkSpace, VkLeft, VkUp, 'T', VkEscape};
  for (int i = 0; i < 6000; ++i) {
    if (i % 40 == 5)
      RecordedMessage(i % 3 ? MessageKind::KeyDown : MessageKind::KeyUp, kKeys[(i / 40) % 7], i % 7 == 0);
    RecordedFrame(static_cast<uint32_t>(7 + i % 29));
    if (!gApp.inGame) gControls.startRequest = true;  // START again at the next menu frame
  }
  const long allocations = gAllocations.load() - before;
  StopRecorder();
  EXPECT_GE(RecordingsWritten(), 3u);
  EXPECT_EQ(allocations, 0);
  std::filesystem::remove_all(folder);
}

TEST(Allocation, TheCounterSeesAnAllocation) {
  const long before = gAllocations.load();
  int* p = new int(3);
  EXPECT_EQ(gAllocations.load() - before, 1);
  delete p;
}

// Wins that become their level's best: the table is written from fixed
// storage too. The level wins itself a moment after play starts.
TEST(Allocation, BestRunsAllocateNothing) {
  const std::string folder = ::testing::TempDir() + "gravelorn-allocation-best";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "/pack");
  std::ofstream(folder + "/pack/level01.txt") << SelfWinningLevel(1);
  ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
  ResetSimWorld();
  std::string error;
  ASSERT_TRUE(UseLevelPack(folder + "/pack", &error)) << error;
  StartRecorder(folder + "/pack");
  EnterMenu();
  const long before = gAllocations.load();
  for (int i = 0; i < 3000; ++i) {
    if (i % 50 == 10) {  // any key starts play; after a win, Escape and START again
      const int32_t key = gGame.levelWon ? VkEscape : VkRight;
      RecordedMessage(MessageKind::KeyDown, key);
      RecordedMessage(MessageKind::KeyUp, key);
    }
    RecordedFrame(static_cast<uint32_t>(7 + i % 29));
    if (!gApp.inGame) gControls.startRequest = true;
  }
  const long allocations = gAllocations.load() - before;
  StopRecorder();
  EXPECT_NE(BestRunOf(1), nullptr);
  EXPECT_TRUE(std::filesystem::exists(folder + "/gravelorn/best-runs"));
  EXPECT_GE(RecordingsWritten(), 2u);
  EXPECT_EQ(allocations, 0);
  DropLevelPack();
  std::filesystem::remove_all(folder);
}
