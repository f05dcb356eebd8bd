// A frame allocates nothing: count every allocation across thousands of
// frames of play, restarts and level loads included.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/globals.h"
#include "platform/messages.h"
#include "platform/headless/headless.h"
#include "sim.h"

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

TEST(Allocation, TheCounterSeesAnAllocation) {
  const long before = gAllocations.load();
  int* p = new int(3);
  EXPECT_EQ(gAllocations.load() - before, 1);
  delete p;
}
