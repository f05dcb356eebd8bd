/*
 * Works out facts about a level from its 26 by 26 grid without playing it, and sets them out as
 * text together with the facts of a replay. Pockets, the tank's reach and the colony's room all
 * come from one flood fill, each with its own rule for which cells are open. For the replay,
 * script lines are split into single steps; finding the moves and delaying one of them use the
 * same split, so a step number from the first fits the second. No state is kept between calls.
 */
#include "level_stats.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "board/level_format.h"

namespace {

// The two arrays are read in pairs: left, up, right, down. Cells that touch only at a corner are
// not joined.
const int kDx[4] = {-1, 0, 1, 0};
const int kDy[4] = {0, -1, 0, 1};

// Flood fill from (sx, sy) over cells that `open` admits; marks `seen`.
template <class Open>
std::vector<std::pair<int, int>> Fill(int sx, int sy, Open open, bool seen[26][26]) {
  // The list is queue and result in one: the index moves along it while new cells are added at the
  // end. The starting cell is taken without asking `open`.
  std::vector<std::pair<int, int>> cells{{sx, sy}};
  seen[sy][sx] = true;
  for (size_t i = 0; i < cells.size(); ++i) {
    // A copy, not a reference, since push_back below may move the cells in memory.
    const auto [x, y] = cells[i];
    for (int d = 0; d < 4; ++d) {
      const int nx = x + kDx[d], ny = y + kDy[d];
      // The bounds come first because `seen` and `open` index the grid. Cells marked by an earlier
      // fill with the same `seen` are not entered again.
      if (nx < 0 || ny < 0 || nx > 25 || ny > 25 || seen[ny][nx] || !open(nx, ny)) continue;
      // Marked when queued, not when visited, so that a cell reached from two sides is listed
      // once.
      seen[ny][nx] = true;
      cells.push_back({nx, ny});
    }
  }
  return cells;
}

// The same key for shapes that differ only by turning or mirroring.
std::string ShapeKey(const std::vector<std::pair<int, int>>& cells) {
  std::string best;
  // The three bits mirror x, mirror y and swap the axes; together they give all eight ways to turn
  // or mirror a shape.
  for (int t = 0; t < 8; ++t) {
    std::vector<std::pair<int, int>> c;
    for (auto [x, y] : cells) {
      int a = (t & 1) ? -x : x, b = y;
      if (t & 2) b = -b;
      if (t & 4) std::swap(a, b);
      c.push_back({a, b});
    }
    int mx = 1 << 20, my = 1 << 20;
    // Moving the smallest x and y to 0 makes the key independent of where the pocket lies, and the
    // sort below makes it independent of the order of filling.
    for (auto [x, y] : c) mx = std::min(mx, x), my = std::min(my, y);
    for (auto& [x, y] : c) x -= mx, y -= my;
    std::sort(c.begin(), c.end());
    std::string k;
    for (auto [x, y] : c) k += std::to_string(x) + "," + std::to_string(y) + ";";
    // The smallest of the eight texts stands for the shape. Cells (3,5) and (4,5) give "0,0;1,0;"
    // as they lie and "0,0;0,1;" with the axes swapped; the second is smaller, so upright and flat
    // pairs share it.
    if (best.empty() || k < best) best = k;
  }
  return best;
}

// Everything from '#' on is dropped, so a line that is only a comment gives no words.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line.substr(0, line.find('#')));
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// The steps of a `go` line one by one: "R3 .2 U" gives R R R . . U.
std::vector<std::string> GoUnits(const std::vector<std::string>& w) {
  std::vector<std::string> units;
  for (size_t i = 1; i < w.size(); ++i) {
    const std::string& t = w[i];
    // A letter alone is one step, and so is one whose count is zero or cannot be read.
    const int n = t.size() > 1 ? std::max(1, std::atoi(t.c_str() + 1)) : 1;
    for (int k = 0; k < n; ++k) units.push_back(t.substr(0, 1));
  }
  return units;
}

}  // namespace

// Writes the level in the game's binary form to a new file under /tmp. On success the caller owns
// the file and must unlink it; on failure none is left and *path is not set.
bool WriteTempLevel(const LevelText& level, std::string* path) {
  // An array and not a pointer to a literal, because mkstemp writes the name it chose over the
  // X's.
  char name[] = "/tmp/gravelorn-level-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return false;
  uint8_t image[kLevelFileSize];
  EncodeLevel(static_cast<uint16_t>(level.timeValue), level.rows, image);
  const bool written = write(fd, image, sizeof image) == static_cast<ssize_t>(sizeof image);
  close(fd);
  if (!written) {
    unlink(name);
    return false;
  }
  *path = name;
  return true;
}

std::vector<MutantPocket> FindMutantPockets(const LevelText& level) {
  // What stands on open ground at the start, the tank included, does not divide a pocket.
  auto open = [&](int x, int y) {
    const CellCode c = level.rows[y][x];
    return c == CellEmpty || c == CellYellowMutant || c == CellPurpleMutant || c == CellExplosion || c == CellTank;
  };
  bool seen[26][26] = {};
  std::vector<MutantPocket> pockets;
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x) {
      const CellCode c = level.rows[y][x];
      // A fill begins only at a mutant not yet covered, so ground without mutants is no pocket and
      // several mutants in one stretch give a single one.
      if (seen[y][x] || (c != CellYellowMutant && c != CellPurpleMutant)) continue;
      const auto cells = Fill(x, y, open, seen);
      MutantPocket p;
      p.cells = static_cast<int32_t>(cells.size());
      int x0 = 25, y0 = 25, x1 = 0, y1 = 0;
      p.x = 99, p.y = 99;
      for (auto [cx, cy] : cells) {
        x0 = std::min(x0, cx), y0 = std::min(y0, cy), x1 = std::max(x1, cx), y1 = std::max(y1, cy);
        // The position is the leftmost cell of the top row, a real cell of the pocket; the corner
        // of the box may be wall. For cells (5,2), (4,3), (5,3) it is (5,2), not (4,2).
        if (cy < p.y || (cy == p.y && cx < p.x)) p.x = cx, p.y = cy;
        p.yellow += level.rows[cy][cx] == CellYellowMutant;
        p.purple += level.rows[cy][cx] == CellPurpleMutant;
      }
      p.width = x1 - x0 + 1, p.height = y1 - y0 + 1;
      // The cells are distinct and all lie in the box, so equal counts mean that the box is full.
      p.rectangle = p.width * p.height == p.cells;
      p.shapeKey = ShapeKey(cells);
      pockets.push_back(p);
    }
  return pockets;
}

// The longer side comes first, so rooms of 2 by 3 and 3 by 2 have the same name.
std::string ShapeName(const MutantPocket& p) {
  const int32_t a = std::max(p.width, p.height), b = std::min(p.width, p.height);
  if (p.rectangle) return std::to_string(a) + "x" + std::to_string(b) + " room";
  return std::to_string(p.cells) + " cells in " + std::to_string(a) + "x" + std::to_string(b);
}

namespace {
// Cells joined to the tank's start by anything but hard wall.
void TankReach(const LevelText& level, bool reach[26][26]) {
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x)
      if (level.rows[y][x] == CellTank) {
        // Earth and everything else but hard wall counts as passable, so this is what the tank
        // could ever get to, not what is open at the start. Without a tank on the grid, `reach`
        // stays all false.
        Fill(
            x, y, [&](int cx, int cy) { return level.rows[cy][cx] != CellHardWall; }, reach);
        return;
      }
}
}  // namespace

// Row by row, and the order matters: MeasureLevel fills pickupGone in the same order, and
// FormatReport matches the two by index.
std::vector<Pickup> FindPickups(const LevelText& level) {
  bool reach[26][26] = {};
  TankReach(level, reach);
  std::vector<Pickup> out;
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x) {
      const CellCode c = level.rows[y][x];
      if (c == CellBombBox || c == CellFuelBarrel || c == CellExtraTank) out.push_back({x, y, c, reach[y][x]});
    }
  return out;
}

ColonyFacts ExamineColony(const LevelText& level) {
  bool reach[26][26] = {};
  TankReach(level, reach);
  ColonyFacts f;
  bool seen[26][26] = {};
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x) {
      if (level.rows[y][x] != CellMushroom) continue;
      ++f.mushrooms;
      // Counted before the test of `seen`, so each mushroom is looked at, even one in a stretch
      // already filled from its neighbour.
      if (!reach[y][x]) ++f.sealed;
      if (seen[y][x]) continue;
      const auto cells = Fill(
          x, y,
          [&](int cx, int cy) {
            const CellCode c = level.rows[cy][cx];
            return c == CellEarth || c == CellEmpty || c == CellMushroom;
          },
          seen);
      // Added once for each joined stretch, without the mushrooms themselves: two mushrooms in one
      // stretch with ten cells of earth or empty ground give a room of 10.
      for (auto [cx, cy] : cells) f.room += level.rows[cy][cx] != CellMushroom;
    }
  return f;
}

// Joins the leading lines that start with ';' into one text: "; Dig first" and "; then run" give
// "Dig first then run". The first other line, or a ';' with nothing after it, ends the idea.
std::string LevelIdea(const std::string& source) {
  std::istringstream in(source);
  std::string line, idea;
  while (std::getline(in, line)) {
    // Without this, a source with CRLF line ends would carry the carriage returns into the idea.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] != ';') break;
    size_t i = 1;
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    if (!idea.empty()) idea += ' ';
    idea += line.substr(i);
  }
  return idea;
}

// The line is an index into `lines` as passed, and the unit counts waits as well: "go R2 . U"
// gives units 0, 1 and 3.
std::vector<ScriptAction> FindActions(const std::vector<std::string>& lines) {
  std::vector<ScriptAction> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> w = Words(lines[i]);
    if (w.empty()) continue;
    const int32_t line = static_cast<int32_t>(i);
    if (w[0] == "go") {
      const std::vector<std::string> units = GoUnits(w);
      for (size_t u = 0; u < units.size(); ++u)
        if (units[u] != ".") out.push_back({line, static_cast<int32_t>(u)});
    } else if (w[0] == "bomb" || w[0] == "face" || w[0] == "drive") {
      out.push_back({line, 0});
    }
  }
  return out;
}

// The unit must come from FindActions for this same line. The result may hold several lines: "go
// R3" with unit 1 becomes "go R", "wait 1", "go R R". Any other command simply gets the wait in
// front of it.
std::string DelayedLine(const std::string& line, int32_t unit) {
  const std::vector<std::string> w = Words(line);
  if (w.empty() || w[0] != "go") return "wait 1\n" + line;
  const std::vector<std::string> units = GoUnits(w);
  std::string s;
  if (unit > 0) {
    s += "go";
    for (int32_t u = 0; u < unit; ++u) s += " " + units[u];
    s += "\n";
  }
  s += "wait 1\ngo";
  for (size_t u = unit; u < units.size(); ++u) s += " " + units[u];
  return s;
}

namespace {
// Rounds to the nearest percent in whole numbers: 2 of 3 is (400 + 3) / 6 = 67. With nothing to
// share out it prints a dash.
std::string Percent(int32_t part, int32_t whole) {
  if (whole <= 0) return "-";
  return std::to_string((200 * part + whole) / (2 * whole)) + " %";
}
// Any code but the first two reads as an extra tank; FindPickups lets through no fourth kind.
const char* PickupName(CellCode c) {
  return c == CellBombBox ? "box of bombs" : c == CellFuelBarrel ? "fuel barrel" : "extra tank";
}
}  // namespace

std::string FormatReport(const LevelReport& r) {
  std::ostringstream o;
  const SolutionFacts& s = r.solution;
  o << "level " << r.number << ": " << (r.idea.empty() ? "(no idea stated)" : r.idea) << "\n";
  for (const std::string& p : r.problems) o << "  check: " << p << "\n";
  if (!s.present) {
    o << "  solution: none\n";
  } else {
    o << "  solution: " << (s.won ? "wins with no tank lost" : "FAILS: " + s.failure) << "\n";
    o << "  time: " << s.ticks << " ticks, " << s.timeUsed << " of " << s.limit << " tenths ("
      << Percent(s.timeUsed, s.limit) << "), " << s.idleTicks << " ticks idle\n";
    o << "  fuel: " << s.moves << " cells driven of " << s.moves + s.fuelLeft << " ("
      << Percent(s.moves, s.moves + s.fuelLeft) << ")\n";
    o << "  bombs: " << s.bombsPut << " put down of " << s.bombsPut + s.bombsLeft << " ("
      << Percent(s.bombsPut, s.bombsPut + s.bombsLeft) << ")\n";
    o << "  late: " << s.late.size() << " of " << s.actions << " moves fail one tick late";
    for (size_t i = 0; i < s.late.size(); ++i)
      o << (i ? "; " : ": ") << "line " << s.late[i].line << " tick " << s.late[i].tick << " " << s.late[i].what;
    o << "\n";
  }
  int32_t rooms = 0, mutants = 0;
  std::vector<std::string> shapes;
  for (const MutantPocket& p : r.pockets) {
    rooms += p.rectangle && p.cells == 6 && std::min(p.width, p.height) == 2;
    mutants += p.yellow + p.purple;
    // Pockets that differ only by turning or mirroring have the same key and count as one shape.
    if (std::find(shapes.begin(), shapes.end(), p.shapeKey) == shapes.end()) shapes.push_back(p.shapeKey);
  }
  o << "  pockets: " << r.pockets.size() << " holding " << mutants << " mutants, " << shapes.size() << " shapes, "
    << rooms << " 3x2 rooms\n";
  for (const MutantPocket& p : r.pockets)
    o << "    at " << p.x << "," << p.y << ": " << ShapeName(p) << ", " << p.yellow << " yellow, " << p.purple
      << " purple\n";
  if (r.colony.mushrooms > 0) {
    o << "  colony: " << r.colony.mushrooms << " mushrooms, " << r.colony.sealed
      << " sealed in hard wall, room to grow " << r.colony.room << " cells";
    if (s.present)
      o << "; in play " << s.mushroomsStart << " grew to " << s.mushroomsMost << (s.colonyBurst ? ", burst" : "");
    o << "\n";
  }
  for (size_t i = 0; i < r.pickups.size(); ++i) {
    const Pickup& p = r.pickups[i];
    o << "  pickup: " << PickupName(p.code) << " at " << p.x << "," << p.y
      << (p.reachable ? " reachable" : " UNREACHABLE");
    // The entries of pickupGone are filled only by a replay, so the index is checked before it is
    // used.
    if (s.present && i < s.pickupGone.size()) o << (s.pickupGone[i] ? ", taken or blown up" : ", left");
    o << "\n";
  }
  return o.str();
}
