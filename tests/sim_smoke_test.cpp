/*
 * Starts level 1 through the harness and compares the printed tank and game lines with their full
 * expected text.
 */
#include <gtest/gtest.h>

#include "support/test_support.h"

TEST(SimSmoke, StartsLevelOne) {
  SimResult r = RunSim("start 1\nshow tank\nshow game\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "tank alive=1 x=4 y=5 ox=0 oy=0 dir=2 moving=0 fuel=500 bombs=10\n"
            "game ingame=1 level=1 lives=5 time=2394 limit=2394 won=0 paused=1 waiting=1 banner=7 shown=0 reached=0\n");
}
