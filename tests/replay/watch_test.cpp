// gravelorn --replay on the headless layer, whose real clock moves only while
// the watcher waits: a replay ends on the harness's own game line, whatever
// the player presses meanwhile; Pause, F and Escape do what they say; a file
// that cannot be watched is refused with its line.
#include "replay/watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/globals.h"
#include "gfx/synthetic_sheets.h"
#include "platform/controls.h"
#include "replay/game_line.h"
#include "replay/recorder.h"
#include "sim.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::string SolutionPath(int level) {
  char name[64];
  std::snprintf(name, sizeof name, "/solutions/level%02d.sim", level);
  return GRAVELORN_SOURCE_DIR + std::string(name);
}

std::string GameLineNow() {
  char line[256];
  FormatGameLine(line, sizeof line);
  return line;
}

// The harness's game line for the script; with a frame limit, the line after that many frames.
std::string HarnessLine(const std::string& text, const std::string& dir, uint64_t frames = 0) {
  std::istringstream in(text);
  std::ostringstream out, err;
  ScriptRules rules;
  rules.maxFrames = frames;
  const int status = RunSimScript(in, out, err, dir, rules);
  EXPECT_EQ(status, frames ? 2 : 0) << err.str();
  return GameLineNow();
}

// What the player does, by the watcher's frame count: the idle hook runs
// whenever the watcher looks at the window and finds nothing waiting.
std::function<void()> gIdle;
void Idle() {
  if (gIdle) gIdle();
}

struct Watched {
  int status;
  std::string out, err;
};

class Watch : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / ("gravelorn-watch-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    ResetSimWorld();
    gApp.appActive = 0;  // as at process start
    synthetic::InstallSheets();
    gIdle = nullptr;
    headless::SetIdleHook(Idle);
  }
  void TearDown() override {
    headless::SetIdleHook(nullptr);
    gIdle = nullptr;
    Watching().pacing = true;
    fs::remove_all(folder_);
  }
  Watched Run(std::vector<std::string> args) {
    args.insert(args.begin(), "gravelorn");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Watched w;
    w.status = GameMain(static_cast<int>(argv.size()), argv.data(), "Gravelorn test");
    w.out = testing::internal::GetCapturedStdout();
    w.err = testing::internal::GetCapturedStderr();
    return w;
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path folder_;
};

TEST_F(Watch, ASolutionEndsOnTheHarnessLineWhateverThePlayerPresses) {
  const std::string path = SolutionPath(2);
  const std::string text = ReadTestFile(path);
  const std::string expected = HarnessLine(text, GRAVELORN_SOURCE_DIR "/solutions");
  ASSERT_NE(expected.find(" won=1 "), std::string::npos) << expected;
  ResetSimWorld();
  synthetic::InstallSheets();
  headless::SetIdleHook(Idle);
  // Keys of play, a self-destruct, a click, the focus lost: none of it reaches the game.
  const Message noise[] = {{MessageKind::KeyDown, VkRight},      {MessageKind::KeyDown, 'T'},
                           {MessageKind::LeftButtonDown, 0},     {MessageKind::ControlDown, 4},
                           {MessageKind::Activate, 0},           {MessageKind::KeyDown, VkReturn},
                           {MessageKind::KeyDown, VkPause, true}};  // a repeat is no press
  uint64_t last = 0;
  gIdle = [&] {
    const uint64_t f = Watching().frames;
    if (f != last && f % 40 == 0) headless::PostMessage(noise[(f / 40) % (sizeof noise / sizeof noise[0])]);
    last = f;
  };
  const int flipsBefore = headless::FlipCount();
  const Watched w = Run({"--replay", path});
  EXPECT_EQ(w.status, 0) << w.err;
  EXPECT_EQ(w.out, expected + "\n");
  EXPECT_EQ(w.err, "");
  EXPECT_FALSE(Watching().ended);
  // Drawn and shown as in play: a picture for every frame the game ran.
  EXPECT_GT(headless::FlipCount() - flipsBefore, static_cast<int>(Watching().frames) / 2);
}

TEST_F(Watch, ARecordingEndsOnTheLineItWasRecordedWith) {
  // A game played through the real message loop: start, a few keys, a self-destruct.
  ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
  int calls = 0;
  const struct {
    int call;
    Message m;
  } plan[] = {{3, {MessageKind::KeyDown, '1'}},     {4, {MessageKind::KeyUp, '1'}},
              {40, {MessageKind::KeyDown, VkDown}}, {60, {MessageKind::KeyUp, VkDown}},
              {70, {MessageKind::KeyDown, 'T'}},    {71, {MessageKind::KeyUp, 'T'}},
              {200, {MessageKind::Close, 0}}};
  gIdle = [&] {
    headless::AdvanceTick(calls % 3 == 0 ? 17 : 16);
    for (const auto& p : plan)
      if (p.call == calls) headless::PostMessage(p.m);
    ++calls;
  };
  const char* play[] = {"gravelorn"};
  ASSERT_EQ(GameMain(1, play, "Gravelorn test"), 0);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder_ / "gravelorn" / "replays")) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  const std::string text = ReadTestFile(files[0].string());
  const size_t at = text.rfind("\n# game ");
  ASSERT_NE(at, std::string::npos);
  const std::string recorded = text.substr(at + 3, text.find('\n', at + 1) - at - 3);

  ResetSimWorld();
  synthetic::InstallSheets();
  headless::SetIdleHook(Idle);
  gIdle = nullptr;
  // As a file manager opens it: the file alone, by its ending.
  const Watched w = Run({files[0].string()});
  EXPECT_EQ(w.status, 0) << w.err;
  EXPECT_EQ(w.out, recorded + "\n");
  // Watching records nothing, and keeps none of the recording's settings.
  size_t after = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder_ / "gravelorn" / "replays")) ++after;
  EXPECT_EQ(after, 1u);
  EXPECT_EQ(headless::Trace().find("store-flush"), std::string::npos) << headless::Trace();
}

TEST_F(Watch, PauseStopsFramesAndPicturesFCyclesTheSpeedEscapeEndsOnTheLineReached) {
  const std::string path = SolutionPath(2);
  const std::string text = ReadTestFile(path);
  struct Step {
    uint64_t frame;
    Message m;
  };
  const Step steps[] = {
      {30, {MessageKind::KeyDown, 'F'}},                                          // 2x
      {40, {MessageKind::ControlDown, static_cast<int32_t>(Control::VolumeUp)}},  // the right shoulder: 4x
      {50, {MessageKind::KeyDown, 'F'}},                                          // back to 1x
      {60, {MessageKind::KeyDown, 'F'}},                                          // 2x
      {100, {MessageKind::KeyDown, VkPause}},
      {200, {MessageKind::ControlDown, static_cast<int32_t>(Control::Pause)}},  // the gamepad's Start
      {250, {MessageKind::KeyDown, VkSpace}},                                   // Space pauses too
      {400, {MessageKind::KeyDown, VkEscape}},
  };
  std::vector<int32_t> speeds;
  int pausedLooks = 0;
  bool framesMovedWhilePaused = false, picturesWhilePaused = false;
  uint64_t pausedAt = 0, last = 0;
  int flipsAtPause = 0;
  size_t next = 0;
  gIdle = [&] {
    WatchState& w = Watching();
    if (w.paused) {
      // The watcher waits for a key: nothing runs and nothing is shown.
      if (w.frames != pausedAt) framesMovedWhilePaused = true;
      if (headless::FlipCount() != flipsAtPause) picturesWhilePaused = true;
      // Every look finds a key; the third of them is Pause again, the others are keys of play.
      ++pausedLooks;
      headless::PostMessage(Message{MessageKind::KeyDown, pausedLooks % 3 == 0 ? VkPause : VkRight});
      return;
    }
    if (w.frames == last) return;
    last = w.frames;
    speeds.push_back(w.speed);
    if (next < sizeof steps / sizeof steps[0] && w.frames == steps[next].frame) {
      headless::PostMessage(steps[next].m);
      pausedAt = w.frames;
      flipsAtPause = headless::FlipCount();
      ++next;
    }
  };
  const Watched w = Run({"--replay", path});
  EXPECT_EQ(w.status, 0) << w.err;
  EXPECT_TRUE(Watching().ended);
  EXPECT_EQ(Watching().frames, 400u);
  EXPECT_EQ(pausedLooks, 9);  // three pauses, each over three looks
  EXPECT_FALSE(framesMovedWhilePaused);
  EXPECT_FALSE(picturesWhilePaused);
  ASSERT_GE(speeds.size(), 61u);
  EXPECT_EQ(speeds[29], 1);
  EXPECT_EQ(speeds[30], 2);
  EXPECT_EQ(speeds[40], 4);
  EXPECT_EQ(speeds[50], 1);
  EXPECT_EQ(speeds[60], 2);
  char note[16];
  EXPECT_STREQ(NoteText(gNote, note, sizeof note), "SPEED 2X");  // the last speed chosen, said on the screen
  // Ended early, it still says where the game was: the harness's line after as many frames.
  const std::string reached = w.out;
  EXPECT_EQ(reached, HarnessLine(text, GRAVELORN_SOURCE_DIR "/solutions", 400) + "\n");
  EXPECT_NE(reached.find(" won=0 "), std::string::npos) << reached;
}

TEST_F(Watch, ClosingTheWindowEndsLikeEscapeAndAPauseWaitsForever) {
  // Paused, and the window closed while waiting (the headless layer closes when nothing can come).
  gIdle = [&] {
    if (Watching().frames == 50 && !Watching().paused) headless::PostMessage(Message{MessageKind::KeyDown, VkPause});
  };
  const std::string path = SolutionPath(1);
  const Watched w = Run({"--replay=" + path});
  EXPECT_EQ(w.status, 0) << w.err;
  EXPECT_TRUE(Watching().ended);
  EXPECT_TRUE(Watching().paused);
  EXPECT_EQ(Watching().frames, 50u);
  EXPECT_EQ(w.out, HarnessLine(ReadTestFile(path), GRAVELORN_SOURCE_DIR "/solutions", 50) + "\n");
}

TEST_F(Watch, AFileThatCannotBeWatchedIsRefusedWithItsLine) {
  const std::string good = "speed 100\nmenu\nstart 1\nframe 20 30\nshow game\n";
  struct Case {
    const char* what;
    std::string text;
    std::string error;
    bool windowOpened;  // found only while playing
  };
  const Case cases[] = {
      {"an unknown command", "speed 100\nmenu\nfrome 20\n", "line 3: unknown command 'frome'\n", false},
      {"a file it would read", "map 1 level.map\n" + good, "line 1: 'map' has no place in a replay\n", false},
      {"a file it would write", good + "screenshot x.bmp\n", "line 6: 'screenshot' has no place in a replay\n", false},
      {"a level of its own", "board 1\nend\n" + good, "line 1: 'board' has no place in a replay\n", false},
      {"a line too long", good + std::string(5000, 'x') + "\n", "line 6: longer than 4096 characters\n", false},
      {"a bad number", good + "frame x\n", "line 6: bad milliseconds 'x'\n", true},
      {"a solution that fails", "start 1\nbegin\ngo U30\n", "line 3: blocked going U", true},
  };
  for (const Case& c : cases) {
    headless::Reset();
    synthetic::InstallSheets();
    headless::SetIdleHook(Idle);
    const Watched w = Run({"--replay", Write("bad.sim", c.text)});
    EXPECT_EQ(w.status, 2) << c.what;
    EXPECT_EQ(w.err.rfind(c.error, 0), 0u) << c.what << ": got " << w.err << ", expected " << c.error;
    EXPECT_EQ(w.out, "") << c.what;
    EXPECT_EQ(headless::Trace().find("window") != std::string::npos, c.windowOpened)
        << c.what << ": " << headless::Trace();
  }
  const Watched missing = Run({"--replay", (folder_ / "none.gravelorn-replay").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "line 0: cannot read " + (folder_ / "none.gravelorn-replay").string() + "\n");
  const Watched folder = Run({"--replay", folder_.string()});
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err.rfind("line 0: cannot read ", 0), 0u) << folder.err;
}

TEST(WatchCommandLine, TheFileComesByOptionOrByItsEnding) {
  const struct {
    std::vector<const char*> args;
    std::string replay, bad;
    bool windowed;
  } cases[] = {
      {{"--replay", "a.sim"}, "a.sim", "", false},
      {{"--replay=a.sim"}, "a.sim", "", false},
      {{"w", "--replay", "w"}, "w", "", true},  // the file's letters do not count
      {{"/home/me/run.gravelorn-replay"}, "/home/me/run.gravelorn-replay", "", false},
      {{"run.gravelorn-replay", "W"}, "run.gravelorn-replay", "", true},
      {{".gravelorn-replay"}, "", "", false},  // no name before the ending: letters, as ever
      {{"--replay"}, "", "--replay without a file", false},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"gravelorn"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandLine l = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(l.replay, c.replay) << c.args[0];
    EXPECT_EQ(l.badOption, c.bad) << c.args[0];
    EXPECT_EQ(l.windowed, c.windowed) << c.args[0];
  }
}

}  // namespace
