// The tank: what the cell ahead does to it, bombs, turning, fuel, the
// direction latches and the engine sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// The tank starts at (10, 10) facing right on level 4 (fuel 500, 8 bombs, 5 tanks).
constexpr int kLevel = 4;

// Begin() with the tank at (10, 10) plus the given cells.
std::string Start(const std::vector<Cell>& extra, const std::string& startKey = "tap SPACE") {
  // The tank comes first and the cells of the test follow, so a case lists only what differs from
  // the default board.
  std::vector<Cell> cells{{10, 10, 0}};
  cells.insert(cells.end(), extra.begin(), extra.end());
  // The 5 is the number of tanks at the start, which the cases below see again as lives. With the
  // default key, a tap of SPACE, the first tick leaves the tank standing with its 8 bombs.
  return Begin(kLevel, 5, cells, startKey);
}

}  // namespace

// The start key is the direction key, so the very first decision tick drives
// into the cell ahead; then the step completes.
TEST(TankAhead, EachCellCodeAheadDecidesTheMove) {
  // Each row gives the cells around the tank, the key held and the results at two moments: right
  // after the decision tick and after the step that follows it. Designated initializers name the
  // fields, because the rows are too long to read by position.
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    const char* key;
    // Printed before the step completes, so the tank is still on (10, 10), yet direction, moving
    // flag, fuel and bombs already show the decision. TankLine takes alive, x, y, direction,
    // moving, fuel, bombs: a move on plain ground reads 499, a blocked one 500.
    std::string tankAfterTick;
    // All sounds of the tick, in order: a pick-up comes before the engine sound, and a blocked
    // tank gives only the idle sound.
    std::string sounds;
    int lives;
    std::string poolLine;  // a line `show pools` must print, or empty
    // Where the tank ends up; for a blocked or destroyed tank this is the starting cell.
    int xAfterStep, yAfterStep;
    // Cells are queried and compared in this order. They show, for instance, that a pushed stone
    // keeps its code: 17 on (9, 10) becomes 17 on (8, 10).
    std::vector<Cell> cellsAfterStep;
  } cases[] = {
      {.name = "earth is dug",
       .cells = {},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 1, 499, 8),
       .sounds = Sound(SoundEngineDig, 10, 10),
       .lives = 5,
       .poolLine = "",
       .xAfterStep = 11,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 0}, {10, 10, 6}}},
      {.name = "empty",
       .cells = {{11, 10, 6}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 1, 499, 8),
       .sounds = Sound(SoundEngineDrive, 10, 10),
       .lives = 5,
       .poolLine = "",
       .xAfterStep = 11,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 0}, {10, 10, 6}}},
      {.name = "hard wall blocks",
       .cells = {{11, 10, 3}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 0, 500, 8),
       .sounds = Sound(SoundEngineIdle, 10, 10),
       .lives = 5,
       .poolLine = "",
       .xAfterStep = 10,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 3}, {10, 10, 0}}},
      {.name = "brick wall blocks",
       .cells = {{11, 10, 4}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 0, 500, 8),
       .sounds = Sound(SoundEngineIdle, 10, 10),
       .lives = 5,
       .poolLine = "",
       .xAfterStep = 10,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 4}, {10, 10, 0}}},
      {.name = "mushroom blocks",
       .cells = {{11, 10, 11}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 0, 500, 8),
       .sounds = Sound(SoundEngineIdle, 10, 10),
       .lives = 5,
       .poolLine = "",
       .xAfterStep = 10,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 11}}},
      {.name = "explosion blocks",
       .cells = {{11, 10, 12}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 0, 500, 8),
       .sounds = Sound(SoundEngineIdle, 10, 10),
       .lives = 5,
       .poolLine = "",
       .xAfterStep = 10,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 12}}},
      {.name = "box of bombs: +8",
       .cells = {{11, 10, 9}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 1, 499, 16),
       .sounds = Sound(SoundPickUp, 10, 10) + Sound(SoundEngineDrive, 10, 10),
       .lives = 5,
       .poolLine = "",
       .xAfterStep = 11,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 0}}},
      {.name = "fuel barrel: capped at 999",
       .cells = {{11, 10, 10}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 1, 998, 8),
       .sounds = Sound(SoundPickUp, 10, 10) + Sound(SoundEngineDrive, 10, 10),
       .lives = 5,
       .poolLine = "",
       .xAfterStep = 11,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 0}}},
      {.name = "extra tank",
       .cells = {{11, 10, 13}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 1, 499, 8),
       .sounds = Sound(SoundPickUp, 10, 10) + Sound(SoundEngineDrive, 10, 10),
       .lives = 6,
       .poolLine = "",
       .xAfterStep = 11,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 0}}},
      {.name = "bomb pushed right",
       .cells = {{11, 10, 8}, {12, 10, 6}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 1, 499, 8),
       .sounds = Sound(SoundEnginePush, 10, 10),
       .lives = 5,
       .poolLine = "bomb 0 x=11 y=10 ox=0 oy=0 dir=2",
       .xAfterStep = 11,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 0}, {12, 10, 8}}},
      {.name = "bomb pushed left",
       .cells = {{9, 10, 8}, {8, 10, 6}},
       .key = "LEFT",
       .tankAfterTick = TankLine(1, 10, 10, 0, 1, 499, 8),
       .sounds = Sound(SoundEnginePush, 10, 10),
       .lives = 5,
       .poolLine = "bomb 0 x=9 y=10 ox=0 oy=0 dir=0",
       .xAfterStep = 9,
       .yAfterStep = 10,
       .cellsAfterStep = {{9, 10, 0}, {8, 10, 8}}},
      {.name = "stone pushed right",
       .cells = {{11, 10, 15}, {12, 10, 6}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 1, 499, 8),
       .sounds = Sound(SoundEnginePush, 10, 10),
       .lives = 5,
       .poolLine = "stone 0 x=11 y=10 ox=0 oy=0 dir=2 look=0",
       .xAfterStep = 11,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 0}, {12, 10, 15}}},
      {.name = "stone pushed left keeps its look",
       .cells = {{9, 10, 17}, {8, 10, 6}},
       .key = "LEFT",
       .tankAfterTick = TankLine(1, 10, 10, 0, 1, 499, 8),
       .sounds = Sound(SoundEnginePush, 10, 10),
       .lives = 5,
       .poolLine = "stone 0 x=9 y=10 ox=0 oy=0 dir=0 look=2",
       .xAfterStep = 9,
       .yAfterStep = 10,
       .cellsAfterStep = {{9, 10, 0}, {8, 10, 17}}},
      {.name = "stone against earth",
       .cells = {{11, 10, 15}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 0, 500, 8),
       .sounds = Sound(SoundEngineIdle, 10, 10),
       .lives = 5,
       .poolLine = "",
       .xAfterStep = 10,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 15}}},
      {.name = "bomb against earth",
       .cells = {{11, 10, 8}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 0, 500, 8),
       .sounds = Sound(SoundEngineIdle, 10, 10),
       .lives = 5,
       .poolLine = "",
       .xAfterStep = 10,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 8}}},
      {.name = "stone against a bomb",
       .cells = {{11, 10, 16}, {12, 10, 8}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 0, 500, 8),
       .sounds = Sound(SoundEngineIdle, 10, 10),
       .lives = 5,
       .poolLine = "",
       .xAfterStep = 10,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 16}, {12, 10, 8}}},
      {.name = "stone pushed up",
       .cells = {{10, 9, 15}, {10, 8, 6}},
       .key = "UP",
       .tankAfterTick = TankLine(1, 10, 10, 1, 0, 500, 8),
       .sounds = Sound(SoundEngineIdle, 10, 10),
       .lives = 5,
       .poolLine = "",
       .xAfterStep = 10,
       .yAfterStep = 10,
       .cellsAfterStep = {{10, 9, 15}}},
      {.name = "bomb pushed up",
       .cells = {{10, 9, 8}, {10, 8, 6}},
       .key = "UP",
       .tankAfterTick = TankLine(1, 10, 10, 1, 0, 500, 8),
       .sounds = Sound(SoundEngineIdle, 10, 10),
       .lives = 5,
       .poolLine = "",
       .xAfterStep = 10,
       .yAfterStep = 10,
       .cellsAfterStep = {{10, 9, 8}}},
      // The stone below falls away in this tick; the tank still may not push it down.
      {.name = "stone pushed down",
       .cells = {{10, 11, 15}, {10, 12, 6}},
       .key = "DOWN",
       .tankAfterTick = TankLine(1, 10, 10, 3, 0, 500, 8),
       .sounds = Sound(SoundEngineIdle, 10, 10),
       .lives = 5,
       .poolLine = "stone 0 x=10 y=11 ox=0 oy=0 dir=3 look=0",
       .xAfterStep = 10,
       .yAfterStep = 10,
       .cellsAfterStep = {{10, 12, 15}}},
      // Nothing under it: the stone falls and the tank follows into its cell.
      {.name = "stone about to fall",
       .cells = {{11, 10, 15}, {12, 10, 6}, {11, 11, 6}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 1, 499, 8),
       .sounds = Sound(SoundEnginePush, 10, 10),
       .lives = 5,
       .poolLine = "stone 0 x=11 y=10 ox=0 oy=0 dir=3 look=0",
       .xAfterStep = 11,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 0}, {11, 11, 15}}},
      {.name = "bomb about to fall",
       .cells = {{11, 10, 8}, {12, 10, 6}, {11, 11, 6}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 1, 499, 8),
       .sounds = Sound(SoundEnginePush, 10, 10),
       .lives = 5,
       .poolLine = "bomb 0 x=11 y=10 ox=0 oy=0 dir=3",
       .xAfterStep = 11,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 0}, {11, 11, 12}}},
      // The cell beyond is tested first: earth there blocks even a falling stone.
      {.name = "stone about to fall, earth beyond",
       .cells = {{11, 10, 15}, {11, 11, 6}},
       .key = "RIGHT",
       .tankAfterTick = TankLine(1, 10, 10, 2, 0, 500, 8),
       .sounds = Sound(SoundEngineIdle, 10, 10),
       .lives = 5,
       .poolLine = "stone 0 x=11 y=10 ox=0 oy=0 dir=3 look=0",
       .xAfterStep = 10,
       .yAfterStep = 10,
       .cellsAfterStep = {{11, 10, 6}, {11, 11, 15}}},
      {.name = "yellow mutant ahead",
       .cells = {{9, 10, 1}},
       .key = "LEFT",
       .tankAfterTick = TankLine(0, 10, 10, 0, 0, 500, 8),
       .sounds = Sound(SoundStopLoops, 0, 0),
       .lives = 4,
       .poolLine = "explosion 0 x=10 y=10 phase=1 fresh=0",
       .xAfterStep = 10,
       .yAfterStep = 10,
       .cellsAfterStep = {{10, 10, 12}}},
      {.name = "purple mutant ahead",
       .cells = {{9, 10, 2}},
       .key = "LEFT",
       .tankAfterTick = TankLine(0, 10, 10, 0, 0, 500, 8),
       .sounds = Sound(SoundStopLoops, 0, 0),
       .lives = 4,
       .poolLine = "explosion 0 x=10 y=10 phase=1 fresh=0",
       .xAfterStep = 10,
       .yAfterStep = 10,
       .cellsAfterStep = {{10, 10, 12}}},
  };
  // Builds a script per case, plays it, then splits the output at the second tank line into what
  // the tick did and what the finished step left behind.
  for (const Case& c : cases) {
    // The direction key is the start key too, so no idle tick comes first and its sound cannot mix
    // with the expected ones.
    std::string script = Start(c.cells, std::string("key ") + c.key) +
                         "show tank\nshow sounds\nshow game\nshow pools\n" + "step\nshow tank\n";
    for (const Cell& cell : c.cellsAfterStep)
      script += "show cell " + std::to_string(cell.x) + " " + std::to_string(cell.y) + "\n";
    const std::string out = Play(script);
    const std::vector<std::string> tanks = LinesOf(out, "tank ");
    ASSERT_EQ(tanks.size(), 2u) << c.name;
    EXPECT_EQ(tanks[0] + "\n", c.tankAfterTick) << c.name;
    // The search for the second tank line starts behind the first. A blocked tank prints the same
    // line twice, and a plain find would return the first one and cut the output too early.
    const size_t stepAt = out.find(tanks[1], out.find(tanks[0]) + tanks[0].size());
    EXPECT_EQ(Only(out.substr(0, stepAt), "sound "), c.sounds) << c.name;
    EXPECT_EQ(Field(Only(out, "game "), "lives"), c.lives) << c.name;
    // An empty poolLine means that nothing is checked, not that the pools are expected to be
    // empty.
    if (!c.poolLine.empty()) {
      EXPECT_EQ(Count(out, c.poolLine + "\n"), 1) << c.name << "\n" << out;
    }
    EXPECT_EQ(Field(tanks[1], "x"), c.xAfterStep) << c.name;
    EXPECT_EQ(Field(tanks[1], "y"), c.yAfterStep) << c.name;
    std::string cellsWanted;
    // Rebuilds the expected lines in the order in which the script asked for them, so one
    // comparison covers all the cells.
    for (const Cell& cell : c.cellsAfterStep) cellsWanted += CellLine(cell.x, cell.y, cell.code);
    EXPECT_EQ(Only(out.substr(stepAt), "cell "), cellsWanted) << c.name;
  }
}

// Touching a mutant costs the tank: lives go from 5 to 4 and the level is not won.
TEST(TankAhead, DrivingIntoAMutantLosesATankAndNoEngineSoundFollows) {
  const std::string out = Play(Start({{9, 10, 2}, {20, 20, 1}}, "key LEFT") + "show game\nshow sounds\n");
  const std::string game = Only(out, "game ");
  EXPECT_EQ(Field(game, "banner"), 1);  // DROID TERMINATED
  EXPECT_EQ(Field(game, "lives"), 4);
  EXPECT_EQ(Field(game, "won"), 0);
  // This stop is reported at (0, 0). The stop from an engine without fuel carries the tank's own
  // cell instead, so the two can be told apart. Any idle or drive sound after it would fail the
  // comparison.
  EXPECT_EQ(Only(out, "sound "), Sound(SoundStopLoops, 0, 0));
}

namespace {

// A scripted play from the default start, with every printed tank line expected in full.
struct Trace {
  const char* name;
  const char* script;              // after the first (idle) decision tick
  std::vector<std::string> tanks;  // every `show tank`, in order
};

// Plays each trace in a world of its own, on a board that holds only the tank besides the default
// cells.
void RunTraces(const std::vector<Trace>& traces) {
  for (const Trace& t : traces) {
    const std::string out = Play(Start({}) + t.script);
    const std::vector<std::string> got = LinesOf(out, "tank ");
    // The count is asserted first so that the loop below can index both lists. ASSERT_EQ returns
    // from this function, so a wrong count also ends the traces after it.
    ASSERT_EQ(got.size(), t.tanks.size()) << t.name << "\n" << out;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i] + "\n", t.tanks[i]) << t.name << ", show " << i + 1;
  }
}

}  // namespace

// A press made since the last tick survives its release until the next tick, while a key carried
// over from an earlier tick stops counting as soon as it is released. In the first trace RIGHT is
// tapped, so the first tick drives to (11, 10) for one unit of fuel and the second finds no
// direction and stands. In the second trace two held steps lead to y = 12 and fuel 498.
TEST(TankLatches, TapsHoldsAndReleases) {
  RunTraces({
      {"a tap between two ticks moves once",
       "tap RIGHT\ntick\nshow tank\nstep\ntick\nshow tank\nstep\nshow tank\n",
       {TankLine(1, 10, 10, 2, 1, 499, 8), TankLine(1, 11, 10, 2, 0, 499, 8), TankLine(1, 11, 10, 2, 0, 499, 8)}},
      {"a held key keeps moving; released, it stops at the next tick",
       "key DOWN\ntick\nstep\ntick\nstep\nshow tank\nrelease DOWN\ntick\nshow tank\nstep\nshow tank\n",
       {TankLine(1, 10, 12, 3, 1, 498, 8), TankLine(1, 10, 12, 3, 0, 498, 8), TankLine(1, 10, 12, 3, 0, 498, 8)}},
      {"held at the last tick, released and tapped again: the tap still moves it",
       "key LEFT\ntick\nstep\ntap LEFT\ntick\nshow tank\n",
       {TankLine(1, 9, 10, 0, 1, 498, 8)}},
      {"a tap of turn between two ticks turns on the spot",
       "tap SHIFT\nkey UP\ntick\nshow tank\n",
       {TankLine(1, 10, 10, 1, 0, 500, 8)}},
      {"held at the last tick, released and held again: moves",
       "key LEFT\ntick\nstep\nrelease LEFT\nkey LEFT\ntick\nshow tank\n",
       {TankLine(1, 9, 10, 0, 1, 498, 8)}},
      {"a tapped key counts beside a held one",
       "tap UP\nkey LEFT\ntick\nshow tank\n",
       {TankLine(1, 10, 10, 1, 1, 499, 8)}},
  });
}

// The held state belongs to the direction, not to the key. LEFT is held for one step, then O is
// released without ever having been pressed, and the tank stops all the same. For each direction
// every one of its keys is held once and released once.
TEST(TankLatches, ReleasingAnyKeyOfADirectionClearsIt) {
  struct Case {
    const char* hold;
    const char* release;
    int x, y, dir;
  } cases[] = {{"LEFT", "O", 9, 10, 0},   {"O", "NUMPAD4", 9, 10, 0},  {"NUMPAD4", "LEFT", 9, 10, 0},
               {"UP", "Q", 10, 9, 1},     {"Q", "NUMPAD8", 10, 9, 1},  {"NUMPAD8", "UP", 10, 9, 1},
               {"RIGHT", "P", 11, 10, 2}, {"P", "NUMPAD6", 11, 10, 2}, {"NUMPAD6", "RIGHT", 11, 10, 2},
               {"DOWN", "A", 10, 11, 3},  {"A", "NUMPAD2", 10, 11, 3}, {"NUMPAD2", "DOWN", 10, 11, 3}};
  for (const Case& c : cases) {
    const std::string out =
        Play(Start({}) + "key " + c.hold + "\ntick\nstep\nrelease " + c.release + "\ntick\nshow tank\n");
    // One step taken and no second one: the tank stands on the neighbouring cell, moving is 0 and
    // fuel is 499.
    EXPECT_EQ(Only(out, "tank "), TankLine(1, c.x, c.y, c.dir, 0, 499, 8))
        << "hold " << c.hold << ", release " << c.release;
  }
}

// The order of pressing makes no difference, which is why several pairs are listed both ways
// round. With LEFT, UP and RIGHT down together, RIGHT wins and the result is direction 2.
TEST(TankLatches, DownBeatsRightBeatsUpBeatsLeft) {
  struct Case {
    std::vector<const char*> keys;
    int dir;
  } cases[] = {
      {{"LEFT", "UP"}, 1},
      {{"UP", "LEFT"}, 1},
      {{"UP", "RIGHT"}, 2},
      {{"RIGHT", "UP"}, 2},
      {{"RIGHT", "DOWN"}, 3},
      {{"DOWN", "RIGHT"}, 3},
      {{"LEFT", "RIGHT"}, 2},
      {{"LEFT", "DOWN"}, 3},
      {{"UP", "DOWN"}, 3},
      {{"LEFT", "UP", "RIGHT"}, 2},
      {{"DOWN", "UP", "RIGHT", "LEFT"}, 3},
  };
  for (const Case& c : cases) {
    std::string script = Start({});
    std::string name;
    // The comma operator keeps both appends inside the loop's single statement; a semicolon there
    // would take the second one out of the loop, where k does not exist.
    for (const char* k : c.keys) script += std::string("key ") + k + "\n", name += std::string(k) + " ";
    const std::string out = Play(script + "tick\nshow tank\n");
    EXPECT_EQ(Only(out, "tank "), TankLine(1, 10, 10, c.dir, 1, 499, 8)) << name;
  }
  // A tap latched since the last tick counts like a held key.
  const std::string out = Play(Start({}) + "tap DOWN\nkey LEFT\ntick\nshow tank\n");
  // Down was only tapped and left is still held, yet down wins: the priority is applied to latched
  // taps and held keys alike.
  EXPECT_EQ(Only(out, "tank "), TankLine(1, 10, 10, 3, 1, 499, 8));
}

// One row for each key, grouped by effect: four directions with three keys each, five bomb keys,
// three turn keys and T. Direction rows cost a unit of fuel, bomb rows a bomb, and turn rows
// neither.
TEST(TankKeys, EveryKeyOfTheTableActs) {
  struct Case {
    const char* key;
    const char* script;  // %K is the key
    std::string tank;
    // The cell printed is (11, 10), straight ahead of the starting tank. Left empty, it stands for
    // untouched earth, code 5.
    std::string cell;  // a cell line expected, or empty
  } cases[] = {
      {"LEFT", "key %K\ntick\n", TankLine(1, 10, 10, 0, 1, 499, 8), ""},
      {"O", "key %K\ntick\n", TankLine(1, 10, 10, 0, 1, 499, 8), ""},
      {"NUMPAD4", "key %K\ntick\n", TankLine(1, 10, 10, 0, 1, 499, 8), ""},
      {"UP", "key %K\ntick\n", TankLine(1, 10, 10, 1, 1, 499, 8), ""},
      {"Q", "key %K\ntick\n", TankLine(1, 10, 10, 1, 1, 499, 8), ""},
      {"NUMPAD8", "key %K\ntick\n", TankLine(1, 10, 10, 1, 1, 499, 8), ""},
      {"RIGHT", "key %K\ntick\n", TankLine(1, 10, 10, 2, 1, 499, 8), ""},
      {"P", "key %K\ntick\n", TankLine(1, 10, 10, 2, 1, 499, 8), ""},
      {"NUMPAD6", "key %K\ntick\n", TankLine(1, 10, 10, 2, 1, 499, 8), ""},
      {"DOWN", "key %K\ntick\n", TankLine(1, 10, 10, 3, 1, 499, 8), ""},
      {"A", "key %K\ntick\n", TankLine(1, 10, 10, 3, 1, 499, 8), ""},
      {"NUMPAD2", "key %K\ntick\n", TankLine(1, 10, 10, 3, 1, 499, 8), ""},
      {"SPACE", "tap %K\ntick\n", TankLine(1, 10, 10, 2, 0, 500, 7), CellLine(11, 10, 8)},
      {"CTRL", "tap %K\ntick\n", TankLine(1, 10, 10, 2, 0, 500, 7), CellLine(11, 10, 8)},
      {"INSERT", "tap %K\ntick\n", TankLine(1, 10, 10, 2, 0, 500, 7), CellLine(11, 10, 8)},
      {"M", "tap %K\ntick\n", TankLine(1, 10, 10, 2, 0, 500, 7), CellLine(11, 10, 8)},
      {"NUMPAD0", "tap %K\ntick\n", TankLine(1, 10, 10, 2, 0, 500, 7), CellLine(11, 10, 8)},
      {"SHIFT", "key %K\nkey UP\ntick\n", TankLine(1, 10, 10, 1, 0, 500, 8), ""},
      {"CLEAR", "key %K\nkey UP\ntick\n", TankLine(1, 10, 10, 1, 0, 500, 8), ""},
      {"NUMPAD5", "key %K\nkey UP\ntick\n", TankLine(1, 10, 10, 1, 0, 500, 8), ""},
      {"T", "key %K\ntick\n", TankLine(0, 10, 10, 2, 0, 500, 8), ""},
  };
  for (const Case& c : cases) {
    std::string script = c.script;
    // Searches from the start again after each replacement. This ends because no key name contains
    // %K itself.
    for (size_t at = script.find("%K"); at != std::string::npos; at = script.find("%K")) script.replace(at, 2, c.key);
    const std::string out = Play(Start({}) + script + "show tank\nshow cell 11 10\n");
    EXPECT_EQ(Only(out, "tank "), c.tank) << c.key;
    // Earth is expected even in the rows that drive right, since the target is not dug until the
    // tank arrives there.
    EXPECT_EQ(Only(out, "cell "), c.cell.empty() ? CellLine(11, 10, 5) : c.cell) << c.key;
  }
}

// Turn, direction and bomb fall in the same tick, and the turn is applied first: the bomb lands
// below on (10, 11), while the cell to the right stays earth.
TEST(TankTurn, ShiftTurnsOnTheSpotAndTheBombGoesTheNewWay) {
  const std::string out =
      Play(Start({}) + "show sounds\nkey SHIFT\nkey DOWN\ntap SPACE\ntick\nshow tank\nshow sounds\n" +
           "show cell 10 11\nshow cell 11 10\nstep\nshow tank\n");
  const std::vector<std::string> tanks = LinesOf(out, "tank ");
  ASSERT_EQ(tanks.size(), 2u);
  EXPECT_EQ(tanks[0] + "\n", TankLine(1, 10, 10, 3, 0, 500, 7));
  // The first idle sound belongs to the start tick; the tick under test gives the bomb sound and
  // then idle, as turning is not driving.
  EXPECT_EQ(Only(out, "sound "),
            Sound(SoundEngineIdle, 10, 10) + Sound(SoundBombDown, 10, 11) + Sound(SoundEngineIdle, 10, 10));
  EXPECT_EQ(Only(out, "cell "), CellLine(10, 11, 8) + CellLine(11, 10, 5));
  // The step changes nothing, because a turn on the spot leaves moving at 0.
  EXPECT_EQ(tanks[1] + "\n", TankLine(1, 10, 10, 3, 0, 500, 7));
}

// After a bomb is put, the next tick only clears bombKeyUsed and puts none, so a held key acts on
// alternate ticks: six ticks give three bombs and leave 5. In the last case twenty ticks would
// allow ten, but the supply ends at 8.
TEST(TankBombs, AHeldKeyPutsABombEveryOtherTick) {
  // An open shaft to the right, so every bomb falls away and frees the cell ahead.
  std::vector<Cell> shaft;
  for (int y = 10; y <= 24; ++y) shaft.push_back({11, y, 6});
  struct Case {
    const char* name;
    const char* script;
    int bombsPut, bombsLeft;
  } cases[] = {
      {"held for six ticks", "key SPACE\ntick 6\n", 3, 5},
      {"one tap, four ticks", "tap SPACE\ntick 4\n", 1, 7},
      {"held until none are left", "key SPACE\ntick 20\n", 8, 0},
  };
  for (const Case& c : cases) {
    const std::string out = Play(Start(shaft) + c.script + "show tank\nshow sounds\n");
    EXPECT_EQ(Count(out, Sound(SoundBombDown, 11, 10)), c.bombsPut) << c.name;
    // Counts bomb sounds at any position. Equal to the count at (11, 10) above, it proves that no
    // bomb was put elsewhere.
    EXPECT_EQ(Count(out, SoundPrefix(SoundBombDown)), c.bombsPut) << c.name;
    EXPECT_EQ(Field(Only(out, "tank "), "bombs"), c.bombsLeft) << c.name;
  }
}

// A failed attempt neither spends a bomb nor sets bombKeyUsed. Were the flag set, the tick after
// the turn would be lost to clearing it and no bomb would appear below.
TEST(TankBombs, AWallAheadWastesNothing) {
  // Held against a wall for three ticks: no bomb. Turned to the earth below
  // with the key still held, the bomb comes at once.
  const std::string out =
      Play(Start({{11, 10, 3}}) + "key SPACE\ntick 3\nshow tank\nshow sounds\nkey SHIFT\nkey DOWN\n" +
           "tick\nshow tank\nshow cell 10 11\n");
  const std::vector<std::string> tanks = LinesOf(out, "tank ");
  ASSERT_EQ(tanks.size(), 2u);
  EXPECT_EQ(tanks[0] + "\n", TankLine(1, 10, 10, 2, 0, 500, 8));
  // The two tank lines differ in direction, 2 against 3, so the search finds the second one and
  // the count covers just the ticks at the wall.
  EXPECT_EQ(Count(out.substr(0, out.find(tanks[1])), SoundPrefix(SoundBombDown)), 0);
  EXPECT_EQ(tanks[1] + "\n", TankLine(1, 10, 10, 3, 0, 500, 7));
  EXPECT_EQ(Only(out, "cell "), CellLine(10, 11, 8));
}

// Within one tick the bomb is put before the move is decided. The tank then finds its own bomb
// ahead and pushes it, which works because (12, 10) was made empty; earth there would block the
// push.
TEST(TankBombs, ABombPutWhileDrivingSidewaysIsPushedAtOnce) {
  const std::string out =
      Play(Start({{12, 10, 6}}) + "show sounds\nkey RIGHT\nkey SPACE\ntick\nshow tank\nshow sounds\nshow pools\n" +
           "step\nshow tank\nshow cell 11 10\nshow cell 12 10\n");
  const std::vector<std::string> tanks = LinesOf(out, "tank ");
  ASSERT_EQ(tanks.size(), 2u);
  EXPECT_EQ(tanks[0] + "\n", TankLine(1, 10, 10, 2, 1, 499, 7));
  // The order of the sounds shows the order of the work: idle from the start tick, then the bomb,
  // then the push.
  EXPECT_EQ(Only(out, "sound "),
            Sound(SoundEngineIdle, 10, 10) + Sound(SoundBombDown, 11, 10) + Sound(SoundEnginePush, 10, 10));
  EXPECT_EQ(Only(out, "bomb "), "bomb 0 x=11 y=10 ox=0 oy=0 dir=2\n");
  // One bomb and one unit of fuel are spent, and the tank stands where the bomb was put, with the
  // bomb one cell further on.
  EXPECT_EQ(tanks[1] + "\n", TankLine(1, 11, 10, 2, 1, 499, 7));
  EXPECT_EQ(Only(out, "cell "), CellLine(11, 10, 0) + CellLine(12, 10, 8));
}

// Sounds are shown once before the mark, because showing them uses them up; the idle sound of the
// start tick thus stays out of the part that is compared.
TEST(TankSelfDestruct, TBlowsTheTankUpWhereItStands) {
  const std::string out = AfterMark(Play(Start({{20, 20, 2}}) + "show sounds\n" + kMark +
                                         "key T\ntick\nshow tank\nshow sounds\nshow game\nshow pools\n"));
  // The tank is gone, but its cell, direction, fuel and bombs keep their last values.
  EXPECT_EQ(Only(out, "tank "), TankLine(0, 10, 10, 2, 0, 500, 8));
  EXPECT_EQ(Only(out, "sound "), Sound(SoundStopLoops, 0, 0));
  const std::string game = Only(out, "game ");
  EXPECT_EQ(Field(game, "lives"), 4);
  EXPECT_EQ(Field(game, "banner"), 1);
  EXPECT_EQ(Only(out, "explosion "), "explosion 0 x=10 y=10 phase=1 fresh=0\n");

  // Held with a direction: no fuel burnt and no engine sound.
  const std::string driving =
      AfterMark(Play(Start({}) + "show sounds\n" + kMark + "key RIGHT\nkey T\ntick\nshow tank\nshow sounds\n"));
  // RIGHT is held as well, but the tank is destroyed before a move is paid for: fuel stays at 500,
  // and the stop is the only sound.
  EXPECT_EQ(Field(Only(driving, "tank "), "alive"), 0);
  EXPECT_EQ(Field(Only(driving, "tank "), "fuel"), 500);
  EXPECT_EQ(Only(driving, "sound "), Sound(SoundStopLoops, 0, 0));
}

// Releasing RETURN clears the request made with T although T is still down. Unlike a tapped
// direction, the request does not survive a release that comes before the tick.
TEST(TankSelfDestruct, ReleasingReturnCancelsTheKey) {
  const std::string out = Play(Start({}) + "key T\nrelease RETURN\ntick\nshow tank\n");
  EXPECT_EQ(Only(out, "tank "), TankLine(1, 10, 10, 2, 0, 500, 8));
}

// Fuel and the bomb latch, with the tank called directly.
class TankDirect : public ::testing::Test {
 protected:
  // Places the tank by hand, since there is no script to load a level. It faces right after Place,
  // so the cell ahead is (11, 10), earth unless a test changes it. Tests with several cases call
  // this again to start each one clean.
  void SetUp() override {
    FreshWorld();
    gTank.Place(10, 10);
    gTank.alive = true;
    gTank.fuel = 500;
    gTank.bombs = 8;
    gBoard.SetCell(10, 10, CellTank);
    gGame.lives = 3;
  }
  // Sets both flags, as for a key that is down. The pressed flag serves one tick, and the held
  // flag keeps the direction alive over further ticks.
  static void HoldRight() { gControls.rightHeld = gControls.rightPressed = true; }
};

// A move needs at least one unit and pays it at once, so a tank with fuel 1 still digs its way to
// (11, 10) and ends with 0.
TEST_F(TankDirect, TheLastUnitOfFuelStillMovesThenTheEngineFallsSilent) {
  gTank.fuel = 1;
  HoldRight();
  gTank.TankUpdate();
  EXPECT_TRUE(gTank.moving);
  EXPECT_EQ(gTank.fuel, 0);
  EXPECT_EQ(TakeSounds(), Sound(SoundEngineDig, 10, 10));
  // Finishing the step and marking the board are done by hand here, in that order: the mark
  // belongs on the cell the tank has arrived on.
  gTank.FinishStep();
  gTank.MarkTankCell();
  gTank.TankUpdate();
  // FinishStep left the flag set; it is this second decision, with the key still held but no fuel,
  // that clears it.
  EXPECT_FALSE(gTank.moving);
  EXPECT_EQ(gTank.fuel, 0);
  EXPECT_EQ(gTank.cellX, 11);
  EXPECT_EQ(TakeSounds(), Sound(SoundStopLoops, 11, 10));
}

// Standing with any fuel gives the idle sound; standing with none gives a stop at the tank's cell.
// Holding a direction does not change that at fuel 0, although the earth ahead could be dug.
TEST_F(TankDirect, EngineSoundOfAStandingTankDependsOnFuel) {
  struct Case {
    int fuel;
    bool held;
    std::string sound;
  } cases[] = {{5, false, Sound(SoundEngineIdle, 10, 10)},
               {0, false, Sound(SoundStopLoops, 10, 10)},
               {0, true, Sound(SoundStopLoops, 10, 10)},
               {1, false, Sound(SoundEngineIdle, 10, 10)}};
  for (const Case& c : cases) {
    // Starts each case from a new world, so that neither sounds nor a held direction carry over
    // from the one before.
    SetUp();
    gTank.fuel = c.fuel;
    if (c.held) HoldRight();
    gTank.TankUpdate();
    EXPECT_FALSE(gTank.moving) << "fuel " << c.fuel;
    // In the row with the key held this also shows that fuel does not drop below 0.
    EXPECT_EQ(gTank.fuel, c.fuel);
    EXPECT_EQ(TakeSounds(), c.sound) << "fuel " << c.fuel << (c.held ? ", key held" : "");
  }
}

// The pick-up is handled before the fuel is looked at, and the box leaves the board only when the
// tank drives onto its cell. A tank that cannot move therefore gains 8 at each tick: 16, 24, 32.
TEST_F(TankDirect, WithNoFuelABoxAheadIsCountedAtEveryTick) {
  gTank.fuel = 0;
  gBoard.SetCell(11, 10, CellBombBox);
  HoldRight();
  for (int tick = 1; tick <= 3; ++tick) {
    gTank.TankUpdate();
    EXPECT_EQ(gTank.bombs, 8 + 8 * tick) << "tick " << tick;
    EXPECT_FALSE(gTank.moving);
    EXPECT_EQ(gTank.fuel, 0);
    EXPECT_EQ(TakeSounds(), Sound(SoundPickUp, 10, 10) + Sound(SoundStopLoops, 10, 10)) << "tick " << tick;
  }
  EXPECT_EQ(gBoard.GetCell(11, 10), CellBombBox);
}

// A barrel adds 500, the sum is capped at 999, and only then is the unit for the move taken. From
// 498 that gives 998 - 1 = 997; from 800 it gives 999 - 1 = 998. A tank with fuel 0 can move again
// in the same tick, because the refill comes first.
TEST_F(TankDirect, AFuelBarrelFillsUpToTheCapBeforeTheMoveIsPaid) {
  struct Case {
    int fuel, after;
  } cases[] = {{0, 499}, {1, 500}, {498, 997}, {499, 998}, {800, 998}, {999, 998}};
  for (const Case& c : cases) {
    SetUp();
    gTank.fuel = c.fuel;
    gBoard.SetCell(11, 10, CellFuelBarrel);
    HoldRight();
    gTank.TankUpdate();
    EXPECT_TRUE(gTank.moving) << "fuel " << c.fuel;
    EXPECT_EQ(gTank.fuel, c.after) << "fuel " << c.fuel;
    EXPECT_EQ(TakeSounds(), Sound(SoundPickUp, 10, 10) + Sound(SoundEngineDrive, 10, 10)) << "fuel " << c.fuel;
  }
}

// A bomb is put when the key is pressed, bombKeyUsed is clear, bombs are left and the cell ahead
// is earth or empty. Success sets the flag. In the rows that start with it set, the tick puts
// nothing and clears it, whether or not the key is down.
TEST_F(TankDirect, BombLatch) {
  struct Case {
    bool pressed, held, usedBefore;
    int bombs;
    CellCode ahead;
    // A refused attempt leaves usedAfter false, so a key that stays down can succeed on the very
    // next tick.
    bool put, usedAfter;
  } cases[] = {
      {true, true, false, 3, CellEarth, true, true},      {true, false, false, 3, CellEmpty, true, true},
      {true, true, false, 3, CellHardWall, false, false}, {true, true, false, 3, CellBombBox, false, false},
      {true, true, false, 3, CellStone0, false, false},   {true, true, false, 0, CellEmpty, false, false},
      {true, true, true, 3, CellEmpty, false, false},     {false, false, true, 3, CellEmpty, false, false},
      {false, false, false, 3, CellEmpty, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    gBoard.SetCell(11, 10, c.ahead);
    gControls.bombPressed = c.pressed;
    gControls.bombHeld = c.held;
    gTank.bombKeyUsed = c.usedBefore;
    gTank.bombs = c.bombs;
    gTank.TankUpdate();
    const std::string name = std::string(c.pressed ? "pressed" : "not pressed") + (c.usedBefore ? ", used" : "") +
                             ", bombs " + std::to_string(c.bombs) + ", ahead " + std::to_string(c.ahead);
    // The explicit CellCode gives both arms of the conditional the same type. A refused bomb must
    // leave the cell ahead exactly as it was.
    EXPECT_EQ(gBoard.GetCell(11, 10), c.put ? CellCode{CellBomb} : c.ahead) << name;
    EXPECT_EQ(gTank.bombs, c.put ? c.bombs - 1 : c.bombs) << name;
    EXPECT_EQ(gTank.bombKeyUsed, c.usedAfter) << name;
    // No direction is held in these cases, so the tank stands and its idle sound follows the bomb
    // sound, if there is one.
    EXPECT_EQ(TakeSounds(), (c.put ? Sound(SoundBombDown, 11, 10) : std::string()) + Sound(SoundEngineIdle, 10, 10))
        << name;
    // In the second row the key is pressed but not held, so the latch is false after the tick; in
    // the first it stays true.
    EXPECT_EQ(gControls.bombPressed, c.held) << name << ": the latch is rewritten from the held flag";
  }
}

TEST_F(TankDirect, EarthUnderTheTankIsDugAway) {
  // Replaces the tank mark from SetUp with earth. No key is held, so the tick clears the cell
  // under a standing tank, not only under one that drives.
  gBoard.SetCell(10, 10, CellEarth);
  gTank.TankUpdate();
  EXPECT_EQ(gBoard.GetCell(10, 10), CellEmpty);
}
