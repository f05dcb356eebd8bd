// Resting stones: when they fall, when they roll and which way, the order in
// which the board is scanned, and what a stone does to what it lands on.
#include "support/test_support.h"

namespace {

enum Outcome { Rests, Falls, RollsRight, RollsLeft };

const char* Name(Outcome o) {
  switch (o) {
    case Rests: return "rests";
    case Falls: return "falls";
    case RollsRight: return "rolls right";
    case RollsLeft: return "rolls left";
  }
  return "?";
}

// What the last scan did with the stone in (x, y): its flight started there, if any.
Outcome StoneOutcome(int x, int y) {
  for (const FallingStone& s : gStones.stones) {
    if (!s.inUse || s.cellX != x || s.cellY != y) continue;
    if (s.direction == DirDown) return Falls;
    if (s.direction == DirRight) return RollsRight;
    if (s.direction == DirLeft) return RollsLeft;
  }
  return Rests;
}

int StonesInFlight() {
  int n = 0;
  for (const FallingStone& s : gStones.stones) n += s.inUse;
  return n;
}

}  // namespace

// The code under a stone decides: empty lets it fall; tank, brick wall, earth
// and explosion hold it; anything else makes it roll when a side is free.
TEST(StoneScan, CodeBelowDecides) {
  struct Case {
    CellCode below;
    Outcome expected;
  } cases[] = {
      {CellEmpty, Falls},
      {CellTank, Rests},
      {CellBrickWall, Rests},
      {CellEarth, Rests},
      {CellExplosion, Rests},
      {CellYellowMutant, RollsRight},
      {CellPurpleMutant, RollsRight},
      {CellHardWall, RollsRight},
      {CellStoneAny, RollsRight},
      {CellBomb, RollsRight},
      {CellBombBox, RollsRight},
      {CellFuelBarrel, RollsRight},
      {CellMushroom, RollsRight},
      {CellExtraTank, RollsRight},
      {CellUnused, RollsRight},
      {CellStone0, RollsRight},
      {CellStone1, RollsRight},
      {CellStone2, RollsRight},
      {CellStone3, RollsRight},
  };
  for (const Case& c : cases) {
    FreshGame();
    Put({{10, 10, CellStone1},
         {10, 11, c.below},
         {9, 10, CellEmpty},
         {9, 11, CellEmpty},
         {11, 10, CellEmpty},
         {11, 11, CellEmpty}});
    gBoard.ScanStones();
    const Outcome got = StoneOutcome(10, 10);
    EXPECT_EQ(got, c.expected) << "on code " << int(c.below) << ": " << Name(got) << ", not " << Name(c.expected);
    // The start cell keeps its stone until the deferred writes land.
    EXPECT_EQ(gBoard.GetCell(10, 10), CellStone1) << "on code " << int(c.below);
    gBoard.ApplyCellWrites();
    EXPECT_EQ(gBoard.GetCell(10, 10), c.expected == Rests ? CellStone1 : CellEmpty) << "on code " << int(c.below);
    if (c.expected == Rests) continue;
    ASSERT_EQ(StonesInFlight(), 1) << "on code " << int(c.below);
    const FallingStone& s = gStones.stones[0];
    EXPECT_EQ(s.look, 1);
    EXPECT_TRUE(s.moving);
    EXPECT_EQ(s.offsetX, 0);
    EXPECT_EQ(s.offsetY, 0);
  }
}

// Over an empty cell a stone falls without asking whether something else is
// entering that cell.
TEST(StoneScan, FallsEvenWhenSomethingEntersTheCellBelow) {
  for (bool stone : {true, false}) {
    FreshGame();
    Put({{10, 10, CellStone0}, {10, 11, CellEmpty}, {11, 11, CellEmpty}});
    if (stone)
      gStones.StartStone(11, 11, DirLeft, 0);
    else
      gBombs.StartBomb(11, 11, DirLeft);
    gBoard.ScanStones();
    EXPECT_EQ(StoneOutcome(10, 10), Falls) << (stone ? "stone" : "bomb") << " rolling into (10, 11)";
  }
}

// Which way a stone on hard wall rolls, given its neighbourhood and what is
// already in flight. Both sides start out free: (x±1, y) and (x±1, y+1) empty.
TEST(StoneScan, RollChoices) {
  struct Flight {
    bool stone;
    int x, y, dir;
  };
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    std::vector<Flight> flights;
    Outcome expected;
  } cases[] = {
      {"both sides free", {}, {}, RollsRight},
      {"right cell earth", {{11, 10, CellEarth}}, {}, RollsLeft},
      {"cell below the right one earth", {{11, 11, CellEarth}}, {}, RollsLeft},
      {"stone 15 above the right cell", {{11, 9, CellStone0}}, {}, RollsLeft},
      {"stone 16 above the right cell", {{11, 9, CellStone1}}, {}, RollsLeft},
      {"stone 17 above the right cell", {{11, 9, CellStone2}}, {}, RollsLeft},
      {"stone 18 above the right cell", {{11, 9, CellStone3}}, {}, RollsLeft},
      {"bomb above the right cell", {{11, 9, CellBomb}}, {}, RollsLeft},
      {"box above the right cell", {{11, 9, CellBombBox}}, {}, RollsRight},
      {"empty above the right cell", {{11, 9, CellEmpty}}, {}, RollsRight},
      {"falling bomb's 7 above the right cell", {{11, 9, CellStoneAny}}, {}, RollsRight},
      {"both sides blocked", {{11, 10, CellEarth}, {9, 10, CellEarth}}, {}, Rests},
      {"right blocked, stone above the left cell", {{11, 10, CellEarth}, {9, 9, CellStone2}}, {}, Rests},
      {"right blocked, bomb above the left cell", {{11, 10, CellEarth}, {9, 9, CellBomb}}, {}, Rests},
      {"right blocked, left's lower cell earth", {{11, 10, CellEarth}, {9, 11, CellEarth}}, {}, Rests},
      // A stone about to enter the right cell holds it back; the left is not tried.
      {"stone rolling into the right cell", {{12, 10, CellEmpty}}, {{true, 12, 10, DirLeft}}, Rests},
      {"stone falling into the right cell", {{11, 9, CellEmpty}}, {{true, 11, 9, DirDown}}, Rests},
      // Only stones in flight hold a stone back, bombs do not.
      {"bomb rolling into the right cell", {{12, 10, CellEmpty}}, {{false, 12, 10, DirLeft}}, RollsRight},
      {"right blocked, stone rolling into the left cell",
       {{11, 10, CellEarth}, {8, 10, CellEmpty}},
       {{true, 8, 10, DirRight}},
       Rests},
      {"right blocked, bomb rolling into the left cell",
       {{11, 10, CellEarth}, {8, 10, CellEmpty}},
       {{false, 8, 10, DirRight}},
       RollsLeft},
      // A stone in flight elsewhere changes nothing.
      {"stone falling past", {{14, 9, CellEmpty}}, {{true, 14, 9, DirDown}}, RollsRight},
  };
  for (const Case& c : cases) {
    FreshGame();
    Put({{10, 10, CellStone3},
         {10, 11, CellHardWall},
         {9, 10, CellEmpty},
         {9, 11, CellEmpty},
         {11, 10, CellEmpty},
         {11, 11, CellEmpty}});
    for (const Cell& cell : c.cells) gBoard.SetCell(cell.x, cell.y, static_cast<CellCode>(cell.code));
    for (const Flight& f : c.flights) {
      if (f.stone)
        gStones.StartStone(f.x, f.y, f.dir, 0);
      else
        gBombs.StartBomb(f.x, f.y, f.dir);
    }
    gBoard.ScanStones();
    const Outcome got = StoneOutcome(10, 10);
    EXPECT_EQ(got, c.expected) << c.what << ": " << Name(got) << ", not " << Name(c.expected);
  }
}

// A stone that rolls or falls arrives in the next cell with its look; one that
// moved sideways only takes the cell, whatever lies under it.
TEST(StoneLanding, SidewaysArrivalOnlyTakesItsCell) {
  const CellCode unders[] = {CellTank,    CellYellowMutant, CellPurpleMutant, CellBomb,
                             CellBombBox, CellEarth,        CellHardWall,     CellEmpty};
  for (int dir : {DirLeft, DirRight}) {
    for (CellCode u : unders) {
      FreshGame();
      const int nx = 10 + kDx[dir];
      Put({{10, 5, CellEmpty}, {nx, 5, CellEmpty}, {nx, 6, u}});
      gGame.lives = 5;
      gStones.StartStone(10, 5, dir, 2);
      gStones.LandStones();
      EXPECT_EQ(gBoard.GetCell(nx, 5), CellStone2) << "dir " << dir << " over " << int(u);
      EXPECT_EQ(gBoard.GetCell(nx, 6), u) << "dir " << dir << " over " << int(u);
      EXPECT_EQ(LiveExplosions(), 0) << "dir " << dir << " over " << int(u);
      EXPECT_EQ(TakeSounds(), std::string()) << "dir " << dir << " over " << int(u);
      EXPECT_EQ(StonesInFlight(), 0);
    }
  }
}

// A stone that fell acts on the code under its new cell.
TEST(StoneLanding, FallActsOnWhatLiesUnder) {
  struct Case {
    CellCode under;
    std::string sounds;
    bool explosionUnder;
  } cases[] = {
      {.under = CellTank,
       .sounds = Sound(SoundStoneOnTank, 10, 6) + Sound(SoundStopLoops, 0, 0),
       .explosionUnder = true},
      {.under = CellYellowMutant, .sounds = "", .explosionUnder = true},
      {.under = CellPurpleMutant, .sounds = "", .explosionUnder = true},
      {.under = CellHardWall, .sounds = Sound(SoundStoneOnHard, 10, 6), .explosionUnder = false},
      {.under = CellBrickWall, .sounds = Sound(SoundStoneOnHard, 10, 6), .explosionUnder = false},
      {.under = CellStone0, .sounds = Sound(SoundStoneOnHard, 10, 6), .explosionUnder = false},
      {.under = CellStone1, .sounds = Sound(SoundStoneOnHard, 10, 6), .explosionUnder = false},
      {.under = CellStone2, .sounds = Sound(SoundStoneOnHard, 10, 6), .explosionUnder = false},
      {.under = CellStone3, .sounds = Sound(SoundStoneOnHard, 10, 6), .explosionUnder = false},
      {.under = CellEarth, .sounds = Sound(SoundStoneOnSoft, 10, 6), .explosionUnder = false},
      {.under = CellMushroom, .sounds = Sound(SoundStoneOnSoft, 10, 6), .explosionUnder = false},
      {.under = CellBomb, .sounds = Sound(SoundStoneOnHard, 10, 6), .explosionUnder = true},
      {.under = CellBombBox, .sounds = Sound(SoundStoneOnHard, 10, 6), .explosionUnder = true},
      {.under = CellFuelBarrel, .sounds = Sound(SoundStoneOnHard, 10, 6), .explosionUnder = true},
      {.under = CellExtraTank, .sounds = Sound(SoundStoneOnHard, 10, 6), .explosionUnder = true},
      {.under = CellEmpty, .sounds = "", .explosionUnder = false},
      {.under = CellStoneAny, .sounds = "", .explosionUnder = false},
      {.under = CellExplosion, .sounds = "", .explosionUnder = false},
      {.under = CellUnused, .sounds = "", .explosionUnder = false},
  };
  for (const Case& c : cases) {
    FreshGame();
    Put({{10, 5, CellEmpty}, {10, 6, CellEmpty}, {10, 7, c.under}, {20, 20, CellPurpleMutant}});
    gPurpleMutants.Spawn(20, 20);  // keeps the level going after a kill
    if (c.under == CellYellowMutant) gYellowMutants.Spawn(10, 7);
    if (c.under == CellPurpleMutant) gPurpleMutants.Spawn(10, 7);
    if (c.under == CellTank) {
      gTank.Place(10, 7);
      gTank.alive = true;
    }
    const int yellowBefore = gYellowMutants.count, purpleBefore = gPurpleMutants.count;
    TakeSounds();
    gStones.StartStone(10, 5, DirDown, 2);
    gStones.LandStones();

    const std::string what = "under code " + std::to_string(c.under);
    EXPECT_EQ(gBoard.GetCell(10, 6), CellStone2) << what;
    EXPECT_EQ(StonesInFlight(), 0) << what;
    EXPECT_EQ(TakeSounds(), c.sounds) << what;
    const Explosion* e = LiveExplosionAt(10, 7);
    EXPECT_EQ(e != nullptr, c.explosionUnder) << what;
    if (e) {
      EXPECT_EQ(e->phase, PhaseLit) << what;
      EXPECT_TRUE(e->fresh) << what;
      EXPECT_EQ(gBoard.GetCell(10, 7), CellExplosion) << what;
    } else if (c.under != CellExplosion) {
      EXPECT_EQ(gBoard.GetCell(10, 7), c.under) << what;
    }
    EXPECT_EQ(LiveExplosions(), c.explosionUnder ? 1 : 0) << what;
    EXPECT_EQ(gYellowMutants.count, yellowBefore - (c.under == CellYellowMutant)) << what;
    EXPECT_EQ(gPurpleMutants.count, purpleBefore - (c.under == CellPurpleMutant)) << what;
    if (c.under == CellTank) {
      EXPECT_FALSE(gTank.alive);
      EXPECT_EQ(gGame.lives, 4);
    }
    EXPECT_FALSE(gGame.levelWon) << what;
  }
}

// (12, 5) is scanned before (10, 5): it rolls left into (11, 5), and the stone
// at (10, 5) then finds a stone heading there, stays and leaves its free left
// side alone. At the next tick it rolls left.
TEST(StoneScan, RightToLeftScanDecidesWhoRollsIntoTheGap) {
  const std::string board = Level({{10, 5, CellStone0},
                                   {12, 5, CellStone1},
                                   {10, 6, CellStone2},
                                   {12, 6, CellStone3},
                                   {11, 5, CellEmpty},
                                   {11, 6, CellEmpty},
                                   {9, 5, CellEmpty},
                                   {9, 6, CellEmpty}});
  const SimResult r = RunSim(board + kPlay + "show pools\n" + kMark + "step\n" + ShowCell(9, 5) + ShowCell(10, 5) +
                             ShowCell(11, 5) + ShowCell(12, 5) + kMark + "tick\nshow pools\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> s = Sections(r.out);
  ASSERT_EQ(s.size(), 3u);
  const std::vector<Rec> first = Records(s[0], "stone");
  ASSERT_EQ(first.size(), 1u) << s[0];
  EXPECT_EQ(first[0]["x"], 12);
  EXPECT_EQ(first[0]["y"], 5);
  EXPECT_EQ(first[0]["dir"], DirLeft);
  EXPECT_EQ(first[0]["look"], 1);

  EXPECT_EQ(CellIn(s[1], 9, 5), CellEmpty);
  EXPECT_EQ(CellIn(s[1], 10, 5), CellStone0);
  EXPECT_EQ(CellIn(s[1], 11, 5), CellStone1);
  EXPECT_EQ(CellIn(s[1], 12, 5), CellEmpty);

  // Next tick: the arrival falls into (11, 6); the stone at (10, 5) now has a
  // stone on its right and rolls left.
  const std::vector<Rec> second = Records(s[2], "stone");
  ASSERT_EQ(second.size(), 2u) << s[2];
  EXPECT_EQ(second[0]["x"], 11);
  EXPECT_EQ(second[0]["dir"], DirDown);
  EXPECT_EQ(second[1]["x"], 10);
  EXPECT_EQ(second[1]["dir"], DirLeft);
}

// A column of three stones over an empty cell: only the lowest falls at once.
// The middle one still sees a stone under it in that tick, so it rolls aside
// if it can and otherwise follows a tick later; the top one waits its turn.
TEST(StoneScan, ColumnOfThree) {
  const std::vector<Cell> column = {{10, 5, CellStone0}, {10, 6, CellStone1}, {10, 7, CellStone2}, {10, 8, CellEmpty}};
  std::string script = kPlay + std::string("show pools\n");
  for (int i = 0; i < 3; ++i)
    script += std::string(kMark) + "step\n" + ShowCell(10, 5) + ShowCell(10, 6) + ShowCell(10, 7) + ShowCell(10, 8) +
              ShowCell(11, 6) + "tick\nshow pools\n";

  {  // Sides of earth: the stones go down one by one.
    const SimResult r = RunSim(Level(column) + script);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> s = Sections(r.out);
    ASSERT_EQ(s.size(), 4u);
    std::vector<Rec> t = Records(s[0], "stone");
    ASSERT_EQ(t.size(), 1u) << s[0];
    EXPECT_EQ(t[0]["y"], 7);
    EXPECT_EQ(t[0]["dir"], DirDown);
    EXPECT_EQ(CellIn(s[1], 10, 8), CellStone2);
    EXPECT_EQ(CellIn(s[1], 10, 7), CellEmpty);
    EXPECT_EQ(CellIn(s[1], 10, 6), CellStone1);
    t = Records(s[1], "stone");  // tick 2: the middle stone follows
    ASSERT_EQ(t.size(), 1u) << s[1];
    EXPECT_EQ(t[0]["y"], 6);
    EXPECT_EQ(t[0]["dir"], DirDown);
    EXPECT_EQ(CellIn(s[2], 10, 7), CellStone1);
    EXPECT_EQ(CellIn(s[2], 10, 5), CellStone0);
    t = Records(s[2], "stone");  // tick 3: the top one
    ASSERT_EQ(t.size(), 1u) << s[2];
    EXPECT_EQ(t[0]["y"], 5);
    EXPECT_EQ(t[0]["dir"], DirDown);
    EXPECT_EQ(CellIn(s[3], 10, 6), CellStone0);
  }
  {  // Room on the middle stone's right: it rolls off in the same tick.
    std::vector<Cell> cells = column;
    cells.insert(cells.end(), {{11, 6, CellEmpty}, {11, 7, CellEmpty}});
    const SimResult r = RunSim(Level(cells) + script);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> s = Sections(r.out);
    ASSERT_EQ(s.size(), 4u);
    const std::vector<Rec> t = Records(s[0], "stone");
    ASSERT_EQ(t.size(), 2u) << s[0];
    EXPECT_EQ(t[0]["y"], 7);  // scanned first: the bottom row
    EXPECT_EQ(t[0]["dir"], DirDown);
    EXPECT_EQ(t[1]["y"], 6);
    EXPECT_EQ(t[1]["dir"], DirRight);
    EXPECT_EQ(CellIn(s[1], 10, 5), CellStone0);  // the top one waited
    EXPECT_EQ(CellIn(s[1], 10, 6), CellEmpty);
    EXPECT_EQ(CellIn(s[1], 11, 6), CellStone1);
    EXPECT_EQ(CellIn(s[1], 10, 8), CellStone2);
  }
}

// A falling stone is silent until the step in which it lands on something.
TEST(StoneLanding, SilentUntilItLands) {
  const std::string board = Level({{10, 5, CellStone0}, {10, 6, CellEmpty}, {10, 7, CellEmpty}, {10, 8, CellEmpty}});
  std::string script = kPlay + std::string("show sounds\n");
  for (int i = 0; i < 4; ++i) script += std::string(kMark) + "step\nshow sounds\n" + ShowCell(10, 6 + i) + "tick\n";
  const SimResult r = RunSim(board + script);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> s = Sections(r.out);
  ASSERT_EQ(s.size(), 5u);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(CellIn(s[i], 10, 5 + i), CellStone0) << "step " << i;
  EXPECT_EQ(HazardSounds(s[0] + s[1] + s[2]), std::string());
  EXPECT_EQ(HazardSounds(s[3]), Sound(SoundStoneOnSoft, 10, 8));  // on earth at (10, 9)
  EXPECT_EQ(CellIn(s[4], 10, 9), CellEarth);                      // and there it stays
  EXPECT_EQ(HazardSounds(s[4]), std::string());
}

// A stone resting on the tank stays put tick after tick; one that falls onto
// the tank sounds event 10 above it and destroys it, and the tank's own full
// explosion blasts the stone two decision ticks later.
TEST(StoneOnTank, RestsOnItButCrushesItWhenFalling) {
  {
    const SimResult r = RunSim(Level({{10, 7, CellTank}, {10, 6, CellStone0}}) + kPlay +
                               "tick 5\nshow pools\nshow tank\n" + ShowCell(10, 6));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CellIn(r.out, 10, 6), CellStone0);
    EXPECT_TRUE(Records(r.out, "stone").empty()) << r.out;
    EXPECT_EQ(Field(r.out, "tank", "alive"), 1);
  }
  const SimResult r =
      RunSim(Level({{10, 7, CellTank}, {10, 6, CellEmpty}, {10, 5, CellStone0}}) + kPlay + kMark +
             "step\nshow sounds\nshow tank\nshow game\nshow pools\n" + ShowCell(10, 6) + kMark + "tick\nshow pools\n" +
             ShowCell(10, 6) + kMark + "tick\nshow sounds\nshow pools\n" + ShowCell(10, 6));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> s = Sections(r.out);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(HazardSounds(s[1]), Sound(SoundStoneOnTank, 10, 6));
  EXPECT_EQ(Field(s[1], "tank", "alive"), 0);
  EXPECT_EQ(Field(s[1], "game", "lives"), 4);
  EXPECT_EQ(Field(s[1], "game", "banner"), BannerDroidTerminated);
  EXPECT_EQ(CellIn(s[1], 10, 6), CellStone0);
  EXPECT_EQ(RecordAt(s[1], "explosion", 10, 7)["phase"], PhaseLit);
  // Tick 2: the explosion lights; the stone rests on the explosion cell.
  EXPECT_EQ(RecordAt(s[2], "explosion", 10, 7)["phase"], PhaseBlast);
  EXPECT_EQ(CellIn(s[2], 10, 6), CellStone0);
  EXPECT_TRUE(Records(s[2], "stone").empty());
  // Tick 3: the blast turns the stone's cell into a short explosion.
  EXPECT_EQ(Count(HazardSounds(s[3]), Sound(SoundBlast, 10, 7)), 1);
  EXPECT_EQ(CellIn(s[3], 10, 6), CellExplosion);
  EXPECT_EQ(RecordAt(s[3], "explosion", 10, 6)["phase"], PhaseBurning);
}

// A stone that falls onto a mutant: the mutant's cell explodes (phase 0) and
// the mutant leaves its pool; the stone takes the cell above.
TEST(StoneLanding, FallOntoMutantKillsIt) {
  for (CellCode mutant : {CellYellowMutant, CellPurpleMutant}) {
    const SimResult r = RunSim(Level({{10, 5, CellStone1}, {10, 6, CellEmpty}, {10, 7, mutant}}) + kPlay + kMark +
                               "step\nshow pools\nshow sounds\n" + ShowCell(10, 6) + ShowCell(10, 7));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string s = Sections(r.out)[1];
    const std::string what = mutant == CellYellowMutant ? "yellow" : "purple";
    EXPECT_EQ(Field(s, "yellow", "count"), 0) << what;
    EXPECT_EQ(Field(s, "purple", "count"), 1) << what;  // the spare one
    EXPECT_EQ(RecordAt(s, "explosion", 10, 7)["phase"], PhaseLit) << what;
    EXPECT_EQ(RecordAt(s, "explosion", 10, 7)["fresh"], 1) << what;
    EXPECT_EQ(CellIn(s, 10, 7), CellExplosion) << what;
    EXPECT_EQ(CellIn(s, 10, 6), CellStone1) << what;
    EXPECT_EQ(HazardSounds(s), std::string()) << what;
  }
}

// Falling one cell onto a bomb sets it off with the hard sound; a stone pushed
// sideways into the cell above a bomb does not.
TEST(StoneLanding, OnlyAFallSetsOffABomb) {
  {
    const SimResult r = RunSim(Level({{10, 4, CellStone0}, {10, 5, CellEmpty}, {10, 6, CellBomb}}) + kPlay + kMark +
                               "step\nshow pools\nshow sounds\n" + ShowCell(10, 6));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string s = Sections(r.out)[1];
    EXPECT_EQ(HazardSounds(s), Sound(SoundStoneOnHard, 10, 5));
    EXPECT_EQ(RecordAt(s, "explosion", 10, 6)["phase"], PhaseLit);
    EXPECT_EQ(CellIn(s, 10, 6), CellExplosion);
  }
  // The tank at (8, 5) pushes the stone at (9, 5), which stands on earth, right
  // into (10, 5), above the bomb at (10, 6).
  const SimResult r =
      RunSim(Level({{8, 5, CellTank}, {9, 5, CellStone2}, {10, 5, CellEmpty}, {10, 6, CellBomb}}) + kPlay +
             "tap RIGHT\ntick\nshow pools\n" + kMark + "step\nshow pools\nshow sounds\n" + ShowCell(10, 5) +
             ShowCell(10, 6) + kMark + "tick 3\nshow pools\nshow sounds\n" + ShowCell(10, 5) + ShowCell(10, 6));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> s = Sections(r.out);
  ASSERT_EQ(s.size(), 3u);
  const std::vector<Rec> pushed = Records(s[0], "stone");
  ASSERT_EQ(pushed.size(), 1u) << s[0];
  EXPECT_EQ(pushed[0]["x"], 9);
  EXPECT_EQ(pushed[0]["dir"], DirRight);
  EXPECT_EQ(CellIn(s[1], 10, 5), CellStone2);
  EXPECT_EQ(CellIn(s[1], 10, 6), CellBomb);
  EXPECT_TRUE(Records(s[1], "explosion").empty()) << s[1];
  EXPECT_EQ(HazardSounds(s[1]), std::string());
  // Later on it stays where it is (the tank on its left, earth on its right).
  EXPECT_EQ(CellIn(s[2], 10, 5), CellStone2);
  EXPECT_EQ(CellIn(s[2], 10, 6), CellBomb);
  EXPECT_TRUE(Records(s[2], "explosion").empty()) << s[2];
}

// With all 150 slots flying, the next stone takes slot 0: the stone that was
// there never lands, but its start cell is emptied all the same.
TEST(StonePool, FullPoolOverwritesSlotZero) {
  std::vector<Cell> cells;
  for (int y = 12; y <= 22; y += 2)
    for (int x = 1; x <= 24; ++x) cells.push_back({x, y, CellStone0}), cells.push_back({x, y + 1, CellEmpty});
  for (int x = 18; x <= 24; ++x) cells.push_back({x, 10, CellStone1}), cells.push_back({x, 11, CellEmpty});
  ASSERT_EQ(cells.size(), 2u * 151);
  const SimResult r = RunSim(Level(cells, false) + kPlay + "show pools\n" + kMark + "step\nshow board\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> s = Sections(r.out);
  ASSERT_EQ(s.size(), 2u);
  const std::vector<Rec> flying = Records(s[0], "stone");
  ASSERT_EQ(flying.size(), 150u);
  // Scanned last (top row, leftmost), started last: in slot 0.
  EXPECT_EQ(flying[0].index, 0);
  EXPECT_EQ(flying[0]["x"], 18);
  EXPECT_EQ(flying[0]["y"], 10);
  EXPECT_EQ(flying[1]["x"], 23);  // slot 1 still holds the second stone scanned
  EXPECT_EQ(flying[1]["y"], 22);

  std::vector<std::vector<int>> grid;
  for (const std::string& line : Lines(s[1])) {
    std::istringstream words(line);
    std::vector<int> row;
    for (int v; words >> v;) row.push_back(v);
    grid.push_back(row);
  }
  ASSERT_EQ(grid.size(), 26u);
  auto at = [&](int x, int y) { return grid[y][x]; };
  EXPECT_EQ(at(24, 22), CellEmpty);  // the dropped stone's start cell
  EXPECT_EQ(at(24, 23), CellEmpty);  // it never arrived
  EXPECT_EQ(at(23, 23), CellStone0);
  EXPECT_EQ(at(18, 11), CellStone1);
  int stones = 0;
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x) stones += IsStone(static_cast<CellCode>(at(x, y)));
  EXPECT_EQ(stones, 150);
}
