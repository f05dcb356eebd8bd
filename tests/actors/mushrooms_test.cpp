// The mushroom colony: when it grows, which mushroom spreads where, and the
// burst past 100.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// Checks the tick-by-tick arithmetic of mushroom growth in two ways. The scripted tests play small
// boards through the harness and compare the printed pool dumps, cells and sounds; the
// ColonyDirect tests set the fields of the global colony and call its methods with no game around
// them. Both rest on one rule: a GrowColony call on a colony that is not empty adds one to the
// clock and to the ticks since the last growth, and a growth comes when those ticks pass the
// interval. In the scripted tests the start frame has already played one decision tick, so n more
// ticks leave the clock at n + 1.
constexpr int kLevel = 4;

std::string ColonyLine(int count, int interval, int since, int clock) {
  return "mushrooms count=" + std::to_string(count) + " interval=" + std::to_string(interval) +
         " since=" + std::to_string(since) + " clock=" + std::to_string(clock) + "\n";
}

// A mushroom line up to its look, which is random.
std::string MushroomPrefix(int index, int x, int y, int stamp) {
  return "mushroom " + std::to_string(index) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
         " stamp=" + std::to_string(stamp) + " look=";
}

// The sections of `out` that start with a "mushrooms " header, one per `show pools`.
std::vector<std::string> PoolShows(const std::string& out) {
  std::vector<std::string> shows;
  // The cut is made at the yellow mutants' header, so a section also holds whatever was printed
  // after its dump, up to the next one. Text before the first header is dropped.
  for (size_t at = out.find("yellow count="); at != std::string::npos;) {
    const size_t next = out.find("yellow count=", at + 1);
    shows.push_back(out.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return shows;
}

}  // namespace

// One mushroom at (10, 5) in open earth, the colony's counters at zero.
TEST(MushroomColony, GrowsAtEverShorterIntervalsAndTheYoungestSpreadsFirst) {
  // A gap between growths is the interval plus one tick, and each growth shortens the interval by
  // one: 31, then 30, 29, 28 and so on, which gives ticks 31, 61, 90, 118.
  struct Growth {
    int tick, x, y;
  } growths[] = {{31, 10, 6}, {61, 10, 7}, {90, 10, 8}, {118, 9, 5}, {145, 10, 9}, {171, 9, 6}, {196, 8, 5}};
  std::string script = Begin(kLevel, 5, {{20, 20, 0}, {10, 5, 11}});
  int tick = 1;  // the start frame was the first decision tick
  for (const Growth& g : growths) {
    // Stops one tick short of the growth, dumps, plays the growth tick and dumps again. For the
    // first growth that is 31 - 1 - 1 = 29 ticks, which brings the clock to 30.
    script += "tick " + std::to_string(g.tick - 1 - tick) + "\nshow pools\nshow cell " + std::to_string(g.x) + " " +
              std::to_string(g.y) + "\ntick\nshow pools\nshow cell " + std::to_string(g.x) + " " + std::to_string(g.y) +
              "\n";
    tick = g.tick;
  }
  const std::string out = Play(script);
  const std::vector<std::string> shows = PoolShows(out);
  const std::vector<std::string> cells = LinesOf(out, "cell ");
  ASSERT_EQ(shows.size(), 14u);
  ASSERT_EQ(cells.size(), 14u);
  int n = 1;
  for (const Growth& g : growths) {
    // Growth n owns two dumps and two cell lines: entry 2(n - 1) is from before it and the entry
    // after that from just after it.
    const std::string& before = shows[2 * (n - 1)];
    const std::string& after = shows[2 * (n - 1) + 1];
    const std::string when = "growth " + std::to_string(n) + " at tick " + std::to_string(g.tick);
    EXPECT_EQ(Only(before, "mushrooms "), ColonyLine(n, 31 - n, 31 - n, g.tick - 1)) << when;
    EXPECT_EQ(Only(after, "mushrooms "), ColonyLine(n + 1, 30 - n, 0, g.tick)) << when;
    EXPECT_EQ(cells[2 * (n - 1)] + "\n", CellLine(g.x, g.y, 5)) << when;
    EXPECT_EQ(cells[2 * (n - 1) + 1] + "\n", CellLine(g.x, g.y, 11)) << when;
    // With n mushrooms in slots 0 to n - 1, the new one takes slot n and is stamped with the tick
    // of its birth.
    EXPECT_EQ(Count(after, MushroomPrefix(n, g.x, g.y, g.tick)), 1) << when << "\n" << after;
    ++n;
  }
  // Every stamp after the last growth: a mushroom that spread or tried was pushed 30 ticks ahead.
  struct Final {
    // Mushroom 0 shows the rule: it spreads at tick 31 and goes to 61, ties with mushroom 2 at
    // tick 90 and loses to the higher index, then spreads left at tick 118 and goes to 148.
    int x, y, stamp;
  } finals[] = {{10, 5, 148}, {10, 6, 201}, {10, 7, 120}, {10, 8, 175},
                {9, 5, 226},  {10, 9, 145}, {9, 6, 171},  {8, 5, 196}};
  // The space that ends the prefix keeps the "mushrooms count=" header out of the list.
  const std::vector<std::string> lines = LinesOf(shows.back(), "mushroom ");
  ASSERT_EQ(lines.size(), 8u) << shows.back();
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(lines[i].rfind(MushroomPrefix(i, finals[i].x, finals[i].y, finals[i].stamp), 0), 0u) << lines[i];
    const int look = Field(lines[i], "look");
    EXPECT_TRUE(look >= 0 && look <= 3) << lines[i];
  }
}

// An empty colony does not even advance its clock, so 41 decision ticks leave the interval at 30
// and both counters at 0.
TEST(MushroomColony, ALevelWithoutMushroomsNeverCounts) {
  const std::string out = Play(Begin(kLevel, 5, {{20, 20, 0}}) + "tick 40\nshow pools\n");
  EXPECT_EQ(Only(out, "mushrooms "), ColonyLine(0, 30, 0, 0));
}

// The only mushroom has hard wall on all four sides. The failed growth at tick 31 still sets the
// ticks since growth to 0, cuts the interval to 29 and moves the stamp to 31 + 30 = 61; the next
// one, 30 ticks later, moves it to 91.
TEST(MushroomColony, AGrowthWithNowhereToSpreadStillResetsAndShortens) {
  const std::string out =
      Play(Begin(kLevel, 5, {{20, 20, 0}, {10, 10, 11}, {10, 11, 3}, {9, 10, 3}, {11, 10, 3}, {10, 9, 3}}) +
           "tick 29\nshow pools\ntick\nshow pools\ntick 29\nshow pools\ntick\nshow pools\n");
  const std::vector<std::string> shows = PoolShows(out);
  ASSERT_EQ(shows.size(), 4u);
  EXPECT_EQ(Only(shows[0], "mushrooms "), ColonyLine(1, 30, 30, 30));
  EXPECT_EQ(Only(shows[1], "mushrooms "), ColonyLine(1, 29, 0, 31));
  EXPECT_EQ(Count(shows[1], MushroomPrefix(0, 10, 10, 61)), 1) << shows[1];
  EXPECT_EQ(Only(shows[2], "mushrooms "), ColonyLine(1, 29, 29, 60));
  EXPECT_EQ(Only(shows[3], "mushrooms "), ColonyLine(1, 28, 0, 61));
  EXPECT_EQ(Count(shows[3], MushroomPrefix(0, 10, 10, 91)), 1) << shows[3];
}

namespace {

// Mushrooms in rows 2..5 across the board and then along row 6: `n` of them.
std::vector<Cell> MushroomBed(int n) {
  std::vector<Cell> cells{{20, 20, 0}};
  // Fills columns 1 to 24 of a row before going down to the next. The hundredth, i = 99, lands at
  // x = 1 + 3 = 4, y = 2 + 4 = 6.
  for (int i = 0; i < n; ++i) cells.push_back({1 + i % 24, 2 + i / 24, 11});
  return cells;
}

}  // namespace

// All stamps are equal here, so the tie goes to the highest index, the mushroom at (4, 6), and the
// newcomer lands at (4, 7). That makes 101, one over the limit, and the burst empties the colony
// within the same growth.
TEST(MushroomColony, GrowingPast100BurstsEveryMushroomAtOnce) {
  const std::string out =
      Play(Begin(kLevel, 5, MushroomBed(100)) + "tick 29\nshow pools\ntick\nshow pools\nshow sounds\n" + kMark +
           "tick\nshow sounds\nshow pools\n");
  const std::vector<std::string> shows = PoolShows(out);
  ASSERT_EQ(shows.size(), 3u);
  EXPECT_EQ(Only(shows[0], "mushrooms "), ColonyLine(100, 30, 30, 30));
  EXPECT_EQ(Only(shows[0], "explosion "), "");

  // The 101st grows below the last one, (4, 6), and all 101 go off in the same tick:
  // lit before this tick's update of the explosions, they blast at the next tick.
  EXPECT_EQ(Only(shows[1], "mushrooms "), ColonyLine(0, 29, 0, 31));
  EXPECT_EQ(Only(shows[1], "mushroom "), "");
  const std::vector<std::string> explosions = LinesOf(shows[1], "explosion ");
  ASSERT_EQ(explosions.size(), 101u);
  for (const std::string& e : explosions) {
    EXPECT_EQ(Field(e, "phase"), 1) << e;
    EXPECT_EQ(Field(e, "fresh"), 0) << e;
  }
  EXPECT_EQ(Count(shows[1], " x=4 y=7 phase=1 "), 1) << "the new mushroom bursts too";
  // The script prints the mark again after the growth tick, so the text before it holds that
  // tick's sounds and the text after it the sounds of the next.
  EXPECT_EQ(Count(out.substr(0, out.find(kMarkLine)), SoundPrefix(SoundBlast)), 0);

  const std::string next = AfterMark(out);
  EXPECT_EQ(Count(next, SoundPrefix(SoundBlast)), 101);
  EXPECT_EQ(Only(next, "mushrooms "), ColonyLine(0, 29, 0, 31)) << "an empty colony stands still";
}

// The burst does not wait for a growth: after one tick the interval is still 30 and both counters
// are 1, yet the colony is empty. The mark comes before the level number is shown, unlike in
// Begin, so that the dump of the 101 untouched mushrooms is kept.
TEST(MushroomColony, ALevelStartingWithMoreThan100BurstsAtTheFirstTick) {
  const std::string out = Play(BoardScript(kLevel, 5, MushroomBed(101)) + "start 4\n" + kMark +
                               "frame 20 26\nshow pools\n" + kMark + "tap SPACE\nframe 20\nshow pools\n");
  EXPECT_EQ(Count(out, "mushrooms count=101 "), 1);
  const std::string after = AfterMark(out);
  EXPECT_EQ(Only(after, "mushrooms "), ColonyLine(0, 30, 1, 1));
  EXPECT_EQ(LinesOf(after, "explosion ").size(), 101u);
}

TEST(MushroomColony, ALevelLoadRefillsTheColonyButKeepsItsClocks) {
  // One growth (the interval shrinks to 29), then the tank is lost and the level restarts.
  const std::string out = Play(Begin(kLevel, 5, {{3, 3, 0}, {10, 10, 11}}) +
                               "tick 34\nshow pools\nkey T\ntick\nrelease T\nframe 20 30\nshow pools\n" +
                               "tap LEFT\ntick\nshow pools\nshow game\n");
  const std::vector<std::string> shows = PoolShows(out);
  ASSERT_EQ(shows.size(), 3u);
  EXPECT_EQ(Only(shows[0], "mushrooms "), ColonyLine(2, 29, 4, 35));
  const std::string header = Only(shows[1], "mushrooms ");
  // Read from the dump rather than written as constants, because the clocks go on running while
  // the loss is shown; the checks below only need the values from just before the restart.
  const int since = Field(header, "since"), clock = Field(header, "clock");
  EXPECT_GT(clock, 36) << "the world keeps running while the loss is shown";
  // The interval does go back to 30 on the restart, while the ticks since growth and the clock
  // carry on from their old values.
  EXPECT_EQ(Field(Only(out, "game "), "banner"), 7) << "the level was restarted";
  // The restart comes in the tank's turn of a decision tick; the colony's turn follows.
  EXPECT_EQ(Only(shows[2], "mushrooms "), ColonyLine(1, 30, since + 1, clock + 1));
  EXPECT_EQ(LinesOf(shows[2], "mushroom ").size(), 1u) << "the grown mushroom is gone";
  // The reloaded mushroom is stamped before the colony's turn adds one to the clock, so its stamp
  // is one less than the clock in the same dump.
  EXPECT_EQ(Count(shows[2], MushroomPrefix(0, 10, 10, clock)), 1) << shows[2];
}

// The colony called directly, on a board of earth.
class ColonyDirect : public ::testing::Test {
 protected:
  void SetUp() override { FreshWorld(); }
  // Makes the next GrowColony a growth.
  static void GrowthDue() {
    gMushrooms.interval = 30;
    // Ticks equal to the interval are still a wait. The next call raises them to 31, past 30, and
    // so grows.
    gMushrooms.sinceGrowth = 30;
  }
};

// The neighbours are bare board codes with nothing behind them in the pools, so the table shows
// that growth goes by the cell code alone. Codes 5 and 6 are taken, and the other codes listed are
// refused.
TEST_F(ColonyDirect, SpreadsBelowThenLeftThenRightThenAboveIntoEarthOrEmptyOnly) {
  struct Case {
    const char* name;
    std::vector<Cell> around;  // of (10, 10)
    int x, y;                  // where it grows; 0 for nowhere
  } cases[] = {
      {"open earth", {}, 10, 11},
      {"empty below", {{10, 11, 6}}, 10, 11},
      {"wall below", {{10, 11, 3}}, 9, 10},
      {"below and left taken", {{10, 11, 3}, {9, 10, 4}}, 11, 10},
      {"only above free", {{10, 11, 15}, {9, 10, 8}, {11, 10, 1}}, 10, 9},
      {"only above free, empty", {{10, 11, 12}, {9, 10, 11}, {11, 10, 0}, {10, 9, 6}}, 10, 9},
      {"nowhere", {{10, 11, 2}, {9, 10, 9}, {11, 10, 10}, {10, 9, 13}}, 0, 0},
      {"nowhere, stones", {{10, 11, 16}, {9, 10, 17}, {11, 10, 18}, {10, 9, 7}}, 0, 0},
  };
  for (const Case& c : cases) {
    // The fixture sets up once per test, so a table case has to rebuild the world itself or it
    // would inherit the mushrooms of the case before.
    SetUp();
    for (const Cell& cell : c.around) gBoard.SetCell(cell.x, cell.y, cell.code);
    gMushrooms.AddMushroom(10, 10);
    GrowthDue();
    gMushrooms.GrowColony();
    EXPECT_EQ(gMushrooms.count, c.x ? 2 : 1) << c.name;
    if (c.x) {
      EXPECT_EQ(gBoard.GetCell(c.x, c.y), CellMushroom) << c.name;
      EXPECT_TRUE(gMushrooms.mushrooms[1].inUse) << c.name;
      EXPECT_EQ(gMushrooms.mushrooms[1].x, c.x) << c.name;
      EXPECT_EQ(gMushrooms.mushrooms[1].y, c.y) << c.name;
    }
    // Growth must write one cell at most: each neighbour that was set up, other than the one grown
    // into, keeps its code.
    for (const Cell& cell : c.around) {
      if (cell.x == c.x && cell.y == c.y) continue;
      EXPECT_EQ(gBoard.GetCell(cell.x, cell.y), cell.code) << c.name << ": (" << cell.x << ", " << cell.y << ")";
    }
    EXPECT_EQ(gMushrooms.sinceGrowth, 0) << c.name;
    EXPECT_EQ(gMushrooms.interval, 29) << c.name;
  }
}

// Growth does not look at what is moving, whereas the mutants wait for a cell that something else
// is entering.
TEST_F(ColonyDirect, ACellAboutToBeEnteredIsTakenAllTheSame) {
  gStones.StartStone(9, 11, 2, 0);  // heading into (10, 11)
  gMushrooms.AddMushroom(10, 10);
  GrowthDue();
  gMushrooms.GrowColony();
  EXPECT_EQ(gBoard.GetCell(10, 11), CellMushroom);
}

TEST_F(ColonyDirect, TheSmallestStampSpreadsAndTiesGoToTheHighestIndex) {
  struct Case {
    const char* name;
    int stamps[3];
    int picked;
  } cases[] = {
      {"all equal", {0, 0, 0}, 2},
      {"the first is oldest", {0, 5, 5}, 0},
      {"the middle is oldest", {7, 3, 9}, 1},
      {"tie between the first two", {4, 4, 9}, 1},
  };
  // The three stand far apart in row 8, so whichever is picked has free earth below it in row 9.
  const int xs[3] = {5, 12, 19};
  for (const Case& c : cases) {
    SetUp();
    for (int i = 0; i < 3; ++i) {
      gMushrooms.AddMushroom(xs[i], 8);
      // Set after the add, because AddMushroom stamps the newcomer with the current clock.
      gMushrooms.mushrooms[i].stamp = c.stamps[i];
    }
    // GrowColony adds one to the clock before it stamps: 40 becomes 41 for the newcomer, and the
    // parent goes to 41 + 30 = 71.
    gMushrooms.clock = 40;
    GrowthDue();
    gMushrooms.GrowColony();
    EXPECT_EQ(gMushrooms.lastPicked, c.picked) << c.name;
    EXPECT_EQ(gMushrooms.mushrooms[c.picked].stamp, 71) << c.name << ": pushed to clock + 30";
    EXPECT_EQ(gBoard.GetCell(xs[c.picked], 9), CellMushroom) << c.name;
    EXPECT_EQ(gMushrooms.mushrooms[3].stamp, 41) << c.name << ": a new mushroom carries the clock of its birth";
    for (int i = 0; i < 3; ++i) {
      if (i == c.picked) continue;
      EXPECT_EQ(gMushrooms.mushrooms[i].stamp, c.stamps[i]) << c.name << ", mushroom " << i;
    }
  }
}

TEST_F(ColonyDirect, AMushroomThatCannotSpreadIsPassedOverForTheNextOldest) {
  // Mushroom 0 is oldest but walled in; mushroom 1 spreads in the same growth.
  for (const Cell& w : std::vector<Cell>{{5, 9, 3}, {4, 8, 3}, {6, 8, 3}, {5, 7, 3}}) gBoard.SetCell(w.x, w.y, w.code);
  gMushrooms.AddMushroom(5, 8);
  gMushrooms.AddMushroom(15, 8);
  gMushrooms.mushrooms[1].stamp = 3;
  // Set only after both adds, so that mushroom 0 keeps its earlier stamp, below the 3 of mushroom
  // 1.
  gMushrooms.clock = 10;
  GrowthDue();
  gMushrooms.GrowColony();
  EXPECT_EQ(gMushrooms.count, 3);
  EXPECT_EQ(gMushrooms.lastPicked, 1);
  // The failed try is pushed ahead just like a successful one, to 11 + 30 = 41. That takes
  // mushroom 0 out of the lead and lets the same call go on to mushroom 1.
  EXPECT_EQ(gMushrooms.mushrooms[0].stamp, 41);
  EXPECT_EQ(gMushrooms.mushrooms[1].stamp, 41);
  EXPECT_EQ(gBoard.GetCell(15, 9), CellMushroom);
}

// With 7 ticks against an interval of 2 a growth is long overdue, but with a count of 0 the call
// changes nothing.
TEST_F(ColonyDirect, AnEmptyColonyStandsStill) {
  gMushrooms.interval = 2;
  gMushrooms.sinceGrowth = 7;
  gMushrooms.clock = 9;
  for (int i = 0; i < 5; ++i) gMushrooms.GrowColony();
  EXPECT_EQ(gMushrooms.sinceGrowth, 7);
  EXPECT_EQ(gMushrooms.clock, 9);
  EXPECT_EQ(gMushrooms.interval, 2);
}

TEST_F(ColonyDirect, TheIntervalNeverFallsBelowTwo) {
  gMushrooms.AddMushroom(10, 10);
  gMushrooms.interval = 3;
  std::vector<int> gaps;  // ticks from one growth to the next
  int last = 0;
  // The bound on the ticks ends the loop even if growth stops coming.
  for (int tick = 1; gaps.size() < 5 && tick < 100; ++tick) {
    gMushrooms.GrowColony();
    if (gMushrooms.sinceGrowth == 0) {
      gaps.push_back(tick - last);
      last = tick;
    }
  }
  // An interval of 3 gives a first gap of 4 ticks. It then drops to 2 and stays there, so the
  // later gaps are 3.
  EXPECT_EQ(gaps, (std::vector<int>{4, 3, 3, 3, 3}));
  EXPECT_EQ(gMushrooms.interval, 2);
}

TEST_F(ColonyDirect, AddTakesTheLowestFreeSlotAndSlotZeroWhenFull) {
  gMushrooms.clock = 17;
  gMushrooms.AddMushroom(3, 4);
  gMushrooms.AddMushroom(5, 6);
  gMushrooms.AddMushroom(7, 8);
  EXPECT_EQ(gMushrooms.count, 3);
  EXPECT_EQ(gMushrooms.mushrooms[1].x, 5);
  EXPECT_EQ(gMushrooms.mushrooms[1].y, 6);
  EXPECT_EQ(gMushrooms.mushrooms[1].stamp, 17);
  EXPECT_EQ(gBoard.GetCell(5, 6), CellMushroom);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(gMushrooms.mushrooms[i].look, 0);
    EXPECT_LE(gMushrooms.mushrooms[i].look, 3);
  }
  // Frees the slot but leaves the board alone, so a caller must write the cell itself.
  gMushrooms.RemoveMushroomAt(5, 6);
  EXPECT_EQ(gMushrooms.count, 2);
  EXPECT_EQ(gBoard.GetCell(5, 6), CellMushroom) << "the caller overwrites the cell";
  gMushrooms.AddMushroom(9, 9);
  EXPECT_EQ(gMushrooms.mushrooms[1].x, 9) << "the freed slot is reused";
  EXPECT_FALSE(gMushrooms.mushrooms[3].inUse);

  SetUp();
  // AddMushroom never bursts the colony, so it can be filled far past 100 here.
  for (int i = 0; i < MushroomColony::kCapacity; ++i) gMushrooms.AddMushroom(1 + i % 24, 1 + (i / 24) % 24);
  ASSERT_EQ(gMushrooms.count, 500);
  gMushrooms.AddMushroom(20, 21);
  EXPECT_EQ(gMushrooms.count, 501);
  EXPECT_EQ(gMushrooms.mushrooms[0].x, 20);
  EXPECT_EQ(gMushrooms.mushrooms[0].y, 21);
  EXPECT_EQ(gMushrooms.mushrooms[1].x, 2);
}

TEST_F(ColonyDirect, RemoveFreesTheLowestIndexAndNeverCountsBelowZero) {
  gMushrooms.AddMushroom(7, 7);
  gMushrooms.AddMushroom(7, 7);
  gMushrooms.RemoveMushroomAt(7, 7);
  EXPECT_FALSE(gMushrooms.mushrooms[0].inUse);
  EXPECT_TRUE(gMushrooms.mushrooms[1].inUse);
  EXPECT_EQ(gMushrooms.count, 1);
  gMushrooms.RemoveMushroomAt(8, 8);
  EXPECT_EQ(gMushrooms.count, 1) << "no mushroom there";
  // Forces the count out of step with the slots: mushroom 1 is still in use, and removing it must
  // free the slot without taking the count to -1.
  gMushrooms.count = 0;
  gMushrooms.RemoveMushroomAt(7, 7);
  EXPECT_FALSE(gMushrooms.mushrooms[1].inUse);
  EXPECT_EQ(gMushrooms.count, 0);
}

// The interval survives too, so the return to 30 on a level restart is not the work of ClearAll.
TEST_F(ColonyDirect, ClearAllEmptiesTheColonyButNotItsClocks) {
  gMushrooms.AddMushroom(7, 7);
  gMushrooms.interval = 12;
  gMushrooms.sinceGrowth = 5;
  gMushrooms.clock = 80;
  gMushrooms.ClearAll();
  EXPECT_EQ(gMushrooms.count, 0);
  EXPECT_FALSE(gMushrooms.mushrooms[0].inUse);
  EXPECT_EQ(gMushrooms.interval, 12);
  EXPECT_EQ(gMushrooms.sinceGrowth, 5);
  EXPECT_EQ(gMushrooms.clock, 80);
}

TEST_F(ColonyDirect, BurstLightsAFullExplosionOnEveryMushroom) {
  gMushrooms.AddMushroom(4, 4);
  gMushrooms.AddMushroom(6, 4);
  gMushrooms.AddMushroom(8, 4);
  // Leaves a hole in slot 1, which must get no explosion at (6, 4).
  gMushrooms.RemoveMushroomAt(6, 4);
  gMushrooms.BurstColony();
  EXPECT_EQ(gMushrooms.count, 0);
  EXPECT_EQ(gMushrooms.LiveCount(), 0);
  int lit = 0;
  for (const Explosion& e : gExplosions.explosions) {
    if (!e.inUse) continue;
    ++lit;
    // The phase is still 0 because nothing has updated the explosions since the burst; in a played
    // tick that update follows and the dump shows 1.
    EXPECT_EQ(e.phase, 0);
    EXPECT_EQ(e.cellY, 4);
    EXPECT_TRUE(e.cellX == 4 || e.cellX == 8) << e.cellX;
  }
  EXPECT_EQ(lit, 2);
  EXPECT_EQ(gBoard.GetCell(4, 4), CellExplosion);
}
