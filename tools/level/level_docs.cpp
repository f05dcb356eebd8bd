// gravelorn-level stats [LEVEL] and gravelorn-level docs: the figures of
// each level and its solution, and the pages under docs/levels built from them.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "level_picture.h"
#include "level_stats.h"
#include "level_tool.h"

namespace {

// How many forked replays may run at once. Where the system gives no count, sysconf returns -1 and
// 4 is used. The result must stay above zero, because MeasureLevel skips the late-move test when
// it is handed no jobs.
int32_t Jobs() {
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int32_t>(n) : 4;
}

// A whole of zero gives 0 instead of a division by zero, so a level with no bombs at all counts as
// having used none.
double Share(int32_t part, int32_t whole) { return whole > 0 ? static_cast<double>(part) / whole : 0.0; }
// Rounds to the nearest whole percent, for print only. The goals compare the unrounded share, so
// 0.296 prints as "30 %" and still falls short of 0.30.
std::string Pct(double v) { return std::to_string(static_cast<int>(std::lround(100 * v))) + " %"; }

double TimeShare(const LevelReport& r) { return Share(r.solution.timeUsed, r.solution.limit); }
// The whole is rebuilt as cells driven plus fuel left at the end, one unit a cell: 60 driven with
// 20 left is 60 of 80, or 0.75.
double FuelShare(const LevelReport& r) { return Share(r.solution.moves, r.solution.moves + r.solution.fuelLeft); }
double BombShare(const LevelReport& r) {
  return Share(r.solution.bombsPut, r.solution.bombsPut + r.solution.bombsLeft);
}
// Six cells that fill their bounding box can only be 3 by 2 or 6 by 1; the test on the shorter
// side keeps the first, whichever way round it lies.
int32_t Rooms(const LevelReport& r) {
  int32_t n = 0;
  for (const MutantPocket& p : r.pockets) n += p.rectangle && p.cells == 6 && std::min(p.width, p.height) == 2;
  return n;
}
int32_t Mutants(const LevelReport& r) {
  int32_t n = 0;
  for (const MutantPocket& p : r.pockets) n += p.yellow + p.purple;
  return n;
}
// Counts pockets, not mutants: the size must be above 30, so 30 itself does not count, and one
// yellow mutant is enough.
int32_t YellowTunnels(const LevelReport& r) {
  int32_t n = 0;
  for (const MutantPocket& p : r.pockets) n += p.cells > 30 && p.yellow > 0;
  return n;
}
// Growth and bursting are seen only in a replay, so a level without a solution is never live. A
// single sealed mushroom rules the level out too, however well the rest of the colony grows.
bool ColonyLive(const LevelReport& r) {
  return r.colony.mushrooms > 0 && r.colony.sealed == 0 && r.solution.present &&
         (r.solution.mushroomsMost > r.solution.mushroomsStart || r.solution.colonyBurst);
}
int32_t Unreachable(const LevelReport& r) {
  int32_t n = 0;
  for (const Pickup& p : r.pickups) n += !p.reachable;
  return n;
}

// Spearman's rank correlation of a figure against the level number.
double RankCorrelation(const std::vector<double>& v) {
  // The level number is taken from the position in v, so the figures must be pushed in level
  // order.
  const size_t n = v.size();
  if (n < 2) return 0;
  std::vector<double> rank(n);
  for (size_t i = 0; i < n; ++i) {
    // Equal figures share the mean of the places they take up. For 5, 7, 7 the first has rank 0 +
    // 2/2 = 1, and each 7 has one below and two the same, so 1 + 3/2 = 2.5.
    double below = 0, same = 0;
    for (size_t j = 0; j < n; ++j) below += v[j] < v[i], same += v[j] == v[i];
    rank[i] = below + (same + 1) / 2;
  }
  // Sharing ranks among ties leaves their sum unchanged, so (n + 1) / 2 is the mean of the ranks
  // as well as of the level numbers.
  double mx = (n + 1) / 2.0, sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < n; ++i) {
    const double a = i + 1 - mx, b = rank[i] - mx;
    sxy += a * b, sxx += a * a, syy += b * b;
  }
  // When all figures are equal syy is 0, and 0 is returned instead of dividing by it. With two or
  // more levels sxx is above zero.
  return syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

// A bar inside the text would end the table cell early and shift the columns after it.
std::string Cell(std::string s) {
  for (char& c : s)
    if (c == '|') c = '/';
  return s;
}

// The word "none" matters where a goal prints the levels that satisfy it, as the text would
// otherwise stop at a colon.
std::string LevelList(const std::vector<int32_t>& v) {
  if (v.empty()) return "none";
  std::string s;
  for (int32_t n : v) s += (s.empty() ? "" : ", ") + std::to_string(n);
  return s;
}

// Builds the page in memory from reports already measured: the goals, the correlations, then one
// table row a level. The reports must come in level order, for the rows and for RankCorrelation.
std::string Readme(const std::vector<LevelReport>& all) {
  std::ostringstream o;
  o << "# The thirty levels\n\n"
       "Written by `gravelorn-level docs` from the level sources and the solutions in `solutions/`;\n"
       "run it again after changing either. The figures come from replaying each solution in the\n"
       "headless game at speed 100: time used against the level's limit, cells driven against the fuel\n"
       "the tank had, bombs put down against the bombs it had, and the moves that lose the level when\n"
       "made one tick late (the solution replayed once for each move, with that move delayed).\n"
       "A mutant pocket is a stretch of open ground holding mutants when the level starts.\n\n";

  // The failing levels are listed only when the goal is not met. Goals that ask for a minimum
  // count pass an empty list, since their text already names the levels that qualify.
  auto goal = [&](const std::string& text, const std::vector<int32_t>& failing, bool met) {
    o << "- " << (met ? "met" : "**not met**") << ": " << text;
    if (!met && !failing.empty()) o << " (failing: " << LevelList(failing) << ")";
    o << "\n";
  };
  // Both ends of the range are included. A level that has no report is simply not looked at, so it
  // never appears in the result.
  auto levels = [&](auto pred, int32_t from, int32_t to) {
    std::vector<int32_t> v;
    for (const LevelReport& r : all)
      if (r.number >= from && r.number <= to && pred(r)) v.push_back(r.number);
    return v;
  };
  auto won = [](const LevelReport& r) { return r.solution.won; };
  o << "## Goals\n\n";
  {
    // An empty list of failures does not prove that thirty levels were looked at, hence the
    // separate test of the size.
    const auto bad = levels([&](const LevelReport& r) { return !won(r); }, 1, 30);
    goal("every level has a solution that wins without losing a tank", bad, bad.empty() && all.size() == 30);
  }
  {
    const auto bad = levels([](const LevelReport& r) { return !r.problems.empty(); }, 1, 30);
    goal("every level passes `gravelorn-level check` against the table of counts", bad, bad.empty());
  }
  {
    const auto bad = levels([](const LevelReport& r) { return r.idea.empty(); }, 1, 30);
    goal("every level states its idea at the top of its source", bad, bad.empty());
  }
  {
    const auto bad = levels([](const LevelReport& r) { return TimeShare(r) < 0.30; }, 10, 20);
    goal("levels 10 to 20 use at least 30 % of their time", bad, bad.empty());
  }
  {
    const auto bad = levels([](const LevelReport& r) { return TimeShare(r) < 0.50; }, 21, 25);
    goal("levels 21 to 25 use at least 50 % of their time", bad, bad.empty());
  }
  {
    const auto bad = levels([](const LevelReport& r) { return TimeShare(r) < 0.60; }, 26, 30);
    goal("levels 26 to 30 use at least 60 % of their time", bad, bad.empty());
  }
  {
    const auto bad = levels([](const LevelReport& r) { return r.solution.late.size() < 5; }, 26, 30);
    goal("levels 26 to 30 each have at least 5 moves that fail one tick late", bad, bad.empty());
  }
  {
    // Here the list holds the levels that satisfy the condition, the reverse of the goals above,
    // so its length is held against a minimum. Running short of either supply is enough.
    const auto ok = levels([](const LevelReport& r) { return FuelShare(r) >= 0.8 || BombShare(r) >= 0.8; }, 1, 30);
    goal("at least 8 levels run short of fuel or bombs (80 % or more used): " + LevelList(ok), {}, ok.size() >= 8);
  }
  {
    const auto ok = levels([](const LevelReport& r) { return YellowTunnels(r) > 0; }, 1, 30);
    goal("at least 6 levels with yellow mutants in a pocket of more than 30 cells: " + LevelList(ok), {},
         ok.size() >= 6);
  }
  {
    const auto ok = levels(ColonyLive, 21, 30);
    goal("a live mushroom colony (not sealed, growing in play) in at least 3 of levels 21 to 30: " + LevelList(ok), {},
         ok.size() >= 3);
  }
  {
    const auto bad = levels([](const LevelReport& r) { return r.colony.sealed > 0; }, 1, 30);
    goal("no mushroom sealed in hard wall", bad, bad.empty());
  }
  {
    const auto bad = levels([](const LevelReport& r) { return Unreachable(r) > 0; }, 1, 30);
    goal("no pickup that hard wall keeps from the tank", bad, bad.empty());
  }
  {
    // The floor of 5 lets a level with few mutants keep one room: with 3 mutants, 5 > 5 is false
    // and it passes. Two rooms need ten mutants, since with nine 10 > 9 fails the level.
    const auto bad = levels([](const LevelReport& r) { return 5 * Rooms(r) > std::max(Mutants(r), 5); }, 1, 30);
    goal("at most one 3x2 room per five mutants", bad, bad.empty());
  }
  std::vector<double> time, fuel, bombs, late;
  for (const LevelReport& r : all) {
    time.push_back(TimeShare(r));
    fuel.push_back(FuelShare(r));
    bombs.push_back(BombShare(r));
    late.push_back(static_cast<double>(r.solution.late.size()));
  }
  char buf[200];
  // A correlation lies between -1 and 1 and so takes at most five characters, which keeps the
  // whole line well within the buffer.
  std::snprintf(buf, sizeof buf,
                "\nRank correlation with the level number: time used %.2f, fuel used %.2f, bombs used %.2f, "
                "moves that fail late %.2f.\n\n",
                RankCorrelation(time), RankCorrelation(fuel), RankCorrelation(bombs), RankCorrelation(late));
  o << buf;

  o << "## Levels\n\n"
       "| Level | Idea | Ticks | Time used | Fuel used | Bombs used | Late | Pockets (3x2, >30 yellow) | Colony | "
       "Pickups |\n"
       "|---|---|---|---|---|---|---|---|---|---|\n";
  for (const LevelReport& r : all) {
    const SolutionFacts& s = r.solution;
    char nn[8];
    // Two digits, to match the picture names that the docs command writes: level 7 links to
    // level07.png.
    std::snprintf(nn, sizeof nn, "%02d", r.number);
    o << "| [" << r.number << "](level" << nn << ".png) | " << Cell(r.idea.empty() ? "-" : r.idea) << " | ";
    // The word stands in the Ticks column, and the five bars after it close that column and the
    // four empty ones, so Pockets still falls in its place.
    if (!s.present || !s.won) {
      o << (s.present ? "fails" : "no solution") << " | | | | | ";
    } else {
      o << s.ticks << " | " << Pct(TimeShare(r)) << " | " << s.moves << "/" << s.moves + s.fuelLeft << " "
        << Pct(FuelShare(r)) << " | " << s.bombsPut << "/" << s.bombsPut + s.bombsLeft << " " << Pct(BombShare(r))
        << " | " << s.late.size() << "/" << s.actions << " | ";
    }
    int32_t largest = 0;
    for (const MutantPocket& p : r.pockets) largest = std::max(largest, p.cells);
    o << r.pockets.size() << " (" << Rooms(r) << ", " << YellowTunnels(r) << "), largest " << largest << " | ";
    if (r.colony.mushrooms == 0)
      o << "- | ";
    else
      o << r.colony.mushrooms << (r.colony.sealed ? ", " + std::to_string(r.colony.sealed) + " sealed" : "")
        << (ColonyLive(r) ? ", live" : "") << " | ";
    // An entry is true when the cell no longer holds the pickup at the end of the run, so one that
    // was blown up counts as well.
    int32_t taken = 0;
    for (bool g : s.pickupGone) taken += g;
    o << r.pickups.size() - Unreachable(r) << "/" << r.pickups.size() << " reachable";
    if (s.present) o << ", " << taken << " used";
    o << " |\n";
  }
  return o.str();
}

// The environment variable overrides the directory compiled in; set but empty, it counts as unset.
std::string Root() {
  const char* env = std::getenv("GRAVELORN_ROOT");
  return env && *env ? env : GRAVELORN_SOURCE_DIR;
}

}  // namespace

// Handles stats and docs and returns the exit status; -1 tells the caller that the command, or its
// number of arguments, is not one of these. The caller must have checked that argv[1] exists.
int RunPlayCommand(int argc, char** argv) {
  const std::string cmd = argv[1];
  const std::string root = Root();
  if (cmd == "stats" && argc <= 3) {
    int32_t from = 1, to = 30;
    if (argc == 3) {
      // Text that is no number becomes 0 here, which the range check then turns away.
      from = to = std::atoi(argv[2]);
      if (from < 1 || from > 30) {
        std::fprintf(stderr, "level %s is not 1..30\n", argv[2]);
        return 2;
      }
    }
    bool good = true;
    for (int32_t n = from; n <= to; ++n) {
      LevelReport r;
      std::string error;
      // A level that cannot be measured is reported and passed over, so the others still get their
      // figures; the failure is kept for the exit status.
      if (!MeasureLevel(n, root, Jobs(), &r, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        good = false;
        continue;
      }
      std::fputs(FormatReport(r).c_str(), stdout);
      std::fflush(stdout);
      good = good && r.solution.won && r.problems.empty();
    }
    return good ? 0 : 1;
  }
  if (cmd == "docs" && argc == 2) {
    std::vector<LevelReport> all;
    const std::string dir = root + "/docs/levels";
    // README.md is written only after all thirty levels succeed. A failure on the way leaves the
    // old page as it was, though the pictures of earlier levels have been replaced by then.
    for (int32_t n = 1; n <= 30; ++n) {
      LevelReport r;
      std::string error, map;
      if (!MeasureLevel(n, root, Jobs(), &r, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
      char png[64];
      std::snprintf(png, sizeof png, "/level%02d.png", n);
      // The picture is drawn from the level as just parsed from its source. The temporary file
      // belongs to this loop, which has to remove it.
      if (!WriteTempLevel(r.level, &map)) {
        std::fprintf(stderr, "cannot write a temporary level file\n");
        return 1;
      }
      const bool drawn = DrawLevelPicture(n, map, dir + png, &error);
      // Removed before the result is looked at, so that a failed drawing leaves no file behind.
      unlink(map.c_str());
      if (!drawn) {
        std::fprintf(stderr, "level %d: %s\n", n, error.c_str());
        return 1;
      }
      std::fprintf(stderr, "level %d measured and drawn\n", n);
      all.push_back(std::move(r));
    }
    std::ofstream out(dir + "/README.md");
    out << Readme(all);
    return out ? 0 : 1;
  }
  return -1;
}
