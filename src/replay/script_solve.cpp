// Commands that help to write level solutions: they play as a player would,
// through the same key messages, one decision tick at a time, and stop the
// run loudly when the game does not go the way the solution expects.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "platform/messages.h"
#include "replay/script.h"

namespace {

struct SolveError {
  std::string reason;
};

// The direction keys the solution holds right now, and where play started.
bool gHeld[4] = {false, false, false, false};
uint64_t gStartTick = 0;
bool gStarted = false;
// What the solution has spent: cells driven (one fuel each) and bombs put down.
int gMoves = 0;
int gBombsPut = 0;

const int kDirKey[4] = {VkLeft, VkUp, VkRight, VkDown};
const char kDirLetter[4] = {'L', 'U', 'R', 'D'};

int DirOf(const std::string& w) {
  if (w == "L" || w == "LEFT") return 0;
  if (w == "U" || w == "UP") return 1;
  if (w == "R" || w == "RIGHT") return 2;
  if (w == "D" || w == "DOWN") return 3;
  return -1;
}

long long Num(const std::vector<std::string>& w, size_t i, long long lo, long long hi, const char* what) {
  if (i >= w.size()) throw SolveError{std::string("missing ") + what};
  char* end = nullptr;
  const long long v = std::strtoll(w[i].c_str(), &end, 10);
  if (w[i].empty() || *end != '\0') throw SolveError{std::string("bad ") + what + " '" + w[i] + "'"};
  if (v < lo || v > hi)
    throw SolveError{std::string(what) + " " + w[i] + " outside " + std::to_string(lo) + ".." + std::to_string(hi)};
  return v;
}

void Send(MessageKind kind, int code) { MainWindowProc(Message{kind, code}); }

// Holds exactly the given direction (-1: none), as a player's fingers would.
void Hold(int dir) {
  for (int d = 0; d < 4; ++d) {
    if (gHeld[d] && d != dir) Send(MessageKind::KeyUp, kDirKey[d]), gHeld[d] = false;
  }
  if (dir >= 0 && !gHeld[dir]) Send(MessageKind::KeyDown, kDirKey[dir]), gHeld[dir] = true;
}

std::string Where() {
  char buf[96];
  std::snprintf(buf, sizeof buf, " (tank at %d %d, tick %llu)", gTank.cellX, gTank.cellY,
                static_cast<unsigned long long>(gFrame.decisionTicks - gStartTick));
  return buf;
}

// Runs 20 ms frames until one more decision tick has run and its step is
// complete: every mover stands on its new cell and the next frame decides.
void OneTick() {
  const uint64_t target = gFrame.decisionTicks + 1;
  for (int frames = 0; gFrame.decisionTicks < target; ++frames) {
    if (frames >= 1000) throw SolveError{"no decision tick runs (paused or won?)"};
    RunSimFrame(20);
  }
  for (int frames = 0; !gFrame.stepDone && !gGame.levelWon; ++frames) {
    if (frames >= 1000) throw SolveError{"the step never completes"};
    RunSimFrame(20);
  }
}

void CheckAlive() {
  if (!gTank.alive) throw SolveError{"the tank was destroyed" + Where()};
}

int TotalMutants() { return gYellowMutants.count + gPurpleMutants.count; }

bool Calm() {
  for (const FallingStone& s : gStones.stones)
    if (s.inUse) return false;
  for (const FallingBomb& b : gBombs.bombs)
    if (b.inUse) return false;
  for (const Explosion& e : gExplosions.explosions)
    if (e.inUse) return false;
  // A stone or bomb resting over empty ground falls on at the next tick.
  for (int x = 1; x < 25; ++x)
    for (int y = 1; y < 25; ++y) {
      const CellCode c = gBoard.GetCell(x, y);
      if ((IsStone(c) || c == CellBomb) && gBoard.GetCell(x, y + 1) == CellEmpty) return false;
    }
  return true;
}

// A condition of `wait until` and `expect`; words from index i.
bool Holds(const std::vector<std::string>& w, size_t i) {
  if (i >= w.size()) throw SolveError{"missing condition"};
  const std::string& c = w[i];
  if (c == "won") return gGame.levelWon;
  if (c == "alive") return gTank.alive;
  if (c == "calm") return Calm();
  if (c == "yellow") return gYellowMutants.count <= Num(w, i + 1, 0, 50, "count");
  if (c == "purple") return gPurpleMutants.count <= Num(w, i + 1, 0, 50, "count");
  if (c == "mutants") return TotalMutants() <= Num(w, i + 1, 0, 100, "count");
  if (c == "mushrooms") return gMushrooms.count <= Num(w, i + 1, 0, 500, "count");
  if (c == "tank") return gTank.cellX == Num(w, i + 1, 0, 25, "x") && gTank.cellY == Num(w, i + 2, 0, 25, "y");
  if (c == "cell")
    return gBoard.GetCell(static_cast<int>(Num(w, i + 1, 0, 25, "x")), static_cast<int>(Num(w, i + 2, 0, 25, "y"))) ==
           Num(w, i + 3, 0, 18, "code");
  if (c == "mutant") {
    // A live mutant on that cell, facing that way when a direction is given.
    const int x = static_cast<int>(Num(w, i + 1, 0, 25, "x")), y = static_cast<int>(Num(w, i + 2, 0, 25, "y"));
    const int d = i + 3 < w.size() ? DirOf(w[i + 3]) : -1;
    auto at = [&](const auto& pool) {
      for (const auto& m : pool.mutants)
        if (m.inUse && m.cellX == x && m.cellY == y && (d < 0 || m.direction == d)) return true;
      return false;
    };
    return at(gYellowMutants) || at(gPurpleMutants);
  }
  if (c == "tick") return gFrame.decisionTicks - gStartTick >= static_cast<uint64_t>(Num(w, i + 1, 0, 1000000, "tick"));
  throw SolveError{"unknown condition '" + c + "'"};
}

size_t ConditionWords(const std::vector<std::string>& w, size_t i);

// Conditions joined by "and", from index i; *end is set past the last word.
bool AllHold(const std::vector<std::string>& w, size_t i, size_t* end) {
  bool all = true;
  for (;;) {
    if (i >= w.size()) throw SolveError{"missing condition"};
    all = Holds(w, i) && all;
    i += ConditionWords(w, i);
    if (i < w.size() && w[i] == "and") {
      ++i;
      continue;
    }
    *end = i;
    return all;
  }
}

size_t ConditionWords(const std::vector<std::string>& w, size_t i) {
  const std::string& c = w[i];
  if (c == "yellow" || c == "purple" || c == "mutants" || c == "mushrooms" || c == "tick") return 2;
  if (c == "tank") return 3;
  if (c == "mutant") return i + 3 < w.size() && DirOf(w[i + 3]) >= 0 ? 4 : 3;
  if (c == "cell") return 4;
  return 1;
}

// One step of the tank in direction d: the key is held over the decision
// tick, and the tank must set off (or collect or push) in that direction.
void Step(int d) {
  CheckAlive();
  Hold(d);
  OneTick();
  CheckAlive();
  if (!gTank.moving || gTank.direction != d) throw SolveError{std::string("blocked going ") + kDirLetter[d] + Where()};
  ++gMoves;
}

void Wait(long long n) {
  Hold(-1);
  for (long long i = 0; i < n; ++i) {
    if (gGame.levelWon) return;
    OneTick();
  }
}

// Tokens such as R5, D, .3: a direction letter or "." (stand still), then a
// count. The whole line is read first, so that a bad or too long one plays nothing.
void Go(const std::vector<std::string>& w) {
  if (w.size() < 2) throw SolveError{"missing moves"};
  std::vector<std::pair<int, long long>> moves;
  long long total = 0;  // a line's moves are counted like any count, so that no line runs for ever
  for (size_t i = 1; i < w.size(); ++i) {
    const std::string& t = w[i];
    int d = -1;
    if (t[0] == '.')
      d = 4;
    else
      d = DirOf(std::string(1, t[0]));
    if (d < 0) throw SolveError{"bad move '" + t + "'"};
    long long n = 1;
    if (t.size() > 1) {
      char* end = nullptr;
      n = std::strtoll(t.c_str() + 1, &end, 10);
      if (*end != '\0' || n < 1) throw SolveError{"bad move '" + t + "'"};
    }
    if (n > kMaxScriptCount || (total += n) > kMaxScriptCount)
      throw SolveError{"more than " + std::to_string(kMaxScriptCount) + " moves on one line"};
    moves.emplace_back(d, n);
  }
  for (const auto& [d, n] : moves) {
    for (long long k = 0; k < n; ++k) {
      if (gGame.levelWon) break;  // the world is frozen: nothing more to do
      if (d == 4)
        Wait(1);
      else
        Step(d);
    }
  }
  Hold(-1);
}

// A bomb into the cell ahead at the next decision tick; with a direction the
// tank first turns that way on the spot (the turn key held with it).
void Bomb(const std::vector<std::string>& w) {
  CheckAlive();
  if (gTank.bombKeyUsed) throw SolveError{"the bomb key was used at the last tick" + Where()};
  const int before = gTank.bombs;
  int d = -1;
  if (w.size() > 1) {
    d = DirOf(w[1]);
    if (d < 0) throw SolveError{"bad direction '" + w[1] + "'"};
  }
  Hold(-1);
  if (d >= 0) {
    Send(MessageKind::KeyDown, VkShift);
    Send(MessageKind::KeyDown, kDirKey[d]);
  }
  Send(MessageKind::KeyDown, VkSpace);
  Send(MessageKind::KeyUp, VkSpace);
  if (d >= 0) Send(MessageKind::KeyUp, kDirKey[d]);
  OneTick();
  if (d >= 0) Send(MessageKind::KeyUp, VkShift);
  CheckAlive();
  if (gTank.bombs != before - 1) throw SolveError{"no bomb was put down" + Where()};
  ++gBombsPut;
}

void Face(const std::vector<std::string>& w) {
  CheckAlive();
  const int d = w.size() > 1 ? DirOf(w[1]) : -1;
  if (d < 0) throw SolveError{"missing or bad direction"};
  Hold(-1);
  Send(MessageKind::KeyDown, VkShift);
  Send(MessageKind::KeyDown, kDirKey[d]);
  Send(MessageKind::KeyUp, kDirKey[d]);
  OneTick();
  Send(MessageKind::KeyUp, VkShift);
  CheckAlive();
}

bool Passable(CellCode c) {
  return c == CellEarth || c == CellEmpty || c == CellTank || c == CellBombBox || c == CellFuelBarrel;
}

bool NearMutant(int x, int y) {
  auto near = [&](const auto& pool) {
    for (const auto& m : pool.mutants) {
      if (!m.inUse) continue;
      if (std::abs(m.cellX - x) + std::abs(m.cellY - y) <= 1) return true;
      if (m.moving && std::abs(m.NextX() - x) + std::abs(m.NextY() - y) <= 1) return true;
    }
    return false;
  };
  return near(gYellowMutants) || near(gPurpleMutants);
}

bool Heavy(CellCode c) { return IsStone(c) || c == CellBomb; }

// The first step of a shortest path from the tank to (tx, ty) through earth,
// empty ground, boxes and barrels, away from mutants and never down from
// under a stone or a bomb (which would follow the tank down). -1: none.
int FirstStep(int tx, int ty) {
  int dist[26][26];
  int first[26][26];
  for (auto& row : dist)
    for (int& v : row) v = -1;
  int qx[676], qy[676], head = 0, tail = 0;
  const int sx = gTank.cellX, sy = gTank.cellY;
  dist[sx][sy] = 0;
  first[sx][sy] = -1;
  qx[tail] = sx, qy[tail] = sy, ++tail;
  while (head < tail) {
    const int x = qx[head], y = qy[head];
    ++head;
    if (x == tx && y == ty) return first[x][y];
    for (int d = 0; d < 4; ++d) {
      const int nx = x + kDx[d], ny = y + kDy[d];
      if (nx < 1 || ny < 1 || nx > 24 || ny > 24 || dist[nx][ny] >= 0) continue;
      if (!Passable(gBoard.GetCell(nx, ny)) || NearMutant(nx, ny)) continue;
      if (gStones.StoneHeadingInto(nx, ny) || gBombs.BombHeadingInto(nx, ny)) continue;
      if (d == DirDown && Heavy(gBoard.GetCell(x, y - 1))) continue;
      dist[nx][ny] = dist[x][y] + 1;
      first[nx][ny] = (x == sx && y == sy) ? d : first[x][y];
      qx[tail] = nx, qy[tail] = ny, ++tail;
    }
  }
  return -1;
}

void Drive(const std::vector<std::string>& w) {
  const int tx = static_cast<int>(Num(w, 1, 1, 24, "x"));
  const int ty = static_cast<int>(Num(w, 2, 1, 24, "y"));
  for (int steps = 0; !(gTank.cellX == tx && gTank.cellY == ty); ++steps) {
    CheckAlive();
    if (steps > 700) throw SolveError{"drive takes too long" + Where()};
    const int d = FirstStep(tx, ty);
    if (d < 0) throw SolveError{"no way to " + std::to_string(tx) + " " + std::to_string(ty) + Where()};
    Step(d);
  }
  Hold(-1);
}

void Begin() {
  if (!gControls.paused) throw SolveError{"play has begun already"};
  for (int frames = 0; gBanner.shownMs <= 500; ++frames) {
    if (frames > 1000) throw SolveError{"the message never stays 500 ms"};
    RunSimFrame(20);
  }
  Send(MessageKind::KeyDown, VkReturn);
  Send(MessageKind::KeyUp, VkReturn);
  for (bool& h : gHeld) h = false;
  gStartTick = gFrame.decisionTicks;
  gStarted = true;
  gMoves = 0;
  gBombsPut = 0;
}

char Symbol(CellCode c) {
  static const char kSym[] = "Typ#%._?*BFmX+?oooo";
  return c < sizeof kSym - 1 ? kSym[c] : '?';
}

void ShowMap(std::ostream& out) {
  char grid[26][27];
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 26; ++x) grid[y][x] = Symbol(gBoard.GetCell(x, y));
    grid[y][26] = '\0';
  }
  for (const FallingStone& s : gStones.stones)
    if (s.inUse) grid[s.NextY()][s.NextX()] = 'O';
  for (const FallingBomb& b : gBombs.bombs)
    if (b.inUse) grid[b.NextY()][b.NextX()] = '@';
  for (const auto& m : gYellowMutants.mutants)
    if (m.inUse) grid[m.cellY][m.cellX] = 'y';
  for (const auto& m : gPurpleMutants.mutants)
    if (m.inUse) grid[m.cellY][m.cellX] = 'p';
  if (gTank.alive) grid[gTank.cellY][gTank.cellX] = 'T';
  out << "map    0         1         2\n";
  out << "map    01234567890123456789012345\n";
  for (int y = 0; y < 26; ++y) out << "map " << (y < 10 ? " " : "") << y << ' ' << grid[y] << '\n';
}

void ShowStatus(std::ostream& out) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "status tick=%llu time=%d limit=%d fuel=%d bombs=%d yellow=%d purple=%d mushrooms=%d lives=%d "
                "alive=%d won=%d tank=%d,%d moves=%d bombsput=%d\n",
                static_cast<unsigned long long>(gStarted ? gFrame.decisionTicks - gStartTick : 0), gGame.timeLeft,
                gBoard.timeLimit, gTank.fuel, gTank.bombs, gYellowMutants.count, gPurpleMutants.count, gMushrooms.count,
                gGame.lives, gTank.alive ? 1 : 0, gGame.levelWon ? 1 : 0, gTank.cellX, gTank.cellY, gMoves, gBombsPut);
  out << buf;
}

}  // namespace

void ResetSolver() {
  for (bool& h : gHeld) h = false;
  gStartTick = 0;
  gStarted = false;
  gMoves = 0;
  gBombsPut = 0;
}

int RunSolverCommand(const std::vector<std::string>& w, std::ostream& out, std::string* reason) {
  const std::string& cmd = w[0];
  // A fresh world (a new run in the same process) starts the counts afresh.
  if (gFrame.decisionTicks < gStartTick) gStarted = false, gStartTick = 0;
  try {
    if (cmd == "begin") {
      Begin();
    } else if (cmd == "go") {
      Go(w);
    } else if (cmd == "bomb") {
      Bomb(w);
    } else if (cmd == "face") {
      Face(w);
    } else if (cmd == "drive") {
      Drive(w);
    } else if (cmd == "wait") {
      if (w.size() > 1 && w[1] == "until") {
        size_t n = 0;
        AllHold(w, 2, &n);
        const long long most = w.size() > n ? Num(w, n, 1, kMaxScriptCount, "ticks") : 3000;
        if (w.size() > n + 1) throw SolveError{"unexpected '" + w[n + 1] + "'"};
        Hold(-1);
        long long i = 0;
        while (!AllHold(w, 2, &n)) {
          if (++i > most) throw SolveError{"condition not reached in " + std::to_string(most) + " ticks" + Where()};
          if (gGame.levelWon) throw SolveError{"the level was won first" + Where()};
          OneTick();
          CheckAlive();
        }
      } else {
        Wait(Num(w, 1, 0, kMaxScriptCount, "ticks"));
        CheckAlive();
      }
    } else if (cmd == "expect") {
      size_t n = 0;
      if (!AllHold(w, 1, &n)) {
        std::ostringstream s;
        for (size_t i = 1; i < w.size(); ++i) s << ' ' << w[i];
        throw SolveError{"expected" + s.str() + Where()};
      }
    } else if (cmd == "view") {
      ShowMap(out);
    } else if (cmd == "status") {
      ShowStatus(out);
    } else {
      return 0;
    }
  } catch (const SolveError& e) {
    *reason = e.reason;
    return -1;
  }
  out.flush();
  return 1;
}
