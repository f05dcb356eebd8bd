// Both mutant species: how they move, how they wait for whatever else is
// entering a cell, how they meet the tank and the pickups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// Checks what a mutant decides in one tick: its direction and whether it sets off. The scripted
// tests place mutants on a small board, let the start frame play the first decision tick and read
// the printed pools, with "step" finishing the move that a tick decided. The MutantsDirect tests
// spawn into the global pools and call Think themselves, to fix slots and leftover flags that a
// script cannot set. Directions count 0 left, 1 up, 2 right, 3 down, and a mutant placed by a
// board starts facing left, so the cell on its left hand is the one below it. Yellows think before
// purples, and several results depend on that order.
constexpr int kLevel = 4;

// A purple mutant walled in by earth far away, so that killing the mutant
// under test does not win the level.
constexpr Cell kKeeper{20, 20, 2};

// Takes the list by value, so the table's own cells stay unchanged when the shared ones are added.
std::vector<Cell> With(std::vector<Cell> cells, std::initializer_list<Cell> more) {
  cells.insert(cells.end(), more.begin(), more.end());
  return cells;
}

// Any code other than 1 is named purple, so pass only the two mutant codes.
const char* SpeciesName(int code) { return code == 1 ? "yellow" : "purple"; }

}  // namespace

// The turn uses up the tick: after one decision the mutant faces down, direction 3, and has not
// set off. That holds for pickups as well, which a yellow would set off. In the purple row the
// mutant under test is in slot 1 although it is listed first, since slots follow the place on the
// board.
TEST(PurpleMutant, AnythingButEmptyAheadMakesItTurnLeft) {
  struct Case {
    const char* name;
    int code;   // at (9, 10), ahead of the purple mutant at (10, 10)
    int index;  // the purple mutant's slot
  } cases[] = {
      {"yellow mutant", 1, 0},  {"purple mutant", 2, 1}, {"hard wall", 3, 0},    {"brick wall", 4, 0},
      {"earth", 5, 0},          {"bomb", 8, 0},          {"box of bombs", 9, 0}, {"fuel barrel", 10, 0},
      {"mushroom", 11, 0},      {"explosion", 12, 0},    {"extra tank", 13, 0},  {"stone", 15, 0},
      {"another stone", 18, 0},
  };
  for (const Case& c : cases) {
    const std::string out =
        Play(Begin(kLevel, 5, {{3, 3, 0}, {10, 10, 2}, {9, 10, c.code}}) + "show pools\nshow cell 9 10\nshow game\n");
    EXPECT_EQ(Count(out, MutantLine("purple", c.index, 10, 10, 3, 0)), 1) << c.name << "\n" << out;
    // A mutant standing there gives its cell back at the end of the tick.
    EXPECT_EQ(Only(out, "cell "), CellLine(9, 10, c.code == 1 || c.code == 2 ? 6 : c.code)) << c.name;
    // With code 12 the board itself holds an explosion, so only the other rows can demand that
    // there is none.
    if (c.code != 12) {
      EXPECT_EQ(Only(out, "explosion "), "") << c.name << ": nothing explodes";
    }
    EXPECT_EQ(Field(Only(out, "game "), "lives"), 5) << c.name;
  }
}

// Four blocked sides give 3, 2, 1, 0 and then 3 again, one left turn per decision, counting the
// one played by the start frame.
TEST(PurpleMutant, BoxedInItKeepsTurningAQuarterPerTick) {
  const std::string out =
      Play(Begin(kLevel, 5, {{3, 3, 0}, {10, 10, 2}}) +
           "show pools\ntick\nshow pools\ntick\nshow pools\ntick\nshow pools\n" + "tick\nshow pools\n");
  EXPECT_EQ(Only(out, "purple 0 "), MutantLine("purple", 0, 10, 10, 3, 0) + MutantLine("purple", 0, 10, 10, 2, 0) +
                                        MutantLine("purple", 0, 10, 10, 1, 0) + MutantLine("purple", 0, 10, 10, 0, 0) +
                                        MutantLine("purple", 0, 10, 10, 3, 0));
}

// Three decisions turn it from left to down, right and up. Only the fourth finds the empty cell
// ahead and sets the moving flag, and the cell changes in the step after that.
TEST(PurpleMutant, TurnsUntilItFacesAnEmptyCellThenGoes) {
  const std::string out =
      Play(Begin(kLevel, 5, {{3, 3, 0}, {10, 10, 2}, {10, 9, 6}}) +
           "tick 2\nshow pools\ntick\nshow pools\nstep\nshow pools\nshow cell 10 9\nshow cell 10 10\n");
  // The middle line shows a move that is decided but not yet made: moving is 1 while the mutant is
  // still at (10, 10).
  EXPECT_EQ(Only(out, "purple 0 "), MutantLine("purple", 0, 10, 10, 1, 0) + MutantLine("purple", 0, 10, 10, 1, 1) +
                                        MutantLine("purple", 0, 10, 9, 1, 1));
  EXPECT_EQ(Only(out, "cell "), CellLine(10, 9, 2) + CellLine(10, 10, 6));
}

// Code 7 is a case of its own. The mutant keeps its direction and stands still, and a yellow does
// not set the bomb off as it would a resting one.
TEST(Mutants, ABombThatJustStartedToFallIsNeitherPassedNorTurnedFrom) {
  for (int species : {CellYellowMutant, CellPurpleMutant}) {
    // The bomb ahead at (9, 10) has nothing under it: it leaves code 7 behind
    // until the cell writes land.
    const std::string out = Play(Begin(kLevel, 5, {{3, 3, 0}, {10, 10, species}, {9, 10, 8}, {9, 11, 6}, kKeeper}) +
                                 "show pools\nshow cell 9 10\n");
    const char* name = SpeciesName(species);
    EXPECT_EQ(Count(out, MutantLine(name, 0, 10, 10, 0, 0)), 1) << name << "\n" << out;
    // The bomb has already taken direction 3 when the mutants decide, which is why they meet code
    // 7 and not code 8.
    EXPECT_EQ(Only(out, "bomb "), "bomb 0 x=9 y=10 ox=0 oy=0 dir=3\n") << name;
    EXPECT_EQ(Only(out, "explosion "), "") << name;
    // By the time the script prints, the cell writes have landed and the 7 has become empty.
    EXPECT_EQ(Only(out, "cell "), CellLine(9, 10, 6)) << name;
  }
}

// The mutant at (10, 10) faces left into the empty cell (9, 10); something else
// may be entering that cell in the same tick.
TEST(Mutants, WaitForWhateverIsEnteringTheCellAhead) {
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    const char* startKey;
    int moving;
  } cases[] = {
      {"nothing", {{3, 3, 0}}, "tap SPACE", 1},
      {"a stone falling in", {{3, 3, 0}, {9, 9, 15}}, "tap SPACE", 0},
      {"a bomb falling in", {{3, 3, 0}, {9, 9, 8}}, "tap SPACE", 0},
      {"the tank driving in", {{8, 10, 0}}, "key RIGHT", 0},
  };
  // Both species must give the same answer. The yellow also has earth below it, on its left hand,
  // so it too looks straight ahead.
  for (int species : {CellYellowMutant, CellPurpleMutant}) {
    for (const Case& c : cases) {
      const std::string out =
          Play(Begin(kLevel, 5, With(c.cells, {{10, 10, species}, {9, 10, 6}, kKeeper}), c.startKey) + "show pools\n");
      const char* name = SpeciesName(species);
      EXPECT_EQ(Count(out, MutantLine(name, 0, 10, 10, 0, c.moving)), 1) << name << ", " << c.name << "\n" << out;
    }
  }
}

// A yellow turns left and sets off in a single tick, whereas a purple spends a tick on the turn
// alone. If the move is then refused, it already faces down and stays so.
TEST(YellowMutant, ATurnIntoAFreeLeftCellStaysWhenTheMoveIsRefused) {
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    const char* startKey;
    int moving;
  } cases[] = {
      {"free", {{3, 3, 0}}, "tap SPACE", 1},
      {"the tank is driving in", {{11, 11, 0}}, "key LEFT", 0},
  };
  for (const Case& c : cases) {
    const std::string out =
        Play(Begin(kLevel, 5, With(c.cells, {{10, 10, 1}, {10, 11, 6}, kKeeper}), c.startKey) + "show pools\n");
    EXPECT_EQ(Only(out, "yellow 0 "), MutantLine("yellow", 0, 10, 10, 3, c.moving)) << c.name;
  }
}

// With its left hand free at each decision, it turns left and moves each time: down to (5, 6),
// right to (6, 6), up to (6, 5) and left to (5, 5), back where it began.
TEST(YellowMutant, InOpenGroundItCirclesATwoByTwoSquare) {
  const std::string out = Play(Begin(kLevel, 6, {{20, 20, 0}, {5, 5, 1}}) +
                               "step\nshow pools\nshow cell 5 6\nshow cell 5 5\n"
                               "tick\nstep\nshow pools\ntick\nstep\nshow pools\ntick\nstep\nshow pools\n");
  EXPECT_EQ(Only(out, "yellow 0 "), MutantLine("yellow", 0, 5, 6, 3, 1) + MutantLine("yellow", 0, 6, 6, 2, 1) +
                                        MutantLine("yellow", 0, 6, 5, 1, 1) + MutantLine("yellow", 0, 5, 5, 0, 1));
  // After the first step the mutant's code is in the new cell and the cell it left is empty.
  EXPECT_EQ(Only(out, "cell "), CellLine(5, 6, 1) + CellLine(5, 5, 6));
}

TEST(YellowMutant, RunsAlongTheWallOnItsLeftAndTurnsRightInACorner) {
  // Earth everywhere but the corridor (5..9, 10): the left hand (below) is
  // always blocked.
  const std::string out =
      Play(Begin(kLevel, 5, {{3, 3, 0}, {10, 10, 1}, {5, 10, 6}, {6, 10, 6}, {7, 10, 6}, {8, 10, 6}, {9, 10, 6}}) +
           "step\nshow pools\ntick\nstep\nshow pools\ntick\nstep\nshow pools\ntick\nstep\n"
           "show pools\ntick\nstep\nshow pools\ntick\nshow pools\n");
  // Five decisions carry it from (10, 10) to (5, 10). The sixth finds earth below and ahead, so it
  // turns right, from 0 to 1, and does not move in that tick.
  EXPECT_EQ(Only(out, "yellow 0 "), MutantLine("yellow", 0, 9, 10, 0, 1) + MutantLine("yellow", 0, 8, 10, 0, 1) +
                                        MutantLine("yellow", 0, 7, 10, 0, 1) + MutantLine("yellow", 0, 6, 10, 0, 1) +
                                        MutantLine("yellow", 0, 5, 10, 0, 1) + MutantLine("yellow", 0, 5, 10, 1, 0));
}

// The left cell is earth throughout, so only the code ahead decides. A blocked yellow makes one
// quarter turn right and waits for the next tick to look again, the opposite way round from a
// purple.
TEST(YellowMutant, BlockedOnTheLeftAndAheadItTurnsRight) {
  struct Case {
    const char* name;
    int code;   // at (9, 10), ahead of the yellow mutant at (10, 10); its left (10, 11) is earth
    int index;  // the yellow mutant's slot
    int dir, moving;
  } cases[] = {
      {"yellow mutant", 1, 1, 1, 0}, {"purple mutant", 2, 0, 1, 0},  {"hard wall", 3, 0, 1, 0},
      {"brick wall", 4, 0, 1, 0},    {"earth", 5, 0, 1, 0},          {"explosion", 12, 0, 1, 0},
      {"stone", 15, 0, 1, 0},        {"another stone", 18, 0, 1, 0}, {"empty: straight on", 6, 0, 0, 1},
  };
  for (const Case& c : cases) {
    const std::string out = Play(Begin(kLevel, 5, {{3, 3, 0}, {10, 10, 1}, {9, 10, c.code}, kKeeper}) + "show pools\n");
    EXPECT_EQ(Count(out, MutantLine("yellow", c.index, 10, 10, c.dir, c.moving)), 1) << c.name << "\n" << out;
  }
}

// Only two cells count, the left one and the one ahead, and a pickup on the left goes off even
// when the way ahead is empty. Pickups on a diagonal, behind or on the right are ignored, and the
// yellow drives on.
TEST(YellowMutant, SetsOffAPickupOnItsLeftOrAheadAndDies) {
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    int ex, ey;  // where the explosion starts; 0 for none
  } cases[] = {
      {"bomb on the left, free ahead", {{10, 11, 8}, {9, 10, 6}}, 10, 11},
      {"box on the left", {{10, 11, 9}}, 10, 11},
      {"barrel on the left", {{10, 11, 10}}, 10, 11},
      {"extra tank on the left", {{10, 11, 13}}, 10, 11},
      {"mushroom on the left", {{10, 11, 11}}, 10, 11},
      {"bomb ahead", {{9, 10, 8}}, 9, 10},
      {"box ahead", {{9, 10, 9}}, 9, 10},
      {"barrel ahead", {{9, 10, 10}}, 9, 10},
      {"extra tank ahead", {{9, 10, 13}}, 9, 10},
      {"mushroom ahead", {{9, 10, 11}}, 9, 10},
      {"bomb diagonally behind", {{11, 11, 8}, {9, 10, 6}}, 0, 0},
      {"bomb diagonally ahead", {{9, 11, 8}, {9, 10, 6}}, 0, 0},
      {"bomb behind", {{11, 10, 8}, {9, 10, 6}}, 0, 0},
      {"box on the right", {{10, 9, 9}, {9, 10, 6}}, 0, 0},
  };
  for (const Case& c : cases) {
    // The keeper stops the yellow's death from winning the level, so the dump shows this event
    // alone.
    const std::string out =
        Play(Begin(kLevel, 5, With(c.cells, {{3, 3, 0}, {10, 10, 1}, kKeeper})) + "show pools\nshow cell 10 10\n");
    if (c.ex) {
      EXPECT_EQ(Only(out, "yellow "), "yellow count=0\n") << c.name;
      // The whole explosion list is compared: there is one, on the pickup's cell, and none where
      // the yellow stood.
      EXPECT_EQ(Only(out, "explosion "),
                "explosion 0 x=" + std::to_string(c.ex) + " y=" + std::to_string(c.ey) + " phase=1 fresh=1\n")
          << c.name;
      EXPECT_EQ(Only(out, "cell "), CellLine(10, 10, 6)) << c.name;
      // In the two mushroom rows this shows that the colony has lost its mushroom as well; in the
      // others it was empty from the start.
      EXPECT_EQ(Count(out, "mushrooms count=0 "), 1) << c.name;
    } else {
      EXPECT_EQ(Only(out, "yellow "), "yellow count=1\n" + MutantLine("yellow", 0, 10, 10, 0, 1)) << c.name;
      EXPECT_EQ(Only(out, "explosion "), "") << c.name;
    }
  }
}

// There is no keeper here, so this death leaves no mutant and wins the level in the same tick. The
// lives stay at 5 because the tank at (3, 3) takes no part.
TEST(YellowMutant, TheLastOneSettingOffABarrelWinsTheLevel) {
  const std::string out = Play(Begin(kLevel, 5, {{3, 3, 0}, {10, 10, 1}, {10, 11, 10}}) + "show pools\nshow game\n");
  EXPECT_EQ(Only(out, "explosion "), "explosion 0 x=10 y=11 phase=1 fresh=1\n");
  EXPECT_EQ(Only(out, "yellow "), "yellow count=0\n");
  const std::string game = Only(out, "game ");
  EXPECT_EQ(Field(game, "won"), 1);
  EXPECT_EQ(Field(game, "banner"), 2);
  EXPECT_EQ(Field(game, "lives"), 5);
}

// The tank stands at (10, 11). Who reports first decides the banner left showing.
TEST(Mutants, TankContactInBothOrders) {
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    int alive, lives, won, banner;
    std::string sounds;
  } cases[] = {
      {.name = "purple ahead, the last mutant: tank lost, then the level won",
       .cells = {{11, 11, 2}},
       .alive = 0,
       .lives = 4,
       .won = 1,
       .banner = BannerEnemiesDestroyed,
       .sounds = Sound(SoundEngineIdle, 10, 11) + Sound(SoundStopLoops, 0, 0) + Sound(SoundStopLoops, 0, 0) +
                 Sound(SoundBlast, 0, 0)},
      {.name = "purple ahead, another left",
       .cells = {{11, 11, 2}, kKeeper},
       .alive = 0,
       .lives = 4,
       .won = 0,
       .banner = BannerDroidTerminated,
       .sounds = Sound(SoundEngineIdle, 10, 11) + Sound(SoundStopLoops, 0, 0)},
      {.name = "yellow with the tank on its left, the last mutant: level won, then tank lost",
       .cells = {{10, 10, 1}},
       .alive = 0,
       .lives = 4,
       .won = 1,
       .banner = BannerDroidTerminated,
       .sounds = Sound(SoundEngineIdle, 10, 11) + Sound(SoundStopLoops, 0, 0) + Sound(SoundBlast, 0, 0) +
                 Sound(SoundStopLoops, 0, 0)},
      {.name = "yellow with the tank ahead, the last mutant",
       .cells = {{11, 11, 1}},
       .alive = 0,
       .lives = 4,
       .won = 1,
       .banner = BannerDroidTerminated,
       .sounds = Sound(SoundEngineIdle, 10, 11) + Sound(SoundStopLoops, 0, 0) + Sound(SoundBlast, 0, 0) +
                 Sound(SoundStopLoops, 0, 0)},
      {.name = "yellow with the tank on its left, another left",
       .cells = {{10, 10, 1}, kKeeper},
       .alive = 0,
       .lives = 4,
       .won = 0,
       .banner = BannerDroidTerminated,
       .sounds = Sound(SoundEngineIdle, 10, 11) + Sound(SoundStopLoops, 0, 0)},
      {.name = "purple with the tank on its left side: it does not look there",
       .cells = {{10, 10, 2}},
       .alive = 1,
       .lives = 5,
       .won = 0,
       .banner = BannerNone,
       .sounds = Sound(SoundEngineIdle, 10, 11)},
  };
  for (const Case& c : cases) {
    const std::string out =
        Play(Begin(kLevel, 5, With(c.cells, {{10, 11, 0}})) + "show tank\nshow game\nshow sounds\nshow pools\n");
    const std::string game = Only(out, "game ");
    EXPECT_EQ(Field(Only(out, "tank "), "alive"), c.alive) << c.name;
    EXPECT_EQ(Field(game, "lives"), c.lives) << c.name;
    EXPECT_EQ(Field(game, "won"), c.won) << c.name;
    EXPECT_EQ(Field(game, "banner"), c.banner) << c.name;
    // The engine's idle sound comes first in each row, since the tank takes its turn before the
    // mutants.
    EXPECT_EQ(Only(out, "sound "), c.sounds) << c.name;
    if (!c.alive) {
      // The tank's explosion starts after this tick's update of the explosions.
      EXPECT_EQ(Only(out, "explosion "), "explosion 0 x=10 y=11 phase=0 fresh=1\n") << c.name;
      const int left = Count(out, "yellow ") + Count(out, "purple ") - 2;  // pool lines minus the headers
      EXPECT_EQ(left, static_cast<int>(c.cells.size()) - 1) << c.name << ": the mutant is gone\n" << out;
    }
  }
}

// Who waits for whom among the mutants, with the pools called directly. The
// contested cell is (10, 10); the board around it is earth.
TEST(MutantsDirect, TheLowerIndexDecidesFirstAndHigherOnesCarryLastStepsFlag) {
  struct Mover {
    int species;  // CellYellowMutant or CellPurpleMutant
    int index;
    int x, y, dir;
    bool moving;  // the flag left from the step just finished
    // The slot is given up before anyone thinks, but its direction and moving flag are left as
    // they were.
    bool freed;
    int wantDir;
    bool wantMoving;
  };
  // clang-format off: one mover to a line
  struct Case {
    const char* name;
    std::vector<Mover> movers;
    // Changes to the board beyond the contested cell, for rows that need another way out.
    std::vector<Cell> cells;
  } cases[] = {
      {"two standing purples: the lower index goes",
       {{.species = CellPurpleMutant,
         .index = 0,
         .x = 11,
         .y = 10,
         .dir = DirLeft,
         .moving = false,
         .freed = false,
         .wantDir = DirLeft,
         .wantMoving = true},
        {.species = CellPurpleMutant,
         .index = 1,
         .x = 10,
         .y = 11,
         .dir = DirUp,
         .moving = false,
         .freed = false,
         .wantDir = DirUp,
         .wantMoving = false}},
       {}},
      {"two standing purples, the other way round",
       {{.species = CellPurpleMutant,
         .index = 0,
         .x = 10,
         .y = 11,
         .dir = DirUp,
         .moving = false,
         .freed = false,
         .wantDir = DirUp,
         .wantMoving = true},
        {.species = CellPurpleMutant,
         .index = 1,
         .x = 11,
         .y = 10,
         .dir = DirLeft,
         .moving = false,
         .freed = false,
         .wantDir = DirLeft,
         .wantMoving = false}},
       {}},
      {"purple 3 waits for purple 7, which moved that way in the last step",
       {{.species = CellPurpleMutant,
         .index = 3,
         .x = 11,
         .y = 10,
         .dir = DirLeft,
         .moving = false,
         .freed = false,
         .wantDir = DirLeft,
         .wantMoving = false},
        {.species = CellPurpleMutant,
         .index = 7,
         .x = 10,
         .y = 11,
         .dir = DirUp,
         .moving = true,
         .freed = false,
         .wantDir = DirUp,
         .wantMoving = true}},
       {}},
      {"purple 7 stood still: purple 3 goes, 7 waits",
       {{.species = CellPurpleMutant,
         .index = 3,
         .x = 11,
         .y = 10,
         .dir = DirLeft,
         .moving = false,
         .freed = false,
         .wantDir = DirLeft,
         .wantMoving = true},
        {.species = CellPurpleMutant,
         .index = 7,
         .x = 10,
         .y = 11,
         .dir = DirUp,
         .moving = false,
         .freed = false,
         .wantDir = DirUp,
         .wantMoving = false}},
       {}},
      {"a freed slot's stale flag blocks nobody",
       {{.species = CellPurpleMutant,
         .index = 3,
         .x = 11,
         .y = 10,
         .dir = DirLeft,
         .moving = false,
         .freed = false,
         .wantDir = DirLeft,
         .wantMoving = true},
        {.species = CellPurpleMutant,
         .index = 5,
         .x = 10,
         .y = 11,
         .dir = DirUp,
         .moving = true,
         .freed = true,
         .wantDir = DirUp,
         .wantMoving = false}},
       {}},
      {"two standing yellows: the lower index goes",
       {{.species = CellYellowMutant,
         .index = 0,
         .x = 11,
         .y = 10,
         .dir = DirLeft,
         .moving = false,
         .freed = false,
         .wantDir = DirLeft,
         .wantMoving = true},
        {.species = CellYellowMutant,
         .index = 1,
         .x = 10,
         .y = 11,
         .dir = DirUp,
         .moving = false,
         .freed = false,
         .wantDir = DirUp,
         .wantMoving = false}},
       {}},
      {"yellow 0 waits for yellow 1, which moved that way in the last step",
       {{.species = CellYellowMutant,
         .index = 0,
         .x = 11,
         .y = 10,
         .dir = DirLeft,
         .moving = false,
         .freed = false,
         .wantDir = DirLeft,
         .wantMoving = false},
        {.species = CellYellowMutant,
         .index = 1,
         .x = 10,
         .y = 11,
         .dir = DirUp,
         .moving = true,
         .freed = false,
         .wantDir = DirUp,
         .wantMoving = true}},
       {}},
      {"a yellow waits for a purple that moved that way; the purple then goes",
       {{.species = CellYellowMutant,
         .index = 0,
         .x = 11,
         .y = 10,
         .dir = DirLeft,
         .moving = false,
         .freed = false,
         .wantDir = DirLeft,
         .wantMoving = false},
        {.species = CellPurpleMutant,
         .index = 0,
         .x = 10,
         .y = 11,
         .dir = DirUp,
         .moving = true,
         .freed = false,
         .wantDir = DirUp,
         .wantMoving = true}},
       {}},
      {"a standing purple waits for the yellow that has just decided",
       {{.species = CellYellowMutant,
         .index = 0,
         .x = 11,
         .y = 10,
         .dir = DirLeft,
         .moving = false,
         .freed = false,
         .wantDir = DirLeft,
         .wantMoving = true},
        {.species = CellPurpleMutant,
         .index = 0,
         .x = 10,
         .y = 11,
         .dir = DirUp,
         .moving = false,
         .freed = false,
         .wantDir = DirUp,
         .wantMoving = false}},
       {}},
      // The yellow heading up into (10, 10) last step now finds (9, 11) free on its left.
      {"a purple goes when the yellow it would meet has turned away",
       {{.species = CellPurpleMutant,
         .index = 0,
         .x = 11,
         .y = 10,
         .dir = DirLeft,
         .moving = false,
         .freed = false,
         .wantDir = DirLeft,
         .wantMoving = true},
        {.species = CellYellowMutant,
         .index = 0,
         .x = 10,
         .y = 11,
         .dir = DirUp,
         .moving = true,
         .freed = false,
         .wantDir = DirLeft,
         .wantMoving = true}},
       {{9, 11, 6}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    FreshWorld();
    // The one empty cell both movers want. With earth around it, a mover cannot choose another way
    // unless the row opens one.
    gBoard.SetCell(10, 10, CellEmpty);
    for (const Cell& cell : c.cells) gBoard.SetCell(cell.x, cell.y, cell.code);
    // Fill the slots below the highest one used with mutants walled in far away.
    for (int species : {CellYellowMutant, CellPurpleMutant}) {
      // Stays at -1 for a species the row does not use, and then none of it is spawned.
      int highest = -1;
      for (const Mover& m : c.movers)
        if (m.species == species && m.index > highest) highest = m.index;
      for (int i = 0; i <= highest; ++i) {
        // Parks the fillers in row 22 for yellows and row 24 for purples, two columns apart, so
        // that there is earth between them and they can only turn. Purple slot 4, for example,
        // goes to (10, 24).
        int x = 2 + 2 * i, y = 20 + 2 * species;
        // A slot the row names is spawned at its mover's place instead. Spawning in rising order
        // is what makes slot i hold the mutant meant for index i.
        for (const Mover& m : c.movers)
          if (m.species == species && m.index == i) x = m.x, y = m.y;
        gBoard.SetCell(x, y, static_cast<CellCode>(species));
        if (species == CellYellowMutant)
          gYellowMutants.Spawn(x, y);
        else
          gPurpleMutants.Spawn(x, y);
      }
    }
    // Needs a pass of its own, since the direction and flag can only be set once the slots are
    // filled.
    for (const Mover& m : c.movers) {
      Mutant& mu = m.species == CellYellowMutant ? static_cast<Mutant&>(gYellowMutants.mutants[m.index])
                                                 : static_cast<Mutant&>(gPurpleMutants.mutants[m.index]);
      mu.direction = m.dir;
      mu.moving = m.moving;
      if (m.freed) {
        // Only the use mark is dropped, so the slot still says it is heading up into (10, 10). A
        // check that forgot the mark would make purple 3 wait.
        mu.inUse = false;
        gBoard.SetCell(m.x, m.y, CellEarth);
      }
    }
    // The order matters here. In the last row the yellow must turn away to (9, 11) first, or the
    // purple would still see it heading into (10, 10) and wait.
    gYellowMutants.Think();
    gPurpleMutants.Think();
    for (const Mover& m : c.movers) {
      // A freed mover has no result to check; the wanted values in its row are not used.
      if (m.freed) continue;
      const Mutant& mu = m.species == CellYellowMutant ? static_cast<const Mutant&>(gYellowMutants.mutants[m.index])
                                                       : static_cast<const Mutant&>(gPurpleMutants.mutants[m.index]);
      const std::string who = std::string(c.name) + ": " + SpeciesName(m.species) + " " + std::to_string(m.index);
      EXPECT_EQ(mu.direction, m.wantDir) << who;
      EXPECT_EQ(mu.moving, m.wantMoving) << who;
      // Thinking only decides. Even a mover that is to set off must still be in its old cell.
      EXPECT_EQ(mu.cellX, m.x) << who;
      EXPECT_EQ(mu.cellY, m.y) << who;
    }
  }
}

// Keeping the old codes until the writes land is what lets a mutant that thinks later see an
// earlier one as an obstacle, whichever of them has already decided.
TEST(MutantsDirect, ThinkingEmptiesTheirCellsOnlyWhenTheWritesLand) {
  FreshWorld();
  // Gives the purple an empty cell ahead, so it sets off, while the yellow at (5, 5) is shut in by
  // earth and can only turn.
  gBoard.SetCell(9, 10, CellEmpty);
  gBoard.SetCell(10, 10, CellPurpleMutant);
  gPurpleMutants.Spawn(10, 10);
  gBoard.SetCell(5, 5, CellYellowMutant);
  gYellowMutants.Spawn(5, 5);
  gYellowMutants.Think();
  gPurpleMutants.Think();
  EXPECT_EQ(gBoard.GetCell(10, 10), CellPurpleMutant) << "other actors of the tick still see it";
  EXPECT_EQ(gBoard.GetCell(5, 5), CellYellowMutant);
  // Lands the queued writes by hand, which in these direct tests nothing else does.
  gBoard.ApplyCellWrites();
  EXPECT_EQ(gBoard.GetCell(10, 10), CellEmpty);
  EXPECT_EQ(gBoard.GetCell(5, 5), CellEmpty) << "a mutant that only turned gives its cell back too";
  EXPECT_TRUE(gPurpleMutants.mutants[0].moving);
  EXPECT_FALSE(gYellowMutants.mutants[0].moving);
}
