// Replays a level's solution in the headless game. Before each line that
// makes a move the replay forks: the child makes that move one tick late,
// plays on to the end and reports by its exit status whether the level is
// still won, while the parent goes on with the solution as written. The
// children share the replay up to their move, so the whole test costs little
// more than one replay per move's remainder.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <streambuf>

#include "app/globals.h"
#include "board/level_format.h"
#include "level_stats.h"
#include "sim.h"

namespace {

bool ReadText(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  *text = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return true;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

uint64_t PlayTicks(uint64_t startTick) { return gFrame.decisionTicks - startTick; }

// Serves the script line by line, so that it knows which line runs next.
class Feed : public std::streambuf {
 public:
  Feed(std::vector<std::string> lines, const std::vector<ScriptAction>& actions, int32_t jobs, SolutionFacts* facts)
      : lines_(std::move(lines)), jobs_(jobs), facts_(facts) {
    for (size_t i = 0; i < actions.size(); ++i) byLine_[actions[i].line].push_back(actions[i]);
  }

  bool child() const { return child_; }

  // The parent collects every child still running.
  void Collect() {
    while (!running_.empty()) Reap();
  }

 protected:
  int_type underflow() override {
    if (next_ >= lines_.size()) return traits_type::eof();
    const size_t line = next_++;
    Observe(line);
    std::string text = lines_[line];
    if (!child_) {
      auto it = byLine_.find(static_cast<int32_t>(line));
      if (it != byLine_.end())
        for (const ScriptAction& a : it->second)
          if (Fork(a)) {
            text = DelayedLine(lines_[line], a.unit);
            break;
          }
    }
    current_ = text + "\n";
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(current_[0]);
  }

 private:
  struct Running {
    ScriptAction action;
    int32_t tick;
  };

  void Observe(size_t line) {
    if (child_) return;
    const std::string& l = lines_[line];
    if (!started_ && line > 0 && lines_[line - 1].rfind("begin", 0) == 0) {
      started_ = true;
      startTick_ = gFrame.decisionTicks;
      facts_->mushroomsStart = gMushrooms.count;
    }
    (void)l;
    if (started_) {
      if (gMushrooms.count > facts_->mushroomsMost) facts_->mushroomsMost = gMushrooms.count;
      if (facts_->mushroomsMost > 0 && gMushrooms.count == 0 && !gGame.levelWon) facts_->colonyBurst = true;
    }
  }

  // True in the child, which then makes the action late.
  bool Fork(const ScriptAction& a) {
    if (gGame.levelWon || !gTank.alive) return false;
    while (static_cast<int32_t>(running_.size()) >= jobs_) Reap();
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
      child_ = true;
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) dup2(devnull, 1), dup2(devnull, 2), close(devnull);
      return true;
    }
    if (pid < 0) return false;
    running_[pid] = Running{a, static_cast<int32_t>(started_ ? PlayTicks(startTick_) : 0) + a.unit};
    return false;
  }

  void Reap() {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    auto it = running_.find(pid);
    if (it == running_.end()) return;
    const bool wins = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!wins) {
      const ScriptAction& a = it->second.action;
      std::string what = lines_[a.line].substr(0, lines_[a.line].find('#'));
      while (!what.empty() && what.back() == ' ') what.pop_back();
      if (what.rfind("go", 0) == 0) what += " (step " + std::to_string(a.unit + 1) + ")";
      // The script runs behind one added "map" line, so its index is the solution's own line number.
      facts_->late.push_back(LateMove{a.line, it->second.tick, what});
    }
    running_.erase(it);
  }

  std::vector<std::string> lines_;
  std::map<int32_t, std::vector<ScriptAction>> byLine_;
  int32_t jobs_;
  SolutionFacts* facts_;
  size_t next_ = 0;
  std::string current_;
  bool child_ = false;
  bool started_ = false;
  uint64_t startTick_ = 0;
  std::map<pid_t, Running> running_;
};

// The last "status" line of the run's output, as the solution printed it.
void ReadStatus(const std::string& out, SolutionFacts* s) {
  const size_t at = out.rfind("status tick=");
  if (at == std::string::npos) return;
  unsigned long long ticks = 0;
  int time = 0, limit = 0, fuel = 0, bombs = 0, moves = 0, put = 0;
  const std::string line = out.substr(at, out.find('\n', at) - at);
  if (std::sscanf(line.c_str(), "status tick=%llu time=%d limit=%d fuel=%d bombs=%d", &ticks, &time, &limit, &fuel,
                  &bombs) == 5) {
    s->ticks = static_cast<int32_t>(ticks);
    s->timeUsed = limit - time;
    s->limit = limit;
    s->fuelLeft = fuel;
    s->bombsLeft = bombs;
  }
  const size_t m = line.find(" moves=");
  if (m != std::string::npos && std::sscanf(line.c_str() + m, " moves=%d bombsput=%d", &moves, &put) == 2) {
    s->moves = moves;
    s->bombsPut = put;
  }
}

}  // namespace

bool MeasureLevel(int32_t number, const std::string& root, int32_t jobs, LevelReport* out, std::string* error) {
  char nn[8];
  std::snprintf(nn, sizeof nn, "%02d", number);
  const std::string levelPath = root + "/resources/levels/level" + nn + ".txt";
  const std::string solutionPath = root + "/solutions/level" + nn + ".sim";
  std::string source;
  if (!ReadText(levelPath, &source)) {
    *error = levelPath + ": cannot read";
    return false;
  }
  LevelReport& r = *out;
  r = LevelReport{};
  r.number = number;
  if (!ParseLevelText(source, &r.level, error)) {
    *error = levelPath + ": " + *error;
    return false;
  }
  r.idea = LevelIdea(source);
  r.problems = CheckLevel(r.level);
  r.pockets = FindMutantPockets(r.level);
  r.pickups = FindPickups(r.level);
  r.colony = ExamineColony(r.level);

  std::string script;
  SolutionFacts& s = r.solution;
  if (!ReadText(solutionPath, &script)) return true;
  s.present = true;

  // The level as its source reads now, not as the game was last built.
  std::string mapPath;
  if (!WriteTempLevel(r.level, &mapPath)) {
    *error = "cannot write a temporary level file";
    return false;
  }

  std::vector<std::string> lines = Lines(script);
  lines.insert(lines.begin(), "map " + std::to_string(number) + " " + mapPath);
  const std::vector<ScriptAction> actions = FindActions(lines);
  s.actions = static_cast<int32_t>(actions.size());
  Feed feed(lines, jobs > 0 ? actions : std::vector<ScriptAction>{}, jobs, &s);
  std::istream in(&feed);
  std::ostringstream o, e;
  const int rc = RunSimScript(in, o, e, root + "/solutions");
  const bool won = rc == 0 && gGame.levelWon && gGame.lives >= 5;
  if (feed.child()) _exit(won ? 0 : 1);
  feed.Collect();
  unlink(mapPath.c_str());

  s.won = won;
  if (!won) {
    s.failure = rc != 0 ? e.str() : gGame.levelWon ? "won with " + std::to_string(gGame.lives) + " tanks" : "not won";
    while (!s.failure.empty() && s.failure.back() == '\n') s.failure.pop_back();
  }
  ReadStatus(o.str(), &s);
  int32_t turns = 0;
  for (const std::string& l : lines) turns += l.rfind("face", 0) == 0;
  s.idleTicks = s.ticks - s.moves - s.bombsPut - turns;
  for (const Pickup& p : r.pickups) s.pickupGone.push_back(gBoard.GetCell(p.x, p.y) != p.code);
  std::sort(s.late.begin(), s.late.end(), [](const LateMove& a, const LateMove& b) { return a.tick < b.tick; });
  return true;
}
