// The records the decision tick keeps so that it need not walk whole pools
// and boards (rows of stones and bombs, live slots, explosions and mushrooms
// per cell, each pool's top slot, the colony's one-pass spread) must answer
// exactly as the walks they replace. Every level is played by seeded random
// keys, and after every frame each record is compared with a walk over every
// slot and every cell; crowded boards push the pools past full.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/globals.h"
#include "board/level_format.h"
#include "game/random.h"
#include "platform/headless/headless.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "sim.h"
#include "support/test_support.h"

namespace {

std::string At(int x, int y) { return " at (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// What the questions answered before the records: walks over every slot.
template <class Pool>
bool HeadingByWalk(const Pool& pool, int x, int y) {
  for (const auto& o : pool)
    if (o.inUse && o.NextCellIs(x, y)) return true;
  return false;
}

template <class Mutants>
bool TargetsByWalk(const Mutants& pool, int x, int y, int selfX, int selfY) {
  for (const auto& m : pool.mutants)
    if (m.inUse && m.moving && !(m.cellX == selfX && m.cellY == selfY) && m.NextCellIs(x, y)) return true;
  return false;
}

CellCode IncomingByWalk(int x, int y, int askerX, int askerY) {
  if (HeadingByWalk(gStones.stones, x, y)) return CellStoneAny;
  if (HeadingByWalk(gBombs.bombs, x, y)) return CellBomb;
  if (gTank.TargetsCell(x, y)) return CellTank;
  if (TargetsByWalk(gYellowMutants, x, y, askerX, askerY)) return CellYellowMutant;
  if (TargetsByWalk(gPurpleMutants, x, y, askerX, askerY)) return CellPurpleMutant;
  return CellEmpty;
}

template <class T, size_t N>
std::string CheckTop(const T (&slots)[N], int32_t top, const char* pool) {
  for (size_t i = static_cast<size_t>(top); i < N; ++i)
    if (slots[i].inUse)
      return std::string(pool) + " slot " + std::to_string(i) + " in use above top " + std::to_string(top);
  return "";
}

// Live bits and per-cell counts against the slots' own flags and cells.
template <class T, size_t N, size_t L>
std::string CheckLive(const T (&slots)[N], const LiveSlots<L>& live, const CellCounts& onCell, const char* pool,
                      int (*cellX)(const T&), int (*cellY)(const T&)) {
  int counted = 0;
  uint16_t perCell[CellCounts::kCells] = {}, slotsOn[CellCounts::kCells] = {};
  for (size_t i = 0; i < N; ++i) {
    const int slot = static_cast<int>(i);
    if (live.Has(slot) != slots[i].inUse)
      return std::string(pool) + " slot " + std::to_string(i) + ": live bit differs";
    if (!slots[i].inUse) continue;
    ++counted;
    const int c = CellCounts::Index(cellX(slots[i]), cellY(slots[i]));
    if (c >= 0) perCell[c] += 1, slotsOn[c] ^= static_cast<uint16_t>(slot);
  }
  if (counted != live.count)
    return std::string(pool) + ": live count " + std::to_string(live.count) + ", slots " + std::to_string(counted);
  for (int c = 0; c < CellCounts::kCells; ++c) {
    if (perCell[c] != onCell.n[c])
      return std::string(pool) + ": " + std::to_string(onCell.n[c]) + " counted" + At(c / 26, c % 26) + ", " +
             std::to_string(perCell[c]) + " there";
    if (slotsOn[c] != onCell.slots[c]) return std::string(pool) + ": the slots kept" + At(c / 26, c % 26) + " differ";
  }
  return "";
}

// Where the live mutants stand, against their slots (nothing here frees one by hand).
template <class Mutants>
std::string CheckStanding(const Mutants& pool, const char* species) {
  uint16_t perCell[CellCounts::kCells] = {}, slotsOn[CellCounts::kCells] = {};
  for (int i = 0; i < Mutants::kCapacity; ++i) {
    const auto& m = pool.mutants[i];
    const int c = CellCounts::Index(m.cellX, m.cellY);
    if (m.inUse && c >= 0) perCell[c] += 1, slotsOn[c] ^= static_cast<uint16_t>(i);
  }
  for (int c = 0; c < CellCounts::kCells; ++c)
    if (perCell[c] != pool.standing.n[c] || slotsOn[c] != pool.standing.slots[c])
      return std::string(species) + " mutants standing" + At(c / 26, c % 26) + " differ";
  return "";
}

int ExplosionX(const Explosion& e) { return e.cellX; }
int ExplosionY(const Explosion& e) { return e.cellY; }
int MushroomX(const Mushroom& m) { return m.x; }
int MushroomY(const Mushroom& m) { return m.y; }

std::string CheckRecords() {
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 26; ++x) {
      const CellCode c = gBoard.GetCell(x, y);
      if (((gBoard.stoneRows[y] >> x) & 1) != (IsStone(c) ? 1u : 0u)) return "stone row bit differs" + At(x, y);
      if (((gBoard.bombRows[y] >> x) & 1) != (c == CellBomb ? 1u : 0u)) return "bomb row bit differs" + At(x, y);
    }
  }
  std::string broken = CheckTop(gStones.stones, gStones.top, "stone");
  if (broken.empty()) broken = CheckTop(gBombs.bombs, gBombs.top, "bomb");
  if (broken.empty()) broken = CheckTop(gYellowMutants.mutants, gYellowMutants.top, "yellow");
  if (broken.empty()) broken = CheckTop(gPurpleMutants.mutants, gPurpleMutants.top, "purple");
  if (broken.empty())
    broken =
        CheckLive(gExplosions.explosions, gExplosions.live, gExplosions.onCell, "explosion", ExplosionX, ExplosionY);
  if (broken.empty())
    broken = CheckLive(gMushrooms.mushrooms, gMushrooms.live, gMushrooms.onCell, "mushroom", MushroomX, MushroomY);
  if (broken.empty()) broken = CheckStanding(gYellowMutants, "yellow");
  if (broken.empty()) broken = CheckStanding(gPurpleMutants, "purple");
  if (!broken.empty()) return broken;

  // The walks, done once for every cell: what heads into it, its first explosion.
  bool stone[26][26] = {}, bomb[26][26] = {}, yellow[26][26] = {}, purple[26][26] = {};
  int phase[26][26];
  for (auto& row : phase)
    for (int& p : row) p = -1;
  auto mark = [](bool(&cells)[26][26], int x, int y) {
    if (x >= 0 && y >= 0 && x < 26 && y < 26) cells[x][y] = true;
  };
  for (const FallingStone& o : gStones.stones)
    if (o.inUse) mark(stone, o.NextX(), o.NextY());
  for (const FallingBomb& o : gBombs.bombs)
    if (o.inUse) mark(bomb, o.NextX(), o.NextY());
  for (const YellowMutant& m : gYellowMutants.mutants)
    if (m.inUse && m.moving) mark(yellow, m.NextX(), m.NextY());
  for (const PurpleMutant& m : gPurpleMutants.mutants)
    if (m.inUse && m.moving) mark(purple, m.NextX(), m.NextY());
  for (const Explosion& e : gExplosions.explosions)
    if (e.inUse && e.cellX >= 0 && e.cellY >= 0 && e.cellX < 26 && e.cellY < 26 && phase[e.cellX][e.cellY] < 0)
      phase[e.cellX][e.cellY] = e.phase;
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 26; ++x) {
      if (gStones.StoneHeadingInto(x, y) != stone[x][y]) return "StoneHeadingInto" + At(x, y);
      if (gBombs.BombHeadingInto(x, y) != bomb[x][y]) return "BombHeadingInto" + At(x, y);
      // Asked from the corner, where no mutant ever stands.
      const CellCode incoming = stone[x][y]               ? CellStoneAny
                                : bomb[x][y]              ? CellBomb
                                : gTank.TargetsCell(x, y) ? CellTank
                                : yellow[x][y]            ? CellYellowMutant
                                : purple[x][y]            ? CellPurpleMutant
                                                          : CellEmpty;
      if (gBoard.IncomingAt(x, y, 0, 0) != incoming) return "IncomingAt" + At(x, y);
      if (gExplosions.ExplosionPhaseAt(x, y) != (phase[x][y] < 0 ? PhaseBurningDown : phase[x][y]))
        return "ExplosionPhaseAt" + At(x, y);
    }
  }
  // Asked by each mutant about the cells around it, itself left out.
  auto askAround = [](const auto& pool) -> std::string {
    for (const auto& m : pool.mutants) {
      if (!m.inUse) continue;
      for (int d = 0; d < 4; ++d) {
        const int x = m.cellX + kDx[d], y = m.cellY + kDy[d];
        if (gBoard.IncomingAt(x, y, m.cellX, m.cellY) != IncomingByWalk(x, y, m.cellX, m.cellY))
          return "IncomingAt asked from" + At(m.cellX, m.cellY);
      }
    }
    return "";
  };
  broken = askAround(gYellowMutants);
  return broken.empty() ? askAround(gPurpleMutants) : broken;
}

// The most that was live at once during the plays, to show the pools were busy.
int gMostExplosions = 0, gMostStones = 0, gMostBombs = 0;

// After every frame that ran a decision tick or ended a step (the records
// change only there, and at level starts, which end in a tick's frame too).
std::string CheckAfterTicks() {
  static uint64_t ticks = 0, steps = 0;
  if (gFrame.decisionTicks == ticks && gFrame.stepsCompleted == steps) return "";
  ticks = gFrame.decisionTicks, steps = gFrame.stepsCompleted;
  gMostExplosions = std::max(gMostExplosions, gExplosions.live.count);
  gMostStones = std::max(gMostStones, gStones.top);
  gMostBombs = std::max(gMostBombs, gBombs.top);
  return CheckRecords();
}

// Random play on whatever level 1..30 is, records checked as it goes.
std::string Play(int level, uint32_t seed, uint64_t ticks) {
  return PlayRandomKeys(level, seed, ticks, CheckAfterTicks);
}

// Level 1 replaced by a board whose inner cells `pick` chooses.
template <class Pick>
void InstallBoard(Pick pick) {
  ResetSimWorld();
  CellCode rows[26][26];
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x)
      rows[y][x] = static_cast<CellCode>(x == 0 || y == 0 || x == 25 || y == 25 ? CellHardWall : pick(x, y));
  std::vector<uint8_t> bytes(kLevelFileSize);
  EncodeLevel(1000, rows, bytes.data());
  headless::OverrideResource("MAP", "IDR_MAP1", std::move(bytes));
}

}  // namespace

TEST(Records, AgreeWithWalksOverEveryLevel) {
  int levels = 0;
  for (int level = 1; level <= 30; ++level) {
    if (!HasLevel(level)) continue;
    ++levels;
    ResetSimWorld();
    EXPECT_EQ(Play(level, 7000u + level, 600), "");
  }
  EXPECT_GE(levels, 1);
}

TEST(Records, AgreeWithWalksOnCrowdedBoards) {
  // Dense bombs and stones over empty ground, mutants and mushrooms among
  // them: chains of explosions, stones and bombs in flight by the dozen, a
  // colony that bursts.
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    Keys cells{seed * 977u};
    int yellow = 0, purple = 0, mushrooms = 0;
    InstallBoard([&](int x, int y) {
      if (x == 12 && y == 12) return 0;
      const uint32_t r = cells.Next(100);
      if (r < 6 && yellow < 50) return ++yellow, 1;
      if (r < 12 && purple < 50) return ++purple, 2;
      if (r < 20 && mushrooms < 95) return ++mushrooms, 11;
      if (r < 40) return 15 + static_cast<int>(r % 4);
      if (r < 55) return 8;
      if (r < 60) return 9 + static_cast<int>(r % 2);
      if (r < 62) return 12;
      return r < 85 ? 6 : 5;
    });
    EXPECT_EQ(Play(1, seed, 300), "") << "seed " << seed;
  }
  EXPECT_EQ(gMostExplosions, ExplosionPool::kCapacity) << "the explosion pool ran full";
  EXPECT_GE(gMostStones, 10);
  EXPECT_GE(gMostBombs, 10);
}

TEST(Records, FullPoolsGiveUpSlotZeroAsTheWalksDid) {
  ResetSimWorld();
  EnterMenu();
  gApp.inGame = true;
  gGame.StartGame(1);
  // More explosions than slots, some on cells that hold one already.
  for (int i = 0; i < ExplosionPool::kCapacity + 60; ++i)
    gExplosions.StartExplosion(1 + i % 24, 1 + (i / 24) % 24, i % 3 == 0 ? PhaseShort : PhaseLit);
  EXPECT_EQ(CheckRecords(), "");
  EXPECT_EQ(gExplosions.explosions[0].cellX, 1 + (ExplosionPool::kCapacity + 59) % 24) << "the last one took slot 0";
  // More mushrooms than slots: slot 0 is given up again and again.
  for (int i = 0; i < MushroomColony::kCapacity + 30; ++i) gMushrooms.AddMushroom(1 + i % 24, 1 + (i / 24) % 24);
  EXPECT_EQ(CheckRecords(), "");
  gMushrooms.RemoveMushroomAt(5, 5);
  gMushrooms.RemoveMushroomAt(5, 5);
  gExplosions.StopExplosionAt(6, 6);
  EXPECT_EQ(CheckRecords(), "");
  gBoard.UpdateExplosions();
  EXPECT_EQ(CheckRecords(), "");
  gMushrooms.BurstColony();
  EXPECT_EQ(CheckRecords(), "");
  EXPECT_EQ(gMushrooms.live.count, 0);
}

// The colony's growth as it was written first: up to 100 searches of the
// whole colony for the smallest stamp, each followed by a try to spread.
namespace {
void GrowByWalks() {
  MushroomColony& c = gMushrooms;
  if (c.count == 0) return;
  c.clock += 1;
  c.sinceGrowth += 1;
  if (c.sinceGrowth > c.interval) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      int best = -1;
      for (int i = 0; i < MushroomColony::kCapacity; ++i)
        if (c.mushrooms[i].inUse && (best < 0 || c.mushrooms[i].stamp <= c.mushrooms[best].stamp)) best = i;
      if (best < 0) break;
      c.lastPicked = best;
      c.mushrooms[best].stamp = c.clock + 30;
      const int x = c.mushrooms[best].x, y = c.mushrooms[best].y;
      static constexpr int kOrderX[4] = {0, -1, 1, 0};
      static constexpr int kOrderY[4] = {1, 0, 0, -1};
      bool spread = false;
      for (int k = 0; k < 4 && !spread; ++k) {
        const CellCode code = gBoard.GetCell(x + kOrderX[k], y + kOrderY[k]);
        if (code == CellEarth || code == CellEmpty) c.AddMushroom(x + kOrderX[k], y + kOrderY[k]), spread = true;
      }
      if (spread) break;
    }
    c.sinceGrowth = 0;
    c.interval = c.interval - 1 < 2 ? 2 : c.interval - 1;
  }
  if (c.count > MushroomColony::kBurstSize) c.BurstColony();
}

std::string ColonyDifference(const MushroomColony& a, const MushroomColony& b, const Board& boardA,
                             const Board& boardB) {
  if (a.count != b.count) return "count " + std::to_string(a.count) + " against " + std::to_string(b.count);
  if (a.lastPicked != b.lastPicked)
    return "lastPicked " + std::to_string(a.lastPicked) + " against " + std::to_string(b.lastPicked);
  if (a.interval != b.interval || a.sinceGrowth != b.sinceGrowth || a.clock != b.clock) return "counters";
  for (int i = 0; i < MushroomColony::kCapacity; ++i) {
    const Mushroom &m = a.mushrooms[i], &n = b.mushrooms[i];
    if (m.inUse != n.inUse || (m.inUse && (m.x != n.x || m.y != n.y || m.stamp != n.stamp || m.look != n.look)))
      return "mushroom " + std::to_string(i) + ": stamp " + std::to_string(m.stamp) + " against " +
             std::to_string(n.stamp);
  }
  for (int i = 0; i < 26 * 26; ++i)
    if (boardA.cells[i] != boardB.cells[i]) return "cell " + std::to_string(i);
  return "";
}
}  // namespace

TEST(Records, OnePassSpreadPicksAsTheHundredSearchesDid) {
  // Colonies of 1 to 500 on boards with little or no room, stamps drawn from
  // a narrow range (ties), some at or beyond clock + 30.
  Keys r{4242};
  int cases = 0;
  for (int round = 0; round < 400; ++round) {
    ResetSimWorld();
    EnterMenu();
    gApp.inGame = true;
    gGame.StartGame(1);
    const int room = static_cast<int>(r.Next(4));  // 0: none, 3: plenty
    for (int y = 1; y < 25; ++y)
      for (int x = 1; x < 25; ++x)
        gBoard.SetCell(x, y, r.Next(40) < static_cast<uint32_t>(room * room) ? CellEarth : CellHardWall);
    gMushrooms.ClearAll();
    gMushrooms.clock = static_cast<int32_t>(r.Next(200));
    const int n = 1 + static_cast<int>(r.Next(round % 5 == 0 ? 500 : 120));
    for (int i = 0; i < n; ++i) {
      const int cell = static_cast<int>(r.Next(24 * 24));
      gMushrooms.AddMushroom(1 + cell % 24, 1 + cell / 24);
    }
    for (Mushroom& m : gMushrooms.mushrooms) m.stamp = gMushrooms.clock - 3 + static_cast<int32_t>(r.Next(40));
    gMushrooms.interval = 2;
    gMushrooms.sinceGrowth = 5;  // a growth is due
    const Board board = gBoard;
    const MushroomColony colony = gMushrooms;
    const ExplosionPool explosions = gExplosions;
    SeedRandom(round);
    gMushrooms.GrowColony();
    const Board grownBoard = gBoard;
    const MushroomColony grown = gMushrooms;
    EXPECT_EQ(CheckRecords(), "") << "round " << round;
    gBoard = board, gMushrooms = colony, gExplosions = explosions;
    SeedRandom(round);
    GrowByWalks();
    EXPECT_EQ(ColonyDifference(grown, gMushrooms, grownBoard, gBoard), "")
        << "round " << round << ", " << n << " mushrooms";
    ++cases;
  }
  EXPECT_EQ(cases, 400);
}

TEST(Records, TheCheckSeesARecordThatIsWrong) {
  ResetSimWorld();
  EnterMenu();
  gApp.inGame = true;
  gGame.StartGame(1);
  ASSERT_EQ(CheckRecords(), "");
  gBoard.cells[26 * 5 + 5] = CellStone0;  // behind SetCell's back
  EXPECT_NE(CheckRecords(), "");
  gBoard.SetCell(5, 5, CellEmpty);
  gStones.StartStone(5, 4, DirDown, 0);
  gStones.top = 0;
  EXPECT_NE(CheckRecords(), "");
  gStones.ClearAll();
  gExplosions.StartExplosion(7, 7, PhaseLit);
  gExplosions.onCell.n[26 * 7 + 7] = 0;
  EXPECT_NE(CheckRecords(), "");
  gExplosions.ClearAll();
  gMushrooms.AddMushroom(8, 8);
  ASSERT_EQ(CheckRecords(), "");
  gMushrooms.onCell.slots[26 * 8 + 8] ^= 1;
  EXPECT_NE(CheckRecords(), "");
}
