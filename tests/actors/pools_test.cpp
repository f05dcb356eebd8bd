// The moving-object record and the pool conventions: cell-step movement,
// lowest free slot, slot 0 when full, kills by lowest index, and the board's
// question of who is entering a cell.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// One mover as a table row, filled by position: moving, cellX, cellY, offsetX, offsetY, direction.
// Directions run 0 left, 1 up, 2 right, 3 down, so {true, 5, 5, -8, 0, 0} is a mover in cell (5,
// 5) that has already slid 8 pixels to the left. Reordering these fields would silently change the
// meaning of the rows below.
struct MoverState {
  bool moving;
  int cellX, cellY, offsetX, offsetY, direction;
};

// Sets all six fields, so a row does not depend on what a default-constructed MovingObject holds.
MovingObject Make(const MoverState& s) {
  MovingObject m;
  m.moving = s.moving;
  m.cellX = s.cellX;
  m.cellY = s.cellY;
  m.offsetX = s.offsetX;
  m.offsetY = s.offsetY;
  m.direction = s.direction;
  return m;
}

// Compares with EXPECT rather than ASSERT, so one bad row reports all its wrong fields at once;
// the text names the row.
void ExpectState(const MovingObject& m, const MoverState& want, const std::string& what) {
  EXPECT_EQ(m.moving, want.moving) << what;
  EXPECT_EQ(m.cellX, want.cellX) << what;
  EXPECT_EQ(m.cellY, want.cellY) << what;
  EXPECT_EQ(m.offsetX, want.offsetX) << what;
  EXPECT_EQ(m.offsetY, want.offsetY) << what;
  EXPECT_EQ(m.direction, want.direction) << what;
}

}  // namespace

// Advance adds the pixels to the offset on the axis of the direction and leaves the cell alone:
// "up" goes from -8 by 6 to -14. An object with moving false keeps even a stale offset, and a
// direction outside 0 to 3 slides nowhere although moving is true.
TEST(MovingObject, AdvanceSlidesOnlyMoversAlongTheirDirection) {
  struct Case {
    const char* name;
    MoverState before;
    int pixels;
    // The whole record is expected, so a change of cell, direction or flag during a slide fails
    // the row as well.
    MoverState after;
  } cases[] = {
      {"left", {true, 5, 5, -8, 0, 0}, 8, {true, 5, 5, -16, 0, 0}},
      {"up", {true, 5, 5, 0, -8, 1}, 6, {true, 5, 5, 0, -14, 1}},
      {"right", {true, 5, 5, 8, 0, 2}, 8, {true, 5, 5, 16, 0, 2}},
      {"down", {true, 5, 5, 0, 32, 3}, 7, {true, 5, 5, 0, 39, 3}},
      {"zero pixels", {true, 5, 5, 8, 0, 2}, 0, {true, 5, 5, 8, 0, 2}},
      {"standing", {false, 5, 5, 0, 0, 2}, 8, {false, 5, 5, 0, 0, 2}},
      {"standing, stale offset", {false, 5, 5, 12, 4, 0}, 8, {false, 5, 5, 12, 4, 0}},
      {"diagonal direction 4", {true, 5, 5, 0, 0, 4}, 8, {true, 5, 5, 0, 0, 4}},
      {"diagonal direction 7", {true, 5, 5, 0, 0, 7}, 8, {true, 5, 5, 0, 0, 7}},
      {"direction -1", {true, 5, 5, 0, 0, -1}, 8, {true, 5, 5, 0, 0, -1}},
  };
  for (const Case& c : cases) {
    MovingObject m = Make(c.before);
    m.Advance(c.pixels);
    ExpectState(m, c.after, c.name);
  }
}

// FinishStep moves the cell by one along the direction and zeroes the offsets, whatever offset was
// reached: -36 and -40 both complete a step, and so does 0 in the "down" row. It does not clear
// the moving flag. Objects that stand keep their cell and their stale offset, and direction 5
// leads to no other cell.
TEST(MovingObject, FinishStepArrivesOnTheNextCellAndKeepsMoving) {
  struct Case {
    const char* name;
    MoverState before;
    MoverState after;
  } cases[] = {
      {"left from -36", {true, 7, 9, -36, 0, 0}, {true, 6, 9, 0, 0, 0}},
      {"up from -40", {true, 7, 9, 0, -40, 1}, {true, 7, 8, 0, 0, 1}},
      {"right from 32", {true, 7, 9, 32, 0, 2}, {true, 8, 9, 0, 0, 2}},
      {"down from 0", {true, 7, 9, 0, 0, 3}, {true, 7, 10, 0, 0, 3}},
      {"standing", {false, 7, 9, 0, 0, 2}, {false, 7, 9, 0, 0, 2}},
      {"standing, stale offset", {false, 7, 9, -20, 0, 0}, {false, 7, 9, -20, 0, 0}},
      {"direction 5", {true, 7, 9, 0, 0, 5}, {true, 7, 9, 0, 0, 5}},
  };
  for (const Case& c : cases) {
    MovingObject m = Make(c.before);
    m.FinishStep();
    ExpectState(m, c.after, c.name);
  }
}

// Place sets the cell, zeroes both offsets and turns the object to direction 2. The start values
// (-12, 8, direction 1) all differ from the results, so a reset that was dropped would show.
TEST(MovingObject, PlaceFacesRightAndLeavesMovingAlone) {
  for (bool moving : {false, true}) {
    MovingObject m = Make({moving, 3, 4, -12, 8, 1});
    m.Place(10, 11);
    ExpectState(m, {moving, 10, 11, 0, 0, 2}, moving ? "moving" : "standing");
  }
}

// The tile number is a base plus the direction: 0 to 3 for the tank, 4 to 7 for the yellow mutant,
// 8 to 11 for the purple one. A yellow mutant facing down is therefore tile 4 + 3 = 7.
TEST(MovingObject, TilesFollowTheBaseOfEachKind) {
  // Local objects are enough here and leave the global pools alone; the last three checks use them
  // to show that a default-constructed mover stands.
  Tank tank;
  YellowMutant yellow;
  PurpleMutant purple;
  for (int d = 0; d < 4; ++d) {
    tank.direction = yellow.direction = purple.direction = d;
    EXPECT_EQ(tank.CurrentTile(), d) << "direction " << d;
    EXPECT_EQ(yellow.CurrentTile(), 4 + d) << "direction " << d;
    EXPECT_EQ(purple.CurrentTile(), 8 + d) << "direction " << d;
  }
  EXPECT_FALSE(tank.moving);
  EXPECT_FALSE(yellow.moving);
  EXPECT_FALSE(purple.moving);
}

TEST(MovingObject, TankTargetsItsNextCellOnlyWhileMoving) {
  FreshWorld();
  struct Case {
    int direction, x, y;
  } cases[] = {{0, 9, 10}, {1, 10, 9}, {2, 11, 10}, {3, 10, 11}};
  for (const Case& c : cases) {
    // Place comes before the direction is set, because it turns the tank to the right and would
    // undo the case's direction.
    gTank.Place(10, 10);
    gTank.direction = c.direction;
    gTank.moving = true;
    EXPECT_TRUE(gTank.TargetsCell(c.x, c.y)) << "direction " << c.direction;
    EXPECT_FALSE(gTank.TargetsCell(10, 10)) << "direction " << c.direction;
    // Mirrors the target through (10, 10), which gives the cell behind the tank: for direction 0
    // the target is (9, 10) and the mirror is (20 - 9, 20 - 10) = (11, 10).
    EXPECT_FALSE(gTank.TargetsCell(20 - c.x, 20 - c.y)) << "direction " << c.direction;
    gTank.moving = false;
    EXPECT_FALSE(gTank.TargetsCell(c.x, c.y)) << "direction " << c.direction << ", standing";
  }
}

// Both mutant pools follow the same conventions.
struct YellowSpecies {
  // Returns the global pool itself, not a copy, so that spawns and kills in a typed test are seen
  // by the board and the game state.
  static YellowMutantPool& Pool() { return gYellowMutants; }
  static constexpr CellCode kCode = CellYellowMutant;
};
struct PurpleSpecies {
  static PurpleMutantPool& Pool() { return gPurpleMutants; }
  // The code this species is expected to write on the board when its steps finish.
  static constexpr CellCode kCode = CellPurpleMutant;
};

template <class S>
class MutantPoolTest : public ::testing::Test {
 protected:
  // The pools, the board and the game state are globals, so each test starts from a fresh world
  // and cannot inherit mutants or a won level.
  void SetUp() override { FreshWorld(); }
};
using Species = ::testing::Types<YellowSpecies, PurpleSpecies>;
// Runs every TYPED_TEST of this suite once for each species, so the two pools cannot drift apart
// in their conventions.
TYPED_TEST_SUITE(MutantPoolTest, Species);

TYPED_TEST(MutantPoolTest, SpawnTakesTheLowestFreeSlotWithFreshStartValues) {
  auto& pool = TypeParam::Pool();
  // Slot i lands on x = 2 + i, so slot 3 stands on (5, 3), the cell killed further down.
  for (int i = 0; i < 6; ++i) pool.Spawn(2 + i, 3);
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(pool.mutants[i].inUse) << "slot " << i;
    EXPECT_EQ(pool.mutants[i].cellX, 2 + i) << "slot " << i;
  }
  EXPECT_FALSE(pool.mutants[6].inUse);
  EXPECT_EQ(pool.count, 6);

  // Slot 3 leaves with a half-finished step; the next spawn reuses it, clean.
  pool.mutants[3].moving = true;
  // Direction, offset and flag are all made dirty before the slot is freed, so the checks after
  // the respawn prove that Spawn resets them.
  pool.mutants[3].direction = 3;
  pool.mutants[3].offsetY = 24;
  // The search goes by the cell alone: slot 3 is still found on (5, 3) although it is 24 pixels
  // into a step down.
  pool.KillAt(5, 3);
  EXPECT_FALSE(pool.mutants[3].inUse);
  EXPECT_EQ(pool.count, 5);
  // Slots 3 and 6 are both free now; the lower one must be taken, and slot 6 is checked again at
  // the end to show that it was not touched.
  pool.Spawn(20, 21);
  const auto& m = pool.mutants[3];
  EXPECT_TRUE(m.inUse);
  EXPECT_EQ(m.cellX, 20);
  EXPECT_EQ(m.cellY, 21);
  EXPECT_EQ(m.offsetX, 0);
  EXPECT_EQ(m.offsetY, 0);
  EXPECT_EQ(m.direction, 0) << "a new mutant faces left";
  EXPECT_FALSE(m.moving);
  EXPECT_EQ(pool.count, 6);
  EXPECT_FALSE(pool.mutants[6].inUse);
}

TYPED_TEST(MutantPoolTest, ClearAllFreesEverySlotAndSpawningStartsAgainAtZero) {
  auto& pool = TypeParam::Pool();
  for (int i = 0; i < 10; ++i) pool.Spawn(1 + i, 1);
  pool.ClearAll();
  EXPECT_EQ(pool.count, 0);
  // Walks all 50 slots, not only the 10 that were filled, because spawning looks at the inUse
  // flags and one left set would shift the slots handed out next.
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(pool.mutants[i].inUse) << "slot " << i;
  pool.Spawn(7, 7);
  pool.Spawn(8, 8);
  EXPECT_EQ(pool.mutants[0].cellX, 7);
  EXPECT_EQ(pool.mutants[1].cellX, 8);
  EXPECT_FALSE(pool.mutants[2].inUse);
  EXPECT_EQ(pool.count, 2);
}

TYPED_TEST(MutantPoolTest, AFullPoolOverwritesSlotZeroAndStillCounts) {
  auto& pool = TypeParam::Pool();
  // Lays the 50 spawns out in rows of 24 columns: slot 1 gets (2, 1), and slot 49 gets x = 1 + 49
  // % 24 = 2 and y = 1 + 49 / 24 = 3.
  for (int i = 0; i < 50; ++i) pool.Spawn(1 + i % 24, 1 + i / 24);
  ASSERT_EQ(pool.count, 50);
  // A direction other than the start value 0, so the check below shows that the overwritten slot
  // was started afresh.
  pool.mutants[0].direction = 2;
  pool.Spawn(22, 22);
  // The count goes up although no slot was free, so after an overflow it is one more than the
  // number of slots in use.
  EXPECT_EQ(pool.count, 51);
  EXPECT_EQ(pool.mutants[0].cellX, 22);
  EXPECT_EQ(pool.mutants[0].cellY, 22);
  EXPECT_EQ(pool.mutants[0].direction, 0);
  EXPECT_EQ(pool.mutants[1].cellX, 2) << "slot 1 untouched";
  EXPECT_EQ(pool.mutants[49].cellX, 2) << "slot 49 untouched";
}

TYPED_TEST(MutantPoolTest, KillAtFreesOnlyTheLowestIndexOnThatCell) {
  auto& pool = TypeParam::Pool();
  pool.Spawn(3, 3);  // 0
  pool.Spawn(7, 7);  // 1
  pool.Spawn(4, 4);  // 2
  pool.Spawn(7, 7);  // 3
  pool.KillAt(7, 7);
  EXPECT_FALSE(pool.mutants[1].inUse);
  EXPECT_TRUE(pool.mutants[3].inUse);
  EXPECT_EQ(pool.count, 3);
  // Slot 1 is free but still carries the cell (7, 7); the second kill has to pass over it to reach
  // slot 3.
  pool.KillAt(7, 7);
  EXPECT_FALSE(pool.mutants[3].inUse);
  EXPECT_EQ(pool.count, 2);

  // Nobody there: nothing changes, the count included; a freed slot's stale
  // cell is no one's either.
  pool.KillAt(7, 7);
  // No mutant ever stood on (12, 12), while (7, 7) in the call before matches only freed slots.
  // Both must leave the count at 2.
  pool.KillAt(12, 12);
  EXPECT_EQ(pool.count, 2);
  EXPECT_TRUE(pool.mutants[0].inUse);
  EXPECT_TRUE(pool.mutants[2].inUse);
  EXPECT_FALSE(gGame.levelWon);
}

// KillAt itself ends the level once neither pool has a mutant left. The other species is empty
// from the fresh world, so the last kill here is enough.
TYPED_TEST(MutantPoolTest, KillingTheLastMutantOfBothSpeciesWinsTheLevel) {
  auto& pool = TypeParam::Pool();
  pool.Spawn(3, 3);
  pool.Spawn(4, 4);
  pool.KillAt(3, 3);
  EXPECT_FALSE(gGame.levelWon) << "one left";
  pool.KillAt(4, 4);
  EXPECT_TRUE(gGame.levelWon);
  EXPECT_EQ(gBanner.id, BannerEnemiesDestroyed);
  // The sounds are compared in order: the loops are stopped first and the blast comes after.
  EXPECT_EQ(TakeSounds(), Sound(SoundStopLoops, 0, 0) + Sound(SoundBlast, 0, 0));
}

// Needs both pools at once, so it is a plain test and tries the two orders of killing itself.
TEST(MutantPools, TheLastOfOneSpeciesDoesNotWinWhileTheOtherLives) {
  struct Case {
    bool killYellow;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    // Without a fresh world for each case, the win of the first would still be set when the second
    // checks for false.
    FreshWorld();
    gYellowMutants.Spawn(3, 3);
    gPurpleMutants.Spawn(5, 5);
    if (c.killYellow)
      gYellowMutants.KillAt(3, 3);
    else
      gPurpleMutants.KillAt(5, 5);
    EXPECT_FALSE(gGame.levelWon) << (c.killYellow ? "yellow" : "purple") << " killed";
    if (c.killYellow)
      gPurpleMutants.KillAt(5, 5);
    else
      gYellowMutants.KillAt(3, 3);
    EXPECT_TRUE(gGame.levelWon) << "both killed";
  }
}

TYPED_TEST(MutantPoolTest, StepsMoveOnlyLiveMoversAndMarkTheirNewCells) {
  auto& pool = TypeParam::Pool();
  pool.Spawn(5, 5);    // 0: moves right
  pool.Spawn(8, 8);    // 1: stands
  pool.Spawn(12, 12);  // 2: was moving up, then freed
  pool.mutants[0].direction = 2;
  pool.mutants[0].moving = true;
  // Were the freed slot 2 not skipped, this direction and flag would carry it to (12, 11), which
  // is why that cell is checked at the end.
  pool.mutants[2].direction = 1;
  pool.mutants[2].moving = true;
  pool.KillAt(12, 12);

  // Four slides of 8 pixels give an offset of 32; FinishAllSteps then completes the step from
  // there.
  for (int i = 0; i < 4; ++i) pool.AdvanceAll(8);
  EXPECT_EQ(pool.mutants[0].offsetX, 32);
  EXPECT_EQ(pool.mutants[1].offsetX, 0);
  EXPECT_EQ(pool.mutants[1].offsetY, 0);

  pool.FinishAllSteps();
  EXPECT_EQ(pool.mutants[0].cellX, 6);
  EXPECT_EQ(pool.mutants[0].offsetX, 0);
  EXPECT_TRUE(pool.mutants[0].moving) << "the next decision clears it";
  EXPECT_EQ(gBoard.GetCell(6, 5), TypeParam::kCode);
  EXPECT_EQ(gBoard.GetCell(8, 8), TypeParam::kCode) << "a standing mutant marks its own cell";
  EXPECT_EQ(gBoard.GetCell(12, 11), CellEarth) << "a freed slot marks nothing";
  EXPECT_EQ(gBoard.GetCell(12, 12), CellEarth) << "a freed slot marks nothing";
}

// The last two arguments are the asker's own cell, and a mutant standing there is left out of the
// answer.
TYPED_TEST(MutantPoolTest, TargetsCountOnlyLiveMoversNotOnTheAskersCell) {
  auto& pool = TypeParam::Pool();
  pool.Spawn(5, 5);  // 0: moving right into (6, 5)
  pool.mutants[0].direction = 2;
  pool.mutants[0].moving = true;
  EXPECT_TRUE(pool.TargetsCell(6, 5, 1, 1));
  EXPECT_FALSE(pool.TargetsCell(6, 5, 5, 5)) << "the asker is not counted against itself";
  // (4, 5) lies behind the mutant, so the direction has to count and not mere nearness.
  EXPECT_FALSE(pool.TargetsCell(4, 5, 1, 1));

  pool.mutants[0].moving = false;
  EXPECT_FALSE(pool.TargetsCell(6, 5, 1, 1)) << "a standing mutant never targets";

  pool.mutants[0].moving = true;
  pool.KillAt(5, 5);
  EXPECT_FALSE(pool.TargetsCell(6, 5, 1, 1)) << "a freed slot keeps a stale flag but is nobody";
}

// One mover of each kind heads for the same cell, and they are taken away one at a time to uncover
// the order: stone, bomb, tank, yellow mutant, purple mutant, then CellEmpty when nobody is
// coming. The asker's cell (1, 1) holds no mover, so it excludes nobody.
TEST(IncomingAt, NamesTheFirstMoverInAFixedOrder) {
  FreshWorld();
  // Everything heads into (10, 10).
  gStones.StartStone(10, 9, 3, 0);
  gBombs.StartBomb(9, 10, 2);
  gTank.Place(11, 10);
  gTank.direction = 0;
  gTank.moving = true;
  gYellowMutants.Spawn(10, 11);
  gYellowMutants.mutants[0].direction = 1;
  gYellowMutants.mutants[0].moving = true;
  gPurpleMutants.Spawn(10, 9);
  gPurpleMutants.mutants[0].direction = 3;
  gPurpleMutants.mutants[0].moving = true;

  EXPECT_EQ(gBoard.IncomingAt(10, 10, 1, 1), CellStoneAny);
  gStones.stones[0].moving = false;
  EXPECT_EQ(gBoard.IncomingAt(10, 10, 1, 1), CellStoneAny) << "a falling stone counts whatever its flag";
  // Clearing the flag did not take the stone out of the answer, so the pool has to be emptied to
  // let the bomb show.
  gStones.ClearAll();
  EXPECT_EQ(gBoard.IncomingAt(10, 10, 1, 1), CellBomb);
  gBombs.bombs[0].moving = false;
  EXPECT_EQ(gBoard.IncomingAt(10, 10, 1, 1), CellBomb) << "a falling bomb counts whatever its flag";
  gBombs.ClearAll();
  EXPECT_EQ(gBoard.IncomingAt(10, 10, 1, 1), CellTank);
  gTank.moving = false;
  EXPECT_EQ(gBoard.IncomingAt(10, 10, 1, 1), CellYellowMutant);
  // The asker's cell (10, 11) is where the yellow mutant stands, so it is skipped and the purple
  // one on (10, 9) is named.
  EXPECT_EQ(gBoard.IncomingAt(10, 10, 10, 11), CellPurpleMutant) << "asked by the yellow mutant itself";
  gYellowMutants.mutants[0].moving = false;
  EXPECT_EQ(gBoard.IncomingAt(10, 10, 1, 1), CellPurpleMutant);
  EXPECT_EQ(gBoard.IncomingAt(10, 10, 10, 9), CellEmpty) << "asked by the purple mutant itself";
  gPurpleMutants.mutants[0].moving = false;
  EXPECT_EQ(gBoard.IncomingAt(10, 10, 1, 1), CellEmpty);
}

// For each mover the table asks about its target, its own cell and neighbours of that cell; only
// the target gives a code.
TEST(IncomingAt, LooksAtTheExactNextCellOnly) {
  FreshWorld();
  gStones.StartStone(10, 9, 3, 0);  // into (10, 10)
  gTank.Place(14, 14);
  gTank.direction = 1;  // into (14, 13)
  gTank.moving = true;
  struct Case {
    int x, y;
    CellCode want;
  } cases[] = {{10, 10, CellStoneAny}, {10, 9, CellEmpty},  {10, 11, CellEmpty}, {11, 10, CellEmpty},
               {14, 13, CellTank},     {14, 14, CellEmpty}, {14, 15, CellEmpty}, {13, 14, CellEmpty}};
  for (const Case& c : cases) EXPECT_EQ(gBoard.IncomingAt(c.x, c.y, 1, 1), c.want) << "(" << c.x << ", " << c.y << ")";
}

TEST(FallingPools, StartTakesTheLowestFreeSlotAndSlotZeroWhenFull) {
  FreshWorld();
  // Fills each slot exactly once, so the following start finds none free and must fall back to
  // slot 0. Slot 1 gets x = 2, which shows afterwards that only slot 0 was overwritten.
  for (int i = 0; i < FallingStonePool::kCapacity; ++i) gStones.StartStone(1 + i % 24, 1 + i / 24, 3, i % 4);
  for (int i = 0; i < FallingBombPool::kCapacity; ++i) gBombs.StartBomb(1 + i % 24, 1 + i / 24, 3);
  gStones.StartStone(20, 20, 2, 3);
  gBombs.StartBomb(21, 21, 0);
  EXPECT_EQ(gStones.stones[0].cellX, 20);
  EXPECT_EQ(gStones.stones[0].direction, 2);
  EXPECT_EQ(gStones.stones[0].look, 3);
  EXPECT_EQ(gStones.stones[1].cellX, 2);
  EXPECT_EQ(gBombs.bombs[0].cellX, 21);
  EXPECT_EQ(gBombs.bombs[0].direction, 0);
  EXPECT_EQ(gBombs.bombs[1].cellX, 2);

  // Empties the full pools again, so that slot 3 is really unused in the second half.
  FreshWorld();
  gStones.StartStone(3, 3, 3, 0);
  gStones.StartStone(4, 3, 3, 0);
  gStones.StartStone(5, 3, 3, 0);
  // Clearing inUse is all it takes to free a slot. Slot 3 was never used, so the next start has to
  // prefer slot 1 over it.
  gStones.stones[1].inUse = false;
  gStones.StartStone(9, 9, 0, 1);
  EXPECT_EQ(gStones.stones[1].cellX, 9) << "a freed slot is reused first";
  EXPECT_EQ(gStones.stones[1].offsetX, 0);
  EXPECT_TRUE(gStones.stones[1].moving);
  EXPECT_FALSE(gStones.stones[3].inUse);
}

// Played through the harness at 100 % and 20 ms frames: 8 pixels a frame.
TEST(CellStep, AllMoversSlideTogetherAndArriveInTheSameFrame) {
  // The tank drives right, a purple mutant runs left, a stone falls.
  std::string script =
      Begin(4, 5, {{5, 10, 0}, {6, 10, 6}, {15, 10, 2}, {14, 10, 6}, {20, 5, 15}, {20, 6, 6}}, "key RIGHT");
  for (int frame = 1; frame <= 5; ++frame) script += "frame 20\nshow tank\nshow pools\nshow frame\n";
  const std::string out = Play(script);
  const std::vector<std::string> tanks = LinesOf(out, "tank "), purples = LinesOf(out, "purple 0 "),
                                 stones = LinesOf(out, "stone 0 "), frames = LinesOf(out, "frame ");
  // The sizes are asserted before any line is indexed, since a missing line would otherwise be
  // read past the end of the vector.
  ASSERT_EQ(tanks.size(), 5u);
  ASSERT_EQ(purples.size(), 5u);
  ASSERT_EQ(frames.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    // Offsets of 8, 16, 24 and 32 pixels for the four sliding frames; the fuel stays at 499
    // throughout, because a step is paid once, at its start.
    const int px = 8 * (i + 1);
    const std::string when = "movement frame " + std::to_string(i + 1);
    EXPECT_EQ(tanks[i] + "\n",
              "tank alive=1 x=5 y=10 ox=" + std::to_string(px) + " oy=0 dir=2 moving=1 fuel=499 bombs=8\n")
        << when;
    EXPECT_EQ(purples[i] + "\n", "purple 0 x=15 y=10 ox=" + std::to_string(-px) + " oy=0 dir=0 moving=1\n") << when;
    // Checked inside the loop because the stone prints four lines, not five: it is gone from its
    // pool in the frame in which it lands.
    ASSERT_GT(stones.size(), static_cast<size_t>(i)) << when;
    EXPECT_EQ(stones[i] + "\n", "stone 0 x=20 y=5 ox=0 oy=" + std::to_string(px) + " dir=3 look=0\n") << when;
    EXPECT_EQ(Field(frames[i], "done"), 0) << when;
  }
  // The fifth frame reaches 40 pixels: nobody slides, everyone arrives.
  EXPECT_EQ(tanks[4] + "\n", TankLine(1, 6, 10, 2, 1, 499, 8));
  // The mutant has arrived on x = 14 with moving still 1; finishing a step leaves that flag for
  // the next decision.
  EXPECT_EQ(purples[4] + "\n", MutantLine("purple", 0, 14, 10, 0, 1));
  EXPECT_EQ(stones.size(), 4u) << "the stone has landed";
  EXPECT_EQ(Field(frames[4], "done"), 1);
}

// The same four cells are printed at the decision tick, after two frames and after the step, with
// a mark between the parts. Halfway through a step neither mover is on the board: both cells of
// the mutant read 6 (empty), and the tank's target still reads 5 (earth).
TEST(CellStep, TheTankAndTheMutantsMarkTheirCellsOnlyWhileStanding) {
  const std::string out = Play(Begin(4, 5, {{5, 10, 0}, {15, 10, 2}, {14, 10, 6}}, "key RIGHT") +
                               "show cell 5 10\nshow cell 6 10\nshow cell 15 10\nshow cell 14 10\n" + kMark +
                               "frame 20 2\nshow cell 5 10\nshow cell 6 10\nshow cell 15 10\nshow cell 14 10\n" +
                               kMark + "step\nshow cell 5 10\nshow cell 6 10\nshow cell 15 10\nshow cell 14 10\n");
  // After the decision tick: both old cells given back; the tank's cell ahead
  // is still earth until it arrives.
  const std::string moving = CellLine(5, 10, 6) + CellLine(6, 10, 5) + CellLine(15, 10, 6) + CellLine(14, 10, 6);
  EXPECT_EQ(Only(out.substr(0, out.find(kMarkLine)), "cell "), moving);
  // Cutting at the first mark leaves the second one inside `later`, which splits the remaining
  // output into the sliding part and the finished part.
  const std::string later = AfterMark(out);
  EXPECT_EQ(Only(later.substr(0, later.find(kMarkLine)), "cell "), moving);
  EXPECT_EQ(Only(AfterMark(later), "cell "),
            CellLine(5, 10, 6) + CellLine(6, 10, 0) + CellLine(15, 10, 6) + CellLine(14, 10, 2));
}
