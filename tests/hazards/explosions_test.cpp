// Explosions: what a blast does to each neighbour, the decision tick in which
// each kind of explosion blasts, chains, restarts, the two passes of the
// update, the full pool, and blasts that meet objects leaving their cells.
#include <cstdlib>

#include "support/test_support.h"

namespace {

// Level 2 with the cells, played for `ticks` decision ticks; section k of the
// output holds the sounds and pools after decision tick k + 1.
std::vector<std::string> PlayTicks(const std::vector<Cell>& cells, int ticks, const std::string& show = "",
                                   bool spare = true) {
  std::string script = Level(cells, spare) + kPlay + "show sounds\nshow pools\n" + show;
  for (int t = 2; t <= ticks; ++t) script += std::string(kMark) + "tick\nshow sounds\nshow pools\n" + show;
  const SimResult r = RunSim(script);
  EXPECT_EQ(r.status, 0) << r.err;
  return Sections(r.out);
}

// The decision ticks (1-based) whose sounds hold a blast at (x, y).
std::vector<int> BlastTicks(const std::vector<std::string>& sections, int x, int y) {
  const std::string blast = Sound(SoundBlast, x, y);
  std::vector<int> ticks;
  for (size_t i = 0; i < sections.size(); ++i)
    for (int n = Count(HazardSounds(sections[i]), blast); n > 0; --n) ticks.push_back(static_cast<int>(i) + 1);
  return ticks;
}

const int kAround[8][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

}  // namespace

// What the blast of the explosion at (10, 10) does to the cell on its left,
// seen at the end of the tick of the blast.
TEST(ExplosionBlast, NeighbourCodeDecides) {
  enum { None = -1 };
  struct Case {
    int code;
    int cellAfter;
    int phaseAfter;  // of the explosion in (9, 10), or None
  } cases[] = {
      {CellBrickWall, CellExplosion, PhaseBurning},    {CellEarth, CellExplosion, PhaseBurning},
      {CellEmpty, CellExplosion, PhaseBurning},        {CellStone0, CellExplosion, PhaseBurning},
      {CellStone3, CellExplosion, PhaseBurning},       {CellYellowMutant, CellExplosion, PhaseBurning},
      {CellPurpleMutant, CellExplosion, PhaseBurning}, {CellMushroom, CellExplosion, PhaseBurning},
      {CellBomb, CellExplosion, PhaseBlast},           {CellBombBox, CellExplosion, PhaseBlast},
      {CellFuelBarrel, CellExplosion, PhaseBlast},     {CellExtraTank, CellExplosion, PhaseBlast},
      {CellTank, CellExplosion, PhaseBlast},           {CellHardWall, CellHardWall, None},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> s = PlayTicks({{10, 10, CellExplosion}, {9, 10, c.code}}, 2,
                                                 "show tank\nshow game\n" + ShowCell(9, 10) + ShowCell(8, 10));
    ASSERT_EQ(s.size(), 2u);
    const std::string what = "code " + std::to_string(c.code);
    // Untouched before the blast (the tank and mutants leave their cell empty
    // while they stand through the movement phase).
    const bool actor = c.code == CellTank || c.code == CellYellowMutant || c.code == CellPurpleMutant;
    EXPECT_EQ(CellIn(s[0], 9, 10), actor ? CellEmpty : c.code) << what;
    EXPECT_EQ(BlastTicks(s, 10, 10), std::vector<int>{2}) << what;
    EXPECT_EQ(CellIn(s[1], 9, 10), c.cellAfter) << what;
    EXPECT_EQ(RecordAt(s[1], "explosion", 9, 10)["phase"], c.phaseAfter == None ? -99999 : c.phaseAfter) << what;
    EXPECT_EQ(CellIn(s[1], 8, 10), CellEarth) << what << ": two cells away";
    EXPECT_EQ(Field(s[1], "yellow", "count"), 0) << what;
    EXPECT_EQ(Field(s[1], "purple", "count"), 1) << what;  // only the spare is left
    EXPECT_EQ(Field(s[1], "mushrooms", "count"), 0) << what;
    EXPECT_EQ(Field(s[1], "tank", "alive"), c.code == CellTank ? 0 : 1) << what;
    if (c.code == CellTank) {
      EXPECT_EQ(Field(s[1], "game", "lives"), 4);
      EXPECT_EQ(Field(s[1], "game", "banner"), BannerDroidTerminated);
    }
  }
}

// Hard wall, a falling bomb's 7 and the unused code 14 are left as they are
// (neither appears in a level around a live explosion, so the blast is set
// off directly here).
TEST(ExplosionBlast, CodesABlastLeavesAlone) {
  FreshGame();
  Put({{9, 10, CellHardWall}, {11, 10, CellStoneAny}, {10, 11, CellUnused}});
  gExplosions.StartExplosion(10, 10, PhaseBlast);
  gBoard.UpdateExplosions();
  EXPECT_EQ(TakeSounds(), Sound(SoundBlast, 10, 10));
  EXPECT_EQ(gBoard.GetCell(9, 10), CellHardWall);
  EXPECT_EQ(gBoard.GetCell(11, 10), CellStoneAny);
  EXPECT_EQ(gBoard.GetCell(10, 11), CellUnused);
  for (auto [x, y] : {std::pair{9, 10}, std::pair{11, 10}, std::pair{10, 11}})
    EXPECT_EQ(LiveExplosionAt(x, y), nullptr) << x << "," << y;
  EXPECT_EQ(LiveExplosions(), 6);  // the explosion itself and the five earth cells
}

// A full explosion in open earth: lit for a tick, blasts the eight cells around
// it in direction order, and all nine burn out together, leaving empty ground.
TEST(ExplosionLifecycle, FullExplosionInOpenEarth) {
  std::string cells;
  for (int x = 8; x <= 12; ++x)
    for (int y = 8; y <= 12; ++y) cells += ShowCell(x, y);
  const std::string script = Level({{10, 10, CellExplosion}}) + "start 2\nshow pools\n" + kMark +
                             "frame 20 26\ntap SPACE\nframe 20\nshow pools\nshow sounds\n" + cells + kMark +
                             "tick\nshow pools\nshow sounds\n" + cells + kMark + "tick\nshow pools\n" + cells + kMark +
                             "tick\nshow pools\n" + cells + kMark + "tick\nshow pools\n" + cells;
  const SimResult r = RunSim(script);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> s = Sections(r.out);
  ASSERT_EQ(s.size(), 6u);

  std::vector<Rec> e = Records(s[0], "explosion");  // as loaded
  ASSERT_EQ(e.size(), 1u) << s[0];
  EXPECT_EQ(e[0].index, 0);
  EXPECT_EQ(e[0]["phase"], PhaseLit);
  EXPECT_EQ(e[0]["fresh"], 1);

  e = Records(s[1], "explosion");  // tick 1: lit, about to blast
  ASSERT_EQ(e.size(), 1u) << s[1];
  EXPECT_EQ(e[0]["phase"], PhaseBlast);
  EXPECT_EQ(e[0]["fresh"], 0);
  EXPECT_EQ(HazardSounds(s[1]), std::string());
  EXPECT_EQ(CellIn(s[1], 9, 10), CellEarth);

  e = Records(s[2], "explosion");  // tick 2: the blast, in direction order
  ASSERT_EQ(e.size(), 9u) << s[2];
  EXPECT_EQ(e[0]["x"], 10);
  EXPECT_EQ(e[0]["y"], 10);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(e[i + 1].index, i + 1);
    EXPECT_EQ(e[i + 1]["x"], 10 + kAround[i][0]) << "direction " << i;
    EXPECT_EQ(e[i + 1]["y"], 10 + kAround[i][1]) << "direction " << i;
  }
  EXPECT_EQ(HazardSounds(s[2]), Sound(SoundBlast, 10, 10));

  const struct {
    int phase, cell;
  } after[] = {{PhaseBurning, CellExplosion}, {PhaseBurningDown, CellExplosion}, {PhaseDying, CellEmpty}};
  for (int k = 0; k < 3; ++k) {
    const std::string& sec = s[2 + k];
    e = Records(sec, "explosion");
    ASSERT_EQ(e.size(), 9u) << "tick " << k + 2 << "\n" << sec;
    for (const Rec& rec : e) {
      EXPECT_EQ(rec["phase"], after[k].phase) << "tick " << k + 2 << " at " << rec["x"] << "," << rec["y"];
      EXPECT_EQ(rec["fresh"], 0);
      EXPECT_EQ(CellIn(sec, rec["x"], rec["y"]), after[k].cell) << "tick " << k + 2;
    }
  }
  EXPECT_TRUE(Records(s[5], "explosion").empty()) << s[5];  // tick 5: all slots free
  for (int x = 8; x <= 12; ++x)
    for (int y = 8; y <= 12; ++y) {
      const bool inner = std::abs(x - 10) <= 1 && std::abs(y - 10) <= 1;
      EXPECT_EQ(CellIn(s[5], x, y), inner ? CellEmpty : CellEarth) << x << "," << y;
    }
}

// Hard wall beside a blast is untouched; a brick wall burns and is gone.
TEST(ExplosionLifecycle, WallsBesideABlast) {
  const std::vector<std::string> s = PlayTicks(
      {{10, 10, CellExplosion}, {9, 10, CellHardWall}, {11, 10, CellBrickWall}}, 5, ShowCell(9, 10) + ShowCell(11, 10));
  ASSERT_EQ(s.size(), 5u);
  for (int t = 0; t < 5; ++t) {
    EXPECT_EQ(CellIn(s[t], 9, 10), CellHardWall) << "tick " << t + 1;
    EXPECT_LT(RecordAt(s[t], "explosion", 9, 10).index, 0) << "tick " << t + 1;
  }
  EXPECT_EQ(CellIn(s[0], 11, 10), CellBrickWall);
  EXPECT_EQ(CellIn(s[1], 11, 10), CellExplosion);
  EXPECT_EQ(CellIn(s[2], 11, 10), CellExplosion);
  EXPECT_EQ(CellIn(s[3], 11, 10), CellEmpty);
  EXPECT_EQ(CellIn(s[4], 11, 10), CellEmpty);
}

// The decision tick in which each kind of full explosion blasts.
TEST(ExplosionTiming, WhichTickBlasts) {
  std::vector<Cell> colony;  // 101 mushrooms: the colony bursts at the first tick
  for (int y = 15; y <= 18; ++y)
    for (int x = 1; x <= 24; ++x) colony.push_back({x, y, CellMushroom});
  for (int x = 1; x <= 5; ++x) colony.push_back({x, 19, CellMushroom});
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    int x, y, tick;
  } cases[] = {
      {"explosion stored in the level", {{10, 10, CellExplosion}}, 10, 10, 2},
      {"bomb over a yellow mutant", {{10, 9, CellBomb}, {10, 10, CellYellowMutant}}, 10, 10, 2},
      {"yellow mutant with a bomb on its left", {{10, 10, CellYellowMutant}, {10, 11, CellBomb}}, 10, 11, 2},
      {"yellow mutant with a box ahead", {{10, 10, CellYellowMutant}, {9, 10, CellBombBox}}, 9, 10, 2},
      {"bursting colony", colony, 1, 15, 2},
      {"bomb landing at the end of step 1", {{10, 9, CellBomb}, {10, 10, CellEmpty}}, 10, 10, 3},
      {"stone landing on a bomb", {{10, 8, CellStone0}, {10, 9, CellEmpty}, {10, 10, CellBomb}}, 10, 10, 3},
      {"stone landing on a barrel", {{10, 8, CellStone0}, {10, 9, CellEmpty}, {10, 10, CellFuelBarrel}}, 10, 10, 3},
      {"tank crushed by a stone", {{10, 8, CellStone0}, {10, 9, CellEmpty}, {10, 10, CellTank}}, 10, 10, 3},
      {"bomb caught by a blast", {{9, 10, CellExplosion}, {10, 10, CellBomb}}, 10, 10, 3},
      {"box caught by a blast", {{9, 10, CellExplosion}, {10, 10, CellBombBox}}, 10, 10, 3},
      {"barrel caught by a blast", {{9, 10, CellExplosion}, {10, 10, CellFuelBarrel}}, 10, 10, 3},
      {"extra tank caught by a blast", {{9, 10, CellExplosion}, {10, 10, CellExtraTank}}, 10, 10, 3},
      {"tank caught by a blast", {{9, 10, CellExplosion}, {10, 10, CellTank}}, 10, 10, 3},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> s = PlayTicks(c.cells, 6);
    EXPECT_EQ(BlastTicks(s, c.x, c.y), std::vector<int>{c.tick}) << c.what;
  }
}

// A blast carries on only through bombs, boxes, barrels and extra tanks, one
// cell per decision tick, and never reaches past the eight neighbours.
TEST(ExplosionChain, OneCellPerTick) {
  const std::vector<Cell> row = {{5, 10, CellExplosion},  {6, 10, CellBomb},      {7, 10, CellBombBox},
                                 {8, 10, CellFuelBarrel}, {9, 10, CellExtraTank}, {10, 10, CellBomb},
                                 {11, 10, CellBomb}};
  const std::vector<std::string> s = PlayTicks(row, 10, ShowCell(12, 10) + ShowCell(13, 10));
  ASSERT_EQ(s.size(), 10u);
  for (int k = 0; k <= 6; ++k) EXPECT_EQ(BlastTicks(s, 5 + k, 10), std::vector<int>{2 + k}) << "cell " << 5 + k;
  EXPECT_EQ(CellIn(s[6], 12, 10), CellEarth);      // tick 7: not yet
  EXPECT_EQ(CellIn(s[7], 12, 10), CellExplosion);  // tick 8: the last bomb's blast
  for (int t = 0; t < 10; ++t) EXPECT_EQ(CellIn(s[t], 13, 10), CellEarth) << "tick " << t + 1;
}

// Two stored explosions side by side are both still to blast when the first
// goes off: the second is left alone and blasts too, in the same tick.
TEST(ExplosionNeighbours, ExplosionYetToBlastIsLeftAlone) {
  const std::vector<std::string> s = PlayTicks({{9, 10, CellExplosion}, {10, 10, CellExplosion}}, 2);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(BlastTicks(s, 9, 10), std::vector<int>{2});
  EXPECT_EQ(BlastTicks(s, 10, 10), std::vector<int>{2});
  EXPECT_EQ(RecordAt(s[1], "explosion", 8, 10)["phase"], PhaseBurning);   // only the first reaches it
  EXPECT_EQ(RecordAt(s[1], "explosion", 11, 10)["phase"], PhaseBurning);  // only the second reaches it
}

// A bomb that lands beside a stored explosion lights at phase 0 just before
// that explosion blasts: the blast leaves it alone, and it blasts a tick later.
TEST(ExplosionNeighbours, LitExplosionIsLeftAlone) {
  const std::vector<std::string> s =
      PlayTicks({{10, 10, CellExplosion}, {9, 10, CellBomb}, {9, 11, CellEmpty}}, 3, ShowCell(9, 11));
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(BlastTicks(s, 10, 10), std::vector<int>{2});
  EXPECT_EQ(RecordAt(s[1], "explosion", 9, 11)["phase"], PhaseBlast);
  EXPECT_EQ(BlastTicks(s, 9, 11), std::vector<int>{3});
}

// An explosion that has already blasted, or a short one, is restarted as a
// short explosion by a neighbour's blast, so its cell burns longer.
TEST(ExplosionNeighbours, BurningExplosionIsRestarted) {
  // (10, 10) blasts at tick 2 and sets off the bomb at (9, 10), which blasts
  // at tick 3. Cells next to both are burning by then and start over.
  std::string show;
  for (int x = 9; x <= 11; ++x)
    for (int y = 9; y <= 11; ++y) show += ShowCell(x, y);
  const std::vector<std::string> s = PlayTicks({{10, 10, CellExplosion}, {9, 10, CellBomb}}, 5, show);
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(BlastTicks(s, 9, 10), std::vector<int>{3});
  const std::vector<std::pair<int, int>> restarted = {{10, 10}, {10, 9}, {10, 11}, {9, 9}, {9, 11}};
  const std::vector<std::pair<int, int>> untouched = {{11, 9}, {11, 10}, {11, 11}};
  for (auto [x, y] : restarted) {
    EXPECT_EQ(RecordAt(s[2], "explosion", x, y)["phase"], PhaseBurning) << x << "," << y << " at tick 3";
    EXPECT_EQ(RecordAt(s[3], "explosion", x, y)["phase"], PhaseBurningDown) << x << "," << y << " at tick 4";
    EXPECT_EQ(CellIn(s[3], x, y), CellExplosion) << x << "," << y << " at tick 4";
    EXPECT_EQ(CellIn(s[4], x, y), CellEmpty) << x << "," << y << " at tick 5";
  }
  for (auto [x, y] : untouched) {
    EXPECT_EQ(RecordAt(s[2], "explosion", x, y)["phase"], PhaseBurningDown) << x << "," << y << " at tick 3";
    EXPECT_EQ(CellIn(s[3], x, y), CellEmpty) << x << "," << y << " at tick 4";
  }
}

// The update's two passes: older explosions first, then the fresh ones. One
// started during pass 2 in a slot before the one being processed waits for
// the next update; those in later slots advance at once.
TEST(ExplosionPasses, StartedInPassTwo) {
  FreshGame();
  gExplosions.StartExplosion(2, 2, PhaseBurningDown);  // slot 0, to be freed in pass 1
  gBoard.UpdateExplosions();
  ASSERT_EQ(gExplosions.explosions[0].phase, PhaseDying);
  EXPECT_EQ(gBoard.GetCell(2, 2), CellEmpty);

  gExplosions.StartExplosion(10, 10, PhaseBlast);  // slot 1, fresh: blasts in pass 2
  ASSERT_TRUE(gExplosions.explosions[1].inUse);
  TakeSounds();
  gBoard.UpdateExplosions();
  EXPECT_EQ(TakeSounds(), Sound(SoundBlast, 10, 10));
  const Explosion& left = gExplosions.explosions[0];  // the first neighbour took the freed slot 0
  ASSERT_TRUE(left.inUse);
  EXPECT_EQ(left.cellX, 9);
  EXPECT_EQ(left.cellY, 10);
  EXPECT_EQ(left.phase, PhaseShort);
  EXPECT_TRUE(left.fresh);
  for (int i = 1; i <= 8; ++i) {
    const Explosion& e = gExplosions.explosions[i];
    ASSERT_TRUE(e.inUse) << "slot " << i;
    EXPECT_EQ(e.phase, PhaseBurning) << "slot " << i;
    EXPECT_FALSE(e.fresh) << "slot " << i;
  }
  gBoard.UpdateExplosions();
  EXPECT_EQ(left.phase, PhaseBurning);
  EXPECT_FALSE(left.fresh);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(gExplosions.explosions[i].phase, PhaseBurningDown) << "slot " << i;
}

// A cell never carries two explosions; the lookups go by slot order.
TEST(ExplosionPool, OneExplosionPerCell) {
  FreshGame();
  EXPECT_EQ(gExplosions.ExplosionPhaseAt(5, 5), PhaseBurningDown);  // none there
  gExplosions.StopExplosionAt(5, 5);                                // none there: nothing happens
  EXPECT_EQ(gBoard.GetCell(5, 5), CellEarth);
  gExplosions.StartExplosion(5, 5, PhaseLit);
  gExplosions.StartExplosion(6, 6, PhaseLit);
  gExplosions.StartExplosion(5, 5, PhaseShort);
  EXPECT_EQ(LiveExplosions(), 2);
  EXPECT_EQ(gExplosions.ExplosionPhaseAt(5, 5), PhaseShort);
  EXPECT_EQ(gExplosions.explosions[0].cellX, 5);  // the freed slot 0 was taken again
  EXPECT_EQ(gExplosions.explosions[0].phase, PhaseShort);
  gExplosions.StopExplosionAt(5, 5);
  EXPECT_EQ(gBoard.GetCell(5, 5), CellEmpty);
  EXPECT_EQ(LiveExplosionAt(5, 5), nullptr);
  EXPECT_FALSE(gExplosions.explosions[0].fresh);
  EXPECT_EQ(LiveExplosions(), 1);
}

// With all 340 slots in use, a new explosion replaces slot 0. The replaced
// one's cell keeps code 12 with nothing behind it (phase 3 is reported) until
// a blast reaches it, starts a short explosion there and it ends empty.
TEST(ExplosionPool, FullPoolOrphansTheCellOfSlotZero) {
  FreshGame();
  gExplosions.StartExplosion(2, 2, PhaseLit);  // slot 0
  std::vector<std::pair<int, int>> fillers;
  for (int y = 5; y <= 24 && fillers.size() < 339; ++y)
    for (int x = 1; x <= 24 && fillers.size() < 339; ++x) fillers.push_back({x, y});
  for (auto [x, y] : fillers) gExplosions.StartExplosion(x, y, PhaseBurning);
  ASSERT_EQ(LiveExplosions(), 340);

  gExplosions.StartExplosion(3, 2, PhaseLit);  // no slot free
  EXPECT_EQ(LiveExplosions(), 340);
  EXPECT_EQ(gExplosions.explosions[0].cellX, 3);
  EXPECT_EQ(gExplosions.explosions[0].cellY, 2);
  EXPECT_EQ(gExplosions.explosions[0].phase, PhaseLit);
  EXPECT_EQ(gExplosions.explosions[1].cellX, fillers[0].first);  // the others are untouched
  EXPECT_EQ(gExplosions.explosions[1].cellY, fillers[0].second);
  EXPECT_EQ(gBoard.GetCell(2, 2), CellExplosion);  // the orphan
  EXPECT_EQ(LiveExplosionAt(2, 2), nullptr);
  EXPECT_EQ(gExplosions.ExplosionPhaseAt(2, 2), PhaseBurningDown);

  for (auto [x, y] : fillers) gExplosions.StopExplosionAt(x, y);
  ASSERT_EQ(LiveExplosions(), 1);
  gBoard.UpdateExplosions();  // (3, 2) lights
  EXPECT_EQ(gBoard.GetCell(2, 2), CellExplosion);
  gBoard.UpdateExplosions();  // and blasts: the orphan cell burns as a short explosion
  const Explosion* e = LiveExplosionAt(2, 2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->phase, PhaseBurning);
  gBoard.UpdateExplosions();
  gBoard.UpdateExplosions();
  EXPECT_EQ(gBoard.GetCell(2, 2), CellEmpty);
  gBoard.UpdateExplosions();
  EXPECT_EQ(LiveExplosions(), 0);
}

// The tank in a blast is destroyed; its own full explosion then blasts the
// cells around it, the stone resting on it included.
TEST(ExplosionBlast, TankCaughtByABlast) {
  const std::vector<std::string> s = PlayTicks({{10, 11, CellExplosion}, {11, 10, CellTank}, {11, 9, CellStone2}}, 3,
                                               "show tank\nshow game\n" + ShowCell(11, 9));
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(Field(s[0], "tank", "alive"), 1);
  EXPECT_EQ(Field(s[1], "tank", "alive"), 0);
  EXPECT_EQ(Field(s[1], "game", "lives"), 4);
  EXPECT_EQ(Field(s[1], "game", "banner"), BannerDroidTerminated);
  EXPECT_EQ(RecordAt(s[1], "explosion", 11, 10)["phase"], PhaseBlast);
  EXPECT_EQ(CellIn(s[1], 11, 9), CellStone2);
  EXPECT_EQ(BlastTicks(s, 11, 10), std::vector<int>{3});
  EXPECT_EQ(CellIn(s[2], 11, 9), CellExplosion);
  EXPECT_EQ(RecordAt(s[2], "explosion", 11, 9)["phase"], PhaseBurning);
}

// Killing the last mutant in a blast wins the level.
TEST(ExplosionBlast, LastMutantKilledWinsTheLevel) {
  const std::vector<std::string> s =
      PlayTicks({{10, 10, CellExplosion}, {9, 10, CellPurpleMutant}}, 2, "show game\n", false);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(Field(s[0], "game", "won"), 0);
  EXPECT_EQ(Field(s[1], "game", "won"), 1);
  EXPECT_EQ(Field(s[1], "game", "banner"), BannerEnemiesDestroyed);
  EXPECT_EQ(Field(s[1], "purple", "count"), 0);
  EXPECT_EQ(Count(HazardSounds(s[1]), Sound(SoundBlast, 0, 0)), 1);
  EXPECT_EQ(Count(HazardSounds(s[1]), Sound(SoundBlast, 10, 10)), 1);
}

// A stone that started to fall keeps its code in its start cell until the
// deferred writes land: a blast in the same tick turns that cell into a short
// explosion, the queued write then empties it while the explosion burns on,
// and the stone flies on. A falling bomb leaves 7 there instead, which a blast
// does not touch.
TEST(DeferredWrites, BlastMeetsAnObjectLeavingItsCell) {
  // A at (10, 6) falls at tick 1; B at (10, 5) waits on it and falls at tick 2,
  // when the stored explosion at (11, 4) blasts (10, 5).
  for (bool stones : {true, false}) {
    const CellCode a = stones ? CellStone0 : CellBomb, b = stones ? CellStone1 : CellBomb;
    const std::vector<Cell> cells = {{10, 5, b},         {10, 6, a},         {10, 7, CellEmpty},
                                     {10, 8, CellEmpty}, {10, 9, CellEmpty}, {11, 4, CellExplosion}};
    const SimResult r = RunSim(Level(cells) + kPlay + "show pools\n" + kMark + "tick\nshow pools\nshow sounds\n" +
                               ShowCell(10, 5) + kMark + "step\nshow pools\n" + ShowCell(10, 5) + ShowCell(10, 6));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> s = Sections(r.out);
    ASSERT_EQ(s.size(), 3u);
    const std::string kind = stones ? "stone" : "bomb";
    ASSERT_EQ(Records(s[0], kind).size(), 1u) << kind << ": only A starts at tick 1\n" << s[0];
    EXPECT_EQ(Records(s[0], kind)[0]["y"], 6);

    EXPECT_EQ(Count(HazardSounds(s[1]), Sound(SoundBlast, 11, 4)), 1) << kind;
    EXPECT_EQ(RecordAt(s[1], kind, 10, 5)["dir"], DirDown) << kind << "\n" << s[1];
    EXPECT_EQ(CellIn(s[1], 10, 5), CellEmpty) << kind;
    const Rec e = RecordAt(s[1], "explosion", 10, 5);
    if (stones) {
      EXPECT_EQ(e["phase"], PhaseBurning) << "the stone's cell burns on\n" << s[1];
    } else {
      EXPECT_LT(e.index, 0) << "the bomb's 7 is not blasted\n" << s[1];
    }
    EXPECT_EQ(RecordAt(s[1], "explosion", 10, 4)["phase"], PhaseBurning) << kind;  // the blast did happen

    EXPECT_EQ(CellIn(s[2], 10, 6), b) << kind << ": B arrived";
    EXPECT_EQ(CellIn(s[2], 10, 5), CellEmpty) << kind;
    if (stones) {
      EXPECT_EQ(RecordAt(s[2], "explosion", 10, 5)["phase"], PhaseBurning);
    }
  }
}

// A blast can reach a cell while a stone is falling into it: the cell reads as
// empty then, so it starts to burn, and the stone lands in the fire. When that
// fire burns out the stone must still be there, not be wiped to empty ground.
TEST(ExplosionBurnsOut, AStoneThatLandedInTheFireKeepsItsCell) {
  // The stone at (11, 9) falls at tick 1 and goes on into (11, 11) at tick 2,
  // the tick in which the stored explosion at (10, 10) blasts its neighbours.
  const std::vector<Cell> cells = {
      {11, 9, CellStone0}, {11, 10, CellEmpty}, {11, 11, CellEmpty}, {11, 12, CellHardWall}, {10, 10, CellExplosion}};
  std::string script = Level(cells) + kPlay;
  for (int t = 2; t <= 7; ++t) script += std::string(kMark) + "tick\nshow pools\n" + ShowCell(11, 11);
  const SimResult r = RunSim(script);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> s = Sections(r.out);
  ASSERT_EQ(s.size(), 7u);
  ASSERT_EQ(RecordAt(s[1], "stone", 11, 10)["dir"], DirDown) << "the stone goes on falling at tick 2\n" << s[1];
  EXPECT_EQ(RecordAt(s[1], "explosion", 11, 11)["phase"], PhaseBurning) << "the blast reached its way\n" << s[1];
  EXPECT_TRUE(Records(s[6], "explosion").empty()) << "every fire has burnt out\n" << s[6];
  EXPECT_EQ(CellIn(s[6], 11, 11), CellStone0) << "the stone lies where it landed";
}
