// Resting and falling bombs: when they fall or roll, what they do on landing,
// the yellow mutant under a bomb, the purple one that holds it up, and the 7
// a starting bomb leaves in its cell for the rest of the decision tick.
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

Outcome BombOutcome(int x, int y) {
  for (const FallingBomb& b : gBombs.bombs) {
    if (!b.inUse || b.cellX != x || b.cellY != y) continue;
    if (b.direction == DirDown) return Falls;
    if (b.direction == DirRight) return RollsRight;
    if (b.direction == DirLeft) return RollsLeft;
  }
  return Rests;
}

int BombsInFlight() {
  int n = 0;
  for (const FallingBomb& b : gBombs.bombs) n += b.inUse;
  return n;
}

}  // namespace

// The code under a bomb decides. A bomb that starts shows 7 in its cell at
// once and is emptied by the deferred writes; a yellow mutant under it dies in
// an explosion of its own cell, on which the bomb then rests.
TEST(BombScan, CodeBelowDecides) {
  struct Case {
    CellCode below;
    Outcome expected;
  } cases[] = {
      {CellEmpty, Falls},         {CellTank, Rests},           {CellPurpleMutant, Rests}, {CellBrickWall, Rests},
      {CellEarth, Rests},         {CellExplosion, Rests},      {CellYellowMutant, Rests}, {CellHardWall, RollsRight},
      {CellStoneAny, RollsRight}, {CellBomb, RollsRight},      {CellBombBox, RollsRight}, {CellFuelBarrel, RollsRight},
      {CellMushroom, RollsRight}, {CellExtraTank, RollsRight}, {CellUnused, RollsRight},  {CellStone0, RollsRight},
      {CellStone1, RollsRight},   {CellStone2, RollsRight},    {CellStone3, RollsRight},
  };
  for (const Case& c : cases) {
    FreshGame();
    Put({{10, 10, CellBomb},
         {10, 11, c.below},
         {9, 10, CellEmpty},
         {9, 11, CellEmpty},
         {11, 10, CellEmpty},
         {11, 11, CellEmpty},
         {20, 20, CellPurpleMutant}});
    gPurpleMutants.Spawn(20, 20);
    if (c.below == CellYellowMutant) gYellowMutants.Spawn(10, 11);
    if (c.below == CellPurpleMutant) gPurpleMutants.Spawn(10, 11);
    const int yellowBefore = gYellowMutants.count, purpleBefore = gPurpleMutants.count;
    gBoard.ScanBombs();
    const std::string what = "on code " + std::to_string(c.below);
    const Outcome got = BombOutcome(10, 10);
    EXPECT_EQ(got, c.expected) << what << ": " << Name(got) << ", not " << Name(c.expected);
    EXPECT_EQ(gBoard.GetCell(10, 10), c.expected == Rests ? CellBomb : CellStoneAny) << what;
    gBoard.ApplyCellWrites();
    EXPECT_EQ(gBoard.GetCell(10, 10), c.expected == Rests ? CellBomb : CellEmpty) << what;

    const bool killsYellow = c.below == CellYellowMutant;
    EXPECT_EQ(gYellowMutants.count, yellowBefore - killsYellow) << what;
    EXPECT_EQ(gPurpleMutants.count, purpleBefore) << what;  // a purple mutant is left alone
    const Explosion* e = LiveExplosionAt(10, 11);
    EXPECT_EQ(e != nullptr, killsYellow) << what;
    if (e) {
      EXPECT_EQ(e->phase, PhaseLit);
      EXPECT_EQ(gBoard.GetCell(10, 11), CellExplosion);
    }
    EXPECT_EQ(LiveExplosions(), killsYellow ? 1 : 0) << what;
    EXPECT_EQ(TakeSounds(), std::string()) << what;
  }
}

// Over an empty cell a bomb falls without asking whether something else is
// entering that cell.
TEST(BombScan, FallsEvenWhenSomethingEntersTheCellBelow) {
  for (bool stone : {true, false}) {
    FreshGame();
    Put({{10, 10, CellBomb}, {10, 11, CellEmpty}, {11, 11, CellEmpty}});
    if (stone)
      gStones.StartStone(11, 11, DirLeft, 0);
    else
      gBombs.StartBomb(11, 11, DirLeft);
    gBoard.ScanBombs();
    EXPECT_EQ(BombOutcome(10, 10), Falls) << (stone ? "stone" : "bomb") << " rolling into (10, 11)";
  }
}

// Which way a bomb on hard wall rolls. Unlike a stone it also waits for a
// bomb heading into the cell it would roll to.
TEST(BombScan, RollChoices) {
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
      {"stone above the right cell", {{11, 9, CellStone0}}, {}, RollsLeft},
      {"stone 18 above the right cell", {{11, 9, CellStone3}}, {}, RollsLeft},
      {"bomb above the right cell", {{11, 9, CellBomb}}, {}, RollsLeft},
      {"barrel above the right cell", {{11, 9, CellFuelBarrel}}, {}, RollsRight},
      {"both sides blocked", {{11, 10, CellEarth}, {9, 10, CellEarth}}, {}, Rests},
      {"right blocked, bomb above the left cell", {{11, 10, CellEarth}, {9, 9, CellBomb}}, {}, Rests},
      {"right blocked, stone above the left cell", {{11, 10, CellEarth}, {9, 9, CellStone1}}, {}, Rests},
      {"stone heading into the right cell", {{12, 10, CellEmpty}}, {{true, 12, 10, DirLeft}}, Rests},
      {"bomb heading into the right cell", {{12, 10, CellEmpty}}, {{false, 12, 10, DirLeft}}, Rests},
      {"bomb falling into the right cell", {{11, 9, CellEmpty}}, {{false, 11, 9, DirDown}}, Rests},
      {"right blocked, bomb heading into the left cell",
       {{11, 10, CellEarth}, {8, 10, CellEmpty}},
       {{false, 8, 10, DirRight}},
       Rests},
      {"right blocked, stone heading into the left cell",
       {{11, 10, CellEarth}, {8, 10, CellEmpty}},
       {{true, 8, 10, DirRight}},
       Rests},
      {"a bomb in flight elsewhere", {{14, 9, CellEmpty}}, {{false, 14, 9, DirDown}}, RollsRight},
  };
  for (const Case& c : cases) {
    FreshGame();
    Put({{10, 10, CellBomb},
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
    gBoard.ScanBombs();
    const Outcome got = BombOutcome(10, 10);
    EXPECT_EQ(got, c.expected) << c.what << ": " << Name(got) << ", not " << Name(c.expected);
    EXPECT_EQ(gBoard.GetCell(10, 10), got == Rests ? CellBomb : CellStoneAny) << c.what;
  }
}

// What a bomb does on arrival. Sideways it just rests; after a fall it rests
// on empty ground or an explosion, kills a mutant under it, and otherwise
// explodes in its own landing cell. Landing makes no sound.
TEST(BombLanding, ArrivalByWhatLiesUnder) {
  enum Effect { RestsThere, KillsBelow, ExplodesThere };
  struct Case {
    int dir;
    CellCode under;
    Effect effect;
  } cases[] = {
      {DirDown, CellYellowMutant, KillsBelow},  {DirDown, CellPurpleMutant, KillsBelow},
      {DirDown, CellEmpty, RestsThere},         {DirDown, CellExplosion, RestsThere},
      {DirDown, CellTank, ExplodesThere},       {DirDown, CellHardWall, ExplodesThere},
      {DirDown, CellBrickWall, ExplodesThere},  {DirDown, CellEarth, ExplodesThere},
      {DirDown, CellStoneAny, ExplodesThere},   {DirDown, CellBomb, ExplodesThere},
      {DirDown, CellBombBox, ExplodesThere},    {DirDown, CellFuelBarrel, ExplodesThere},
      {DirDown, CellMushroom, ExplodesThere},   {DirDown, CellExtraTank, ExplodesThere},
      {DirDown, CellStone0, ExplodesThere},     {DirDown, CellStone3, ExplodesThere},
      {DirRight, CellEmpty, RestsThere},        {DirRight, CellEarth, RestsThere},
      {DirRight, CellYellowMutant, RestsThere}, {DirRight, CellTank, RestsThere},
      {DirLeft, CellEmpty, RestsThere},         {DirLeft, CellBomb, RestsThere},
      {DirLeft, CellPurpleMutant, RestsThere},
  };
  for (const Case& c : cases) {
    FreshGame();
    const int nx = 10 + kDx[c.dir], ny = 5 + kDy[c.dir];
    Put({{10, 5, CellEmpty}, {nx, ny, CellEmpty}, {nx, ny + 1, c.under}, {20, 20, CellPurpleMutant}});
    gPurpleMutants.Spawn(20, 20);
    if (c.under == CellYellowMutant) gYellowMutants.Spawn(nx, ny + 1);
    if (c.under == CellPurpleMutant) gPurpleMutants.Spawn(nx, ny + 1);
    if (c.under == CellTank) {
      gTank.Place(nx, ny + 1);
      gTank.alive = true;
    }
    const int yellowBefore = gYellowMutants.count, purpleBefore = gPurpleMutants.count;
    TakeSounds();
    gBombs.StartBomb(10, 5, c.dir);
    gBombs.LandBombs();

    const std::string what = "dir " + std::to_string(c.dir) + " over code " + std::to_string(c.under);
    EXPECT_EQ(BombsInFlight(), 0) << what;
    EXPECT_EQ(TakeSounds(), std::string()) << what;
    switch (c.effect) {
      case RestsThere:
        EXPECT_EQ(gBoard.GetCell(nx, ny), CellBomb) << what;
        EXPECT_EQ(LiveExplosions(), 0) << what;
        break;
      case KillsBelow:
        EXPECT_EQ(gBoard.GetCell(nx, ny), CellEmpty) << what << ": the bomb is gone";
        ASSERT_NE(LiveExplosionAt(nx, ny + 1), nullptr) << what;
        EXPECT_EQ(LiveExplosionAt(nx, ny + 1)->phase, PhaseLit) << what;
        EXPECT_EQ(gBoard.GetCell(nx, ny + 1), CellExplosion) << what;
        EXPECT_EQ(LiveExplosions(), 1) << what;
        break;
      case ExplodesThere:
        ASSERT_NE(LiveExplosionAt(nx, ny), nullptr) << what;
        EXPECT_EQ(LiveExplosionAt(nx, ny)->phase, PhaseLit) << what;
        EXPECT_EQ(gBoard.GetCell(nx, ny), CellExplosion) << what;
        EXPECT_EQ(gBoard.GetCell(nx, ny + 1), c.under) << what;
        EXPECT_EQ(LiveExplosions(), 1) << what;
        break;
    }
    const bool kill = c.effect == KillsBelow;
    EXPECT_EQ(gYellowMutants.count, yellowBefore - (kill && c.under == CellYellowMutant)) << what;
    EXPECT_EQ(gPurpleMutants.count, purpleBefore - (kill && c.under == CellPurpleMutant)) << what;
    if (c.under == CellTank) {
      EXPECT_TRUE(gTank.alive) << what;
    }
  }
}

// A bomb put down by the tank over an empty cell falls at once, and explodes
// after a fall of one cell onto earth. The blast comes at the second decision
// tick after the landing: a tank that stayed beside it is destroyed then and
// not before; one that drove off in between survives.
TEST(BombHarness, PutDownByTheTankFallsAndExplodes) {
  const std::string board = Level({{10, 5, CellTank}, {11, 5, CellEmpty}, {11, 6, CellEmpty}});
  for (bool flee : {false, true}) {
    const SimResult r = RunSim(board + kPlay + "tap SPACE\ntick\nshow pools\nshow sounds\nshow tank\n" + kMark +
                               "step\nshow pools\n" + ShowCell(11, 5) + ShowCell(11, 6) + kMark +
                               (flee ? "tap LEFT\n" : "") + "tick\nshow tank\nshow pools\n" + kMark +
                               "tick\nshow tank\nshow sounds\n" + kMark + "tick 2\nshow tank\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> s = Sections(r.out);
    ASSERT_EQ(s.size(), 5u);
    const std::string what = flee ? "tank drove off" : "tank stayed";
    EXPECT_NE(s[0].find(Sound(SoundBombDown, 11, 5)), std::string::npos) << s[0];
    const std::vector<Rec> flying = Records(s[0], "bomb");
    ASSERT_EQ(flying.size(), 1u) << s[0];
    EXPECT_EQ(flying[0]["x"], 11);
    EXPECT_EQ(flying[0]["y"], 5);
    EXPECT_EQ(flying[0]["dir"], DirDown);
    EXPECT_EQ(Field(s[0], "tank", "bombs"), 9);

    EXPECT_TRUE(Records(s[1], "bomb").empty()) << s[1];
    EXPECT_EQ(CellIn(s[1], 11, 5), CellEmpty);
    EXPECT_EQ(CellIn(s[1], 11, 6), CellExplosion);
    EXPECT_EQ(RecordAt(s[1], "explosion", 11, 6)["phase"], PhaseLit);

    EXPECT_EQ(Field(s[2], "tank", "alive"), 1) << what;  // one tick after the landing: lit
    EXPECT_EQ(RecordAt(s[2], "explosion", 11, 6)["phase"], PhaseBlast);
    EXPECT_EQ(Count(HazardSounds(s[3]), Sound(SoundBlast, 11, 6)), 1) << what;  // the second tick: the blast
    EXPECT_EQ(Field(s[3], "tank", "alive"), flee ? 1 : 0) << what;
    EXPECT_EQ(Field(s[4], "tank", "alive"), flee ? 1 : 0) << what;
    if (flee) {
      EXPECT_EQ(Field(s[3], "tank", "x"), 9);
    }
  }
}

// A bomb falling through empty cells rests at each arrival and starts again
// at the next tick; it explodes only where the cell under it is solid.
TEST(BombHarness, FallsCellByCellAndExplodesOnSolidGround) {
  const std::string board = Level({{10, 5, CellBomb}, {10, 6, CellEmpty}, {10, 7, CellEmpty}, {10, 8, CellEmpty}});
  // Sections: tick 1, step 1, tick 2, step 2, tick 3, step 3.
  std::string script = kPlay + std::string("show pools\n");
  for (int i = 0; i < 3; ++i) {
    script += std::string(kMark) + "step\nshow pools\n" + ShowCell(10, 5 + i) + ShowCell(10, 6 + i);
    if (i < 2) script += std::string(kMark) + "tick\nshow pools\n";
  }
  const SimResult r = RunSim(board + script);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> s = Sections(r.out);
  ASSERT_EQ(s.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    const std::string& tick = s[2 * i];
    const std::string& step = s[2 * i + 1];
    const std::vector<Rec> started = Records(tick, "bomb");
    ASSERT_EQ(started.size(), 1u) << "tick " << i + 1 << "\n" << tick;
    EXPECT_EQ(started[0]["y"], 5 + i) << "tick " << i + 1;
    EXPECT_EQ(started[0]["dir"], DirDown) << "tick " << i + 1;
    EXPECT_TRUE(Records(step, "bomb").empty()) << "step " << i + 1 << "\n" << step;
    EXPECT_EQ(CellIn(step, 10, 5 + i), CellEmpty) << "step " << i + 1;
    if (i < 2) {  // over an empty cell: a resting bomb again
      EXPECT_EQ(CellIn(step, 10, 6 + i), CellBomb) << "step " << i + 1;
      EXPECT_TRUE(Records(step, "explosion").empty()) << "step " << i + 1 << "\n" << step;
    } else {  // over earth: an explosion in the landing cell
      EXPECT_EQ(CellIn(step, 10, 8), CellExplosion);
      EXPECT_EQ(RecordAt(step, "explosion", 10, 8)["phase"], PhaseLit) << step;
      EXPECT_EQ(Records(step, "explosion").size(), 1u) << step;
    }
  }
}

// A bomb landing on the tank explodes in its own cell above the tank and
// blasts at the second tick after the landing; driving away in time saves the tank.
TEST(BombHarness, LandsOnTheTank) {
  const std::string board = Level({{10, 7, CellTank}, {10, 6, CellEmpty}, {10, 5, CellBomb}});
  for (bool flee : {false, true}) {
    const SimResult r =
        RunSim(board + kPlay + kMark + "step\nshow pools\nshow tank\n" + ShowCell(10, 6) + kMark +
               (flee ? "tap DOWN\n" : "") + "tick\nshow tank\n" + kMark + "tick\nshow tank\nshow sounds\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> s = Sections(r.out);
    ASSERT_EQ(s.size(), 4u);
    const std::string what = flee ? "tank drove off" : "tank stayed";
    EXPECT_EQ(CellIn(s[1], 10, 6), CellExplosion) << what;
    EXPECT_EQ(RecordAt(s[1], "explosion", 10, 6)["phase"], PhaseLit) << what;
    EXPECT_TRUE(RecordAt(s[1], "explosion", 10, 7).index < 0) << what;
    EXPECT_EQ(Field(s[1], "tank", "alive"), 1) << what;
    EXPECT_EQ(Field(s[2], "tank", "alive"), 1) << what;
    EXPECT_EQ(Count(HazardSounds(s[3]), Sound(SoundBlast, 10, 6)), 1) << what;
    EXPECT_EQ(Field(s[3], "tank", "alive"), flee ? 1 : 0) << what;
  }
}

// A bomb that falls onto a mutant kills it at once; the explosion is in the
// mutant's cell and the bomb is gone.
TEST(BombHarness, LandsOnAMutant) {
  for (CellCode mutant : {CellYellowMutant, CellPurpleMutant}) {
    const SimResult r = RunSim(Level({{10, 5, CellBomb}, {10, 6, CellEmpty}, {10, 7, mutant}}) + kPlay + kMark +
                               "step\nshow pools\n" + ShowCell(10, 6) + ShowCell(10, 7));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string s = Sections(r.out)[1];
    const std::string what = mutant == CellYellowMutant ? "yellow" : "purple";
    EXPECT_EQ(Field(s, "yellow", "count"), 0) << what;
    EXPECT_EQ(Field(s, "purple", "count"), 1) << what;
    EXPECT_EQ(CellIn(s, 10, 6), CellEmpty) << what;
    EXPECT_EQ(CellIn(s, 10, 7), CellExplosion) << what;
    EXPECT_EQ(RecordAt(s, "explosion", 10, 7)["phase"], PhaseLit) << what;
    EXPECT_EQ(Records(s, "explosion").size(), 1u) << what;
    EXPECT_TRUE(Records(s, "bomb").empty()) << what;
  }
}

// A bomb resting on a yellow mutant: at the next decision tick the mutant dies
// and its cell explodes; that explosion blasts at the following tick and sets
// the bomb off, which blasts one tick later still.
TEST(BombHarness, YellowMutantUnderABomb) {
  const SimResult r =
      RunSim(Level({{10, 5, CellBomb}, {10, 6, CellYellowMutant}}) + kPlay + "show pools\nshow sounds\n" +
             ShowCell(10, 5) + kMark + "tick\nshow pools\nshow sounds\n" + kMark + "tick\nshow pools\nshow sounds\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> s = Sections(r.out);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(Field(s[0], "yellow", "count"), 0);
  EXPECT_EQ(RecordAt(s[0], "explosion", 10, 6)["phase"], PhaseBlast);
  EXPECT_EQ(CellIn(s[0], 10, 5), CellBomb);
  EXPECT_TRUE(Records(s[0], "bomb").empty()) << s[0];
  EXPECT_EQ(HazardSounds(s[0]), std::string());

  EXPECT_EQ(Count(HazardSounds(s[1]), Sound(SoundBlast, 10, 6)), 1);
  EXPECT_EQ(RecordAt(s[1], "explosion", 10, 5)["phase"], PhaseBlast);
  EXPECT_EQ(Count(HazardSounds(s[2]), Sound(SoundBlast, 10, 5)), 1);
}

// The same when the mutant walks in under the bomb. The bomb rests on a short
// explosion at (10, 6) left by a blast from (9, 7); the yellow mutant runs left
// along row 6 and reaches (11, 6) just as that explosion empties the cell, so
// it moves in under the bomb and arrives at the end of step 4.
TEST(BombHarness, YellowMutantWalksInUnderABomb) {
  std::vector<Cell> cells = {{10, 5, CellBomb},  {9, 7, CellExplosion}, {14, 6, CellYellowMutant},
                             {13, 6, CellEmpty}, {12, 6, CellEmpty},    {11, 6, CellEmpty}};
  std::string script = kPlay;
  for (int t = 2; t <= 4; ++t) script += "tick\n";
  script += std::string(kMark) + "step\nshow pools\n" + ShowCell(10, 5) + ShowCell(10, 6) + kMark +
            "tick\nshow pools\nshow sounds\n" + ShowCell(10, 5) + kMark + "tick\nshow pools\nshow sounds\n" + kMark +
            "tick\nshow sounds\n";
  const SimResult r = RunSim(Level(cells) + script);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> s = Sections(r.out);
  ASSERT_EQ(s.size(), 5u);
  // End of step 4: the mutant stands under the resting bomb.
  EXPECT_EQ(CellIn(s[1], 10, 6), CellYellowMutant) << s[1];
  EXPECT_EQ(CellIn(s[1], 10, 5), CellBomb);
  EXPECT_EQ(RecordAt(s[1], "yellow", 10, 6).index, 0) << s[1];
  // Tick 5: the bomb kills it; its cell explodes, the bomb stays.
  EXPECT_EQ(Field(s[2], "yellow", "count"), 0);
  EXPECT_EQ(RecordAt(s[2], "explosion", 10, 6)["phase"], PhaseBlast);
  EXPECT_EQ(CellIn(s[2], 10, 5), CellBomb);
  // Tick 6: that explosion blasts and sets the bomb off; tick 7: the bomb blasts.
  EXPECT_EQ(Count(HazardSounds(s[3]), Sound(SoundBlast, 10, 6)), 1);
  EXPECT_EQ(RecordAt(s[3], "explosion", 10, 5)["phase"], PhaseBlast);
  EXPECT_EQ(Count(HazardSounds(s[4]), Sound(SoundBlast, 10, 5)), 1);
}

// A purple mutant under a bomb holds it up; once it has walked away the bomb
// falls at the next tick.
TEST(BombHarness, PurpleMutantHoldsABombUp) {
  // Facing left at earth it turns to face down (earth), then right (empty),
  // and walks off at tick 3.
  const std::string board =
      Level({{10, 5, CellBomb}, {10, 6, CellPurpleMutant}, {11, 6, CellEmpty}, {11, 7, CellEarth}});
  std::string script = kPlay + std::string("show pools\n") + ShowCell(10, 5);
  for (int t = 2; t <= 4; ++t) script += std::string(kMark) + "tick\nshow pools\n" + ShowCell(10, 5);
  const SimResult r = RunSim(board + script);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> s = Sections(r.out);
  ASSERT_EQ(s.size(), 4u);
  for (int t = 1; t <= 3; ++t) {
    EXPECT_TRUE(Records(s[t - 1], "bomb").empty()) << "tick " << t << "\n" << s[t - 1];
    EXPECT_EQ(CellIn(s[t - 1], 10, 5), CellBomb) << "tick " << t;
    EXPECT_EQ(Field(s[t - 1], "purple", "count"), 2) << "tick " << t;
  }
  const Rec moving = RecordAt(s[2], "purple", 10, 6);
  EXPECT_EQ(moving["moving"], 1) << s[2];
  EXPECT_EQ(moving["dir"], DirRight) << s[2];
  const std::vector<Rec> falling = Records(s[3], "bomb");
  ASSERT_EQ(falling.size(), 1u) << s[3];
  EXPECT_EQ(falling[0]["x"], 10);
  EXPECT_EQ(falling[0]["y"], 5);
  EXPECT_EQ(falling[0]["dir"], DirDown);
}

// A bomb pushed sideways by the tank rests in its new cell without exploding,
// though nothing is under it; from the next tick it falls, and explodes where
// it finally lands on something solid.
TEST(BombHarness, PushedBombRestsThenFalls) {
  const std::string board =
      Level({{8, 5, CellTank}, {9, 5, CellBomb}, {10, 5, CellEmpty}, {10, 6, CellEmpty}, {10, 7, CellEmpty}});
  const SimResult r =
      RunSim(board + kPlay + "tap RIGHT\ntick\nshow pools\n" + ShowCell(9, 5) + kMark + "step\nshow pools\n" +
             ShowCell(10, 5) + kMark + "tick\nshow pools\n" + kMark + "step\nshow pools\n" + ShowCell(10, 6) + kMark +
             "tick\nstep\nshow pools\n" + ShowCell(10, 7));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> s = Sections(r.out);
  ASSERT_EQ(s.size(), 5u);
  std::vector<Rec> b = Records(s[0], "bomb");
  ASSERT_EQ(b.size(), 1u) << s[0];
  EXPECT_EQ(b[0]["x"], 9);
  EXPECT_EQ(b[0]["dir"], DirRight);
  EXPECT_EQ(CellIn(s[0], 9, 5), CellEmpty);  // the push emptied it; the tank arrives later
  EXPECT_EQ(CellIn(s[1], 10, 5), CellBomb);
  EXPECT_TRUE(Records(s[1], "explosion").empty()) << s[1];
  b = Records(s[2], "bomb");
  ASSERT_EQ(b.size(), 1u) << s[2];
  EXPECT_EQ(b[0]["x"], 10);
  EXPECT_EQ(b[0]["y"], 5);
  EXPECT_EQ(b[0]["dir"], DirDown);
  EXPECT_EQ(CellIn(s[3], 10, 6), CellBomb);  // over an empty cell: rests
  EXPECT_TRUE(Records(s[3], "explosion").empty()) << s[3];
  EXPECT_EQ(CellIn(s[4], 10, 7), CellExplosion);  // over earth: explodes
  EXPECT_EQ(RecordAt(s[4], "explosion", 10, 7)["phase"], PhaseLit);
}

// A bomb on a stone rolls off sideways, arrives without exploding, then falls
// and explodes on the earth below.
TEST(BombHarness, RollsOffAStone) {
  const std::string board = Level({{10, 5, CellBomb}, {10, 6, CellStone0}, {11, 5, CellEmpty}, {11, 6, CellEmpty}});
  const SimResult r = RunSim(board + kPlay + "show pools\n" + kMark + "step\nshow pools\n" + ShowCell(10, 5) +
                             ShowCell(11, 5) + kMark + "tick\nstep\nshow pools\n" + ShowCell(11, 6));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> s = Sections(r.out);
  ASSERT_EQ(s.size(), 3u);
  const std::vector<Rec> b = Records(s[0], "bomb");
  ASSERT_EQ(b.size(), 1u) << s[0];
  EXPECT_EQ(b[0]["dir"], DirRight);
  EXPECT_EQ(CellIn(s[1], 10, 5), CellEmpty);
  EXPECT_EQ(CellIn(s[1], 11, 5), CellBomb);
  EXPECT_TRUE(Records(s[1], "explosion").empty()) << s[1];
  EXPECT_EQ(CellIn(s[2], 11, 6), CellExplosion);
  EXPECT_EQ(RecordAt(s[2], "explosion", 11, 6)["phase"], PhaseLit);
}

// With all 100 slots flying, the next bomb takes slot 0: the bomb that was
// there never lands, and its start cell is emptied all the same.
TEST(BombPool, FullPoolOverwritesSlotZero) {
  std::vector<Cell> cells;
  for (int y = 10; y <= 19; y += 3)
    for (int x = 1; x <= 24; ++x)
      cells.insert(cells.end(), {{x, y, CellBomb}, {x, y + 1, CellEmpty}, {x, y + 2, CellEmpty}});
  for (int x = 20; x <= 24; ++x) cells.insert(cells.end(), {{x, 7, CellBomb}, {x, 8, CellEmpty}, {x, 9, CellEmpty}});
  const SimResult r = RunSim(Level(cells, false) + kPlay + "show pools\n" + kMark + "step\nshow board\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> s = Sections(r.out);
  ASSERT_EQ(s.size(), 2u);
  const std::vector<Rec> flying = Records(s[0], "bomb");
  ASSERT_EQ(flying.size(), 100u);
  EXPECT_EQ(flying[0]["x"], 20);  // the 101st bomb scanned
  EXPECT_EQ(flying[0]["y"], 7);
  EXPECT_EQ(flying[1]["x"], 23);
  EXPECT_EQ(flying[1]["y"], 19);
  std::vector<std::vector<int>> grid;
  for (const std::string& line : Lines(s[1])) {
    std::istringstream words(line);
    std::vector<int> row;
    for (int v; words >> v;) row.push_back(v);
    grid.push_back(row);
  }
  ASSERT_EQ(grid.size(), 26u);
  EXPECT_EQ(grid[19][24], CellEmpty);  // the dropped bomb's start cell
  EXPECT_EQ(grid[20][24], CellEmpty);  // and where it would have arrived
  EXPECT_EQ(grid[20][23], CellBomb);
  EXPECT_EQ(grid[8][20], CellBomb);
  int bombs = 0;
  for (const auto& row : grid)
    for (int v : row) bombs += v == CellBomb;
  EXPECT_EQ(bombs, 100);
}
