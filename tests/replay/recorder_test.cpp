// Recordings of games played through the real message loop on the headless
// layer: each attempt's file replays in the harness to the same world, is
// verified, and a changed input or a damaged file is caught.
#include "replay/recorder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/globals.h"
#include "board/level_pack.h"
#include "gfx/synthetic_sheets.h"
#include "platform/controls.h"
#include "sim.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct Timed {
  int call;  // the idle pass that posts it
  Message message;
};

// Uneven frame times, a stall among them: the accumulator has work to do.
constexpr uint32_t kFrameTimes[] = {16, 17, 16, 33, 7, 16, 120, 16, 9, 25};

std::vector<Timed> gPlan;
int gCalls = 0;
uint32_t gWrittenSeen = 0;
std::vector<std::string> gWorldAtEnd;  // the world as each recording was written

std::string World() {
  std::ostringstream out;
  PrintWorld(out);
  return out.str();
}

void Idle() {
  // Nothing has run since the last frame: a recording written there ended on this world.
  if (RecordingsWritten() != gWrittenSeen) {
    gWrittenSeen = RecordingsWritten();
    gWorldAtEnd.push_back(World());
  }
  headless::AdvanceTick(kFrameTimes[gCalls % (sizeof kFrameTimes / sizeof kFrameTimes[0])]);
  for (const Timed& t : gPlan)
    if (t.call == gCalls) headless::PostMessage(t.message);
  gCalls += 1;
}

Message Down(int32_t code, bool repeat = false) { return Message{MessageKind::KeyDown, code, repeat}; }
Message Up(int32_t code) { return Message{MessageKind::KeyUp, code}; }

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int Verify(const std::string& text, std::string* err = nullptr) {
  std::istringstream in(text);
  std::ostringstream out, e;
  const int status = VerifyRecording(in, out, e);
  if (err) *err = e.str();
  return status;
}

class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / ("gravelorn-replays-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    ResetSimWorld();
    gApp.appActive = 0;  // as at process start
    synthetic::InstallSheets();
    gPlan.clear();
    gCalls = 0;
    gWrittenSeen = 0;
    gWorldAtEnd.clear();
    headless::SetIdleHook(Idle);
  }
  void TearDown() override {
    headless::SetIdleHook(nullptr);
    DropLevelPack();
    ::chmod(folder_.c_str(), 0700);
    fs::remove_all(folder_);
  }
  int Run(std::vector<const char*> args = {}) {
    args.insert(args.begin(), "gravelorn");
    return GameMain(static_cast<int>(args.size()), args.data(), "Gravelorn test");
  }
  // The recordings in the folder, oldest first.
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    const fs::path dir = folder_ / "gravelorn" / "replays";
    if (!fs::exists(dir)) return files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }
  // Recordings 1..count of lost attempts, as a run before this one left them.
  static void OldRecordings(const fs::path& dir, int count) {
    char name[64];
    for (int n = 1; n <= count; ++n) {
      std::snprintf(name, sizeof name, "%06d-level01-lost.gravelorn-replay", n);
      std::ofstream(dir / name) << "# an old one\n";
    }
  }
  fs::path folder_;
};

// Start, play, self-destruct; restart, play, Escape; start again and close the window.
void PlanThreeAttempts() {
  gPlan = {
      {3, Down('1')},
      {4, Up('1')},  // START
      {40, Down(VkRight)},
      {45, Down(VkRight, true)},
      {46, Down(VkRight, true)},
      {50, Up(VkRight)},
      {52, Down(VkDown)},
      {53, Up(VkDown)},
      {54, Down(VkSpace)},
      {55, Up(VkSpace)},
      {56, Message{MessageKind::LeftButtonDown, 0}},
      {58, Down('T')},
      {59, Up('T')},  // self-destruct: lost
      {130, Down(VkSpace)},
      {131, Up(VkSpace)},  // the level again
      {170, Message{MessageKind::Activate, 0}},
      {171, Message{MessageKind::Activate, 1}},
      {200, Down(VkUp)},
      {205, Down(VkShift)},
      {210, Up(VkShift)},
      {220, Up(VkUp)},
      {300, Down(VkEscape)},
      {301, Up(VkEscape)},  // left with Escape
      {320, Down('1')},
      {321, Up('1')},
      {360, Down(VkDown)},
      {380, Up(VkDown)},
      {400, Message{MessageKind::Close, 0}},  // ends with the game
  };
}

TEST_F(Recording, EveryAttemptReplaysToTheWorldItEndedOn) {
  PlanThreeAttempts();
  ASSERT_EQ(Run(), 0);
  const std::vector<fs::path> files = Files();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_NE(files[0].filename().string().find("-level01-lost.gravelorn-replay"), std::string::npos) << files[0];
  EXPECT_NE(files[1].filename().string().find("-level01-escape.gravelorn-replay"), std::string::npos) << files[1];
  EXPECT_NE(files[2].filename().string().find("-level01-closed.gravelorn-replay"), std::string::npos) << files[2];
  // The last one was written as the window closed, after the idle passes ended.
  ASSERT_EQ(gWorldAtEnd.size(), 2u);
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string text = ReadAll(files[i]);
    std::string err;
    EXPECT_EQ(Verify(text, &err), 0) << files[i] << ": " << err;
    if (i < gWorldAtEnd.size()) {
      std::istringstream script(text + "show board\nshow tank\nshow pools\nshow game\nshow frame\n");
      std::ostringstream out, e;
      ASSERT_EQ(RunSimScript(script, out, e, ""), 0) << e.str();
      EXPECT_EQ(out.str(), gWorldAtEnd[i]) << files[i];
    }
  }
  const std::string lost = ReadAll(files[0]);
  EXPECT_NE(lost.find("\nrepeat 0x27\n"), std::string::npos);
  EXPECT_NE(lost.find("\nclick\n"), std::string::npos);
  EXPECT_NE(lost.find("\nframe 120\n"), std::string::npos);
  const std::string left = ReadAll(files[1]);
  EXPECT_NE(left.find("carry lives=4 "), std::string::npos);  // the restart began with a tank less
  EXPECT_NE(left.find("\nactivate 0\nactivate 1\n"), std::string::npos);
}

TEST_F(Recording, TheLastHundredAreKeptAndCrashLeftoversGo) {
  const fs::path dir = folder_ / "gravelorn" / "replays";
  fs::create_directories(dir);
  OldRecordings(dir, 100);
  std::ofstream(dir / ".replay-000101.tmp") << "half";  // a save the last run did not finish
  std::ofstream(dir / "notes.txt") << "mine";           // not ours: left alone
  PlanThreeAttempts();
  ASSERT_EQ(Run(), 0);
  std::vector<std::string> names;
  for (const fs::path& f : Files()) names.push_back(f.filename().string());
  ASSERT_EQ(names.size(), 101u);  // a hundred recordings and the user's file
  EXPECT_EQ(names.front(), "000004-level01-lost.gravelorn-replay");
  EXPECT_EQ(names[96], "000100-level01-lost.gravelorn-replay");
  EXPECT_EQ(names[97], "000101-level01-lost.gravelorn-replay");
  EXPECT_EQ(names[98], "000102-level01-escape.gravelorn-replay");
  EXPECT_EQ(names[99], "000103-level01-closed.gravelorn-replay");
  EXPECT_EQ(names[100], "notes.txt");
  EXPECT_EQ(Verify(ReadAll(dir / names[97])), 0);
}

TEST_F(Recording, OneChangedInputFailsVerification) {
  PlanThreeAttempts();
  ASSERT_EQ(Run(), 0);
  const std::vector<fs::path> files = Files();
  ASSERT_EQ(files.size(), 3u);
  const std::string text = ReadAll(files[0]);
  ASSERT_EQ(Verify(text), 0);
  // The self-destruct key becomes a key without a role: the tank lives on.
  const size_t at = text.find("\nkey 0x54\n");
  ASSERT_NE(at, std::string::npos);
  std::string changed = text;
  changed.replace(at, 10, "\nkey 0x5A\n");
  std::string err;
  EXPECT_EQ(Verify(changed, &err), 1);
  EXPECT_NE(err.find("the replay ends on"), std::string::npos) << err;
  // So does a frame taken away from just before the end.
  std::string shorter = text;
  const size_t last = shorter.rfind("\nframe ");
  shorter.erase(last, shorter.find('\n', last + 1) - last);
  EXPECT_EQ(Verify(shorter), 1);
}

TEST_F(Recording, ADamagedOrCutRecordingIsRefusedWithItsLine) {
  PlanThreeAttempts();
  ASSERT_EQ(Run(), 0);
  const std::string text = ReadAll(Files()[0]);
  auto lineOf = [&](size_t pos) { return 1 + std::count(text.begin(), text.begin() + pos, '\n'); };
  const size_t firstFrame = text.find("\nframe ") + 1;
  struct Case {
    const char* what;
    std::string recording;
    std::string error;
  };
  std::string damaged = text;
  damaged.replace(firstFrame, 5, "frome");
  std::string badNumber = text;
  badNumber.replace(firstFrame, 6, "frame x");
  const std::string withMap = "map 1 level.map\n" + text;
  const std::string cut = text.substr(0, text.size() / 2);
  const int cutLines = static_cast<int>(std::count(cut.begin(), cut.end(), '\n'));
  const Case cases[] = {
      {"an unknown command", damaged,
       "line " + std::to_string(lineOf(firstFrame)) + ": 'frome' has no place in a recording\n"},
      {"a bad number", badNumber, "line " + std::to_string(lineOf(firstFrame)) + ": bad milliseconds 'x"},
      {"a file it would read", withMap, "line 1: 'map' has no place in a recording\n"},
      {"cut short", cut,
       "line " + std::to_string(cutLines + (cut.back() == '\n' ? 1 : 2)) + ": the recording ends without"},
      {"empty", "", "line 1: the recording ends without"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Verify(c.recording, &err), 2) << c.what;
    EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.what << ": got " << err << ", expected " << c.error;
  }
}

// A pack's level is not the game's own level 1 (that one gets its corridor
// corrected): the replay must load the same pack.
TEST_F(Recording, AGameOnALevelPackNamesThePack) {
  const fs::path pack = folder_ / "pack";
  fs::create_directories(pack);
  fs::copy_file(fs::path(GRAVELORN_SOURCE_DIR) / "resources/levels/level01.txt", pack / "level01.txt");
  PlanThreeAttempts();
  ASSERT_EQ(Run({"--levels", pack.c_str()}), 0);
  const std::vector<fs::path> files = Files();
  ASSERT_EQ(files.size(), 3u);
  const std::string text = ReadAll(files[0]);
  EXPECT_NE(text.find("\nlevels " + fs::canonical(pack).string() + "\nmenu\n"), std::string::npos) << text;
  std::istringstream script(text + "show board\nshow tank\nshow pools\nshow game\nshow frame\n");
  std::ostringstream out, e;
  ASSERT_EQ(RunSimScript(script, out, e, ""), 0) << e.str();
  ASSERT_FALSE(gWorldAtEnd.empty());
  EXPECT_EQ(out.str(), gWorldAtEnd[0]);
  std::string err;
  EXPECT_EQ(Verify(text, &err), 2);
  EXPECT_NE(err.find(": 'levels' reads a folder of levels"), std::string::npos) << err;
}

// A won level, and the next one begun by a key: the second attempt starts
// from what the first left (step, latches, levels completed) and still
// replays exactly.
TEST_F(Recording, AWonLevelAndTheNextOne) {
  const fs::path pack = folder_ / "won";
  fs::create_directories(pack);
  std::ofstream(pack / "level01.txt") << SelfWinningLevel(1);
  std::ofstream(pack / "level02.txt") << SelfWinningLevel(2);
  gPlan = {
      {3, Down('1')},
      {4, Up('1')},
      {40, Down(VkRight)},
      {45, Up(VkRight)},  // play starts
      {120, Down(VkDown)},
      {121, Up(VkDown)},  // on to level 2
      {180, Down(VkLeft)},
      {185, Up(VkLeft)},
      {250, Down(VkEscape)},  // won again first
      {260, Message{MessageKind::Close, 0}},
  };
  ASSERT_EQ(Run({"--levels", pack.c_str()}), 0);
  const std::vector<fs::path> files = Files();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_NE(files[0].filename().string().find("-level01-won."), std::string::npos) << files[0];
  EXPECT_NE(files[1].filename().string().find("-level02-won."), std::string::npos) << files[1];
  ASSERT_EQ(gWorldAtEnd.size(), 2u);
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string text = ReadAll(files[i]);
    EXPECT_NE(text.find("won=1"), std::string::npos) << text;
    std::istringstream script(text + "show board\nshow tank\nshow pools\nshow game\nshow frame\n");
    std::ostringstream out, e;
    ASSERT_EQ(RunSimScript(script, out, e, ""), 0) << e.str();
    EXPECT_EQ(out.str(), gWorldAtEnd[i]) << files[i];
  }
}

// A win is its level's best and stays when a hundred newer attempts would
// push it out; a loss never counts; a restart shows it in the menu and
// --records prints it; a damaged table does not stop the game.
TEST_F(Recording, AWinIsKeptForGoodAndALossNeverCounts) {
  const fs::path pack = folder_ / "won";
  fs::create_directories(pack);
  std::ofstream(pack / "level01.txt") << SelfWinningLevel(1);
  std::ofstream(pack / "level02.txt") << SelfWinningLevel(2);
  const fs::path dir = folder_ / "gravelorn" / "replays";
  fs::create_directories(dir);
  OldRecordings(dir, 100);
  const auto plan = [] {
    gPlan = {
        {3, Down('1')},        {4, Up('1')},        {40, Down(VkRight)},
        {45, Up(VkRight)},                         // level 1 wins itself
        {120, Down(VkDown)},   {121, Up(VkDown)},  // on to level 2
        {150, Down(VkLeft)},   {151, Up(VkLeft)},   {153, Down('T')},
        {154, Up('T')},  // lost at once
        {200, Down(VkEscape)}, {201, Up(VkEscape)}, {220, Message{MessageKind::Close, 0}},
    };
  };
  // A new process: nothing but the files is left.
  const auto restart = [&plan] {
    ResetSimWorld();
    gApp.appActive = 0;
    synthetic::InstallSheets();
    headless::SetIdleHook(Idle);
    gCalls = 0;
    plan();
  };
  plan();
  ASSERT_EQ(Run({"--levels", pack.c_str()}), 0);
  std::vector<std::string> names;
  for (const fs::path& f : Files()) names.push_back(f.filename().string());
  const std::string won = "000101-level01-won.gravelorn-replay";
  ASSERT_NE(std::find(names.begin(), names.end(), won), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "000102-level02-lost.gravelorn-replay"), names.end());
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& n) { return n.find(".gravelorn-replay") != std::string::npos; }),
            101);  // the last hundred attempts and the best run
  EXPECT_TRUE(gMenu.hasBest[1]);
  EXPECT_FALSE(gMenu.hasBest[2]);
  const std::string text = ReadAll(dir / won);
  EXPECT_NE(text.find("\n# level sha256 " + std::string(PackLevelDigest(1)) + "\n"), std::string::npos) << text;

  // Started again: the menu has it before anything is played; a second win
  // of the same level, no better, leaves it as it was.
  restart();
  ASSERT_EQ(Run({"--levels", pack.c_str()}), 0);
  EXPECT_TRUE(fs::exists(dir / won));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Run({"--levels", pack.c_str(), "--records"}), 0);
  const std::string records = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::count(records.begin(), records.end(), '\n'), 1) << records;
  EXPECT_EQ(records.rfind("level 01: ", 0), 0u) << records;
  EXPECT_NE(records.find(" ticks, "), std::string::npos) << records;
  EXPECT_NE(records.find((dir / won).string() + "\n"), std::string::npos) << records;
  DropLevelPack();  // as a new process without --levels has it
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Run({"--records"}), 0);  // the game's own levels: none won here
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Run({"--levels", (folder_ / "nothing").c_str(), "--records"}), 2);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("the levels were refused"), std::string::npos);

  // A damaged table and the best's recording gone: said, and the game plays.
  std::ofstream(folder_ / "gravelorn" / "best-runs", std::ios::app) << "\x7f\x45LF garbage\n=won 2 1 1 1 nowhere -\n";
  fs::remove(dir / won);
  restart();
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(Run({"--levels", pack.c_str()}), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("2 damaged lines"), std::string::npos) << err;
  EXPECT_NE(err.find("the recording of level 1 is gone"), std::string::npos) << err;
  EXPECT_GE(gCalls, 220);
  EXPECT_TRUE(gMenu.hasBest[1]);  // won again, and kept again
}

// The player's own keys and a gamepad: the replay needs both.
TEST_F(Recording, BoundKeysAndTheGamepadReplay) {
  headless::SetStoredValue("key self-destruct", {'K'});
  const auto pad = [](bool down, Control c) {
    return Message{down ? MessageKind::ControlDown : MessageKind::ControlUp, static_cast<int32_t>(c)};
  };
  gPlan = {
      {3, Down('1')},
      {4, Up('1')},
      {40, pad(true, Control::Right)},
      {50, pad(false, Control::Right)},
      {52, pad(true, Control::Bomb)},
      {53, pad(false, Control::Bomb)},
      {58, Down('K')},
      {59, Up('K')},
      {100, Message{MessageKind::Close, 0}},
  };
  ASSERT_EQ(Run(), 0);
  const std::vector<fs::path> files = Files();
  ASSERT_GE(files.size(), 1u);
  EXPECT_NE(files[0].filename().string().find("-level01-lost."), std::string::npos) << files[0];
  const std::string text = ReadAll(files[0]);
  EXPECT_NE(text.find("\nbind 0x4B 7\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\npad down 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\npad up 4\n"), std::string::npos) << text;
  ASSERT_FALSE(gWorldAtEnd.empty());
  std::istringstream script(text + "show board\nshow tank\nshow pools\nshow game\nshow frame\n");
  std::ostringstream out, e;
  ASSERT_EQ(RunSimScript(script, out, e, ""), 0) << e.str();
  EXPECT_EQ(out.str(), gWorldAtEnd[0]);
  EXPECT_EQ(Verify(text), 0);
  // Without the player's binding, K is no self-destruct.
  std::string unbound = text;
  unbound.erase(unbound.find("bind 0x4B 7\n"), 12);
  EXPECT_EQ(Verify(unbound), 1);
}

TEST_F(Recording, AFolderThatCannotBeUsedStopsRecordingNotTheGame) {
  PlanThreeAttempts();
  // XDG_DATA_HOME is a file: no folder can be made under it.
  const fs::path file = folder_ / "not-a-folder";
  std::ofstream(file) << "x";
  ::setenv("XDG_DATA_HOME", file.c_str(), 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Run(), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.rfind("gravelorn: recording stopped: cannot make " + file.string() + "/gravelorn/replays", 0), 0u)
      << err;
  EXPECT_EQ(RecordingsWritten(), 0u);
  EXPECT_GE(gCalls, 400);  // the whole game was played
}

TEST_F(Recording, AReadOnlyFolderStopsRecordingWithOneLine) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  PlanThreeAttempts();
  fs::create_directories(folder_ / "gravelorn" / "replays");
  ::chmod((folder_ / "gravelorn" / "replays").c_str(), 0500);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Run(), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("cannot write to"), std::string::npos) << err;
  ::chmod((folder_ / "gravelorn" / "replays").c_str(), 0700);
}

TEST_F(Recording, AFolderThatGoesAwayStopsRecordingAtTheNextAttempt) {
  PlanThreeAttempts();
  // Removed while the first attempt is played.
  static fs::path gone;
  gone = folder_ / "gravelorn" / "replays";
  headless::SetIdleHook([] {
    if (gCalls == 50) fs::remove_all(gone);
    Idle();
  });
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Run(), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("gravelorn: recording stopped: cannot write"), std::string::npos) << err;
  EXPECT_EQ(RecordingsWritten(), 0u);
  EXPECT_GE(gCalls, 400);
}

}  // namespace

// The commands recordings add to the harness's language.
TEST(RecordingCommands, CarryRepeatPadAndBind) {
  struct Case {
    const char* script;
    const char* err;
  } bad[] = {
      {"carry lives=3\n", "line 1: carry before start\n"},
      {"start 1\ncarry lives=3 colour=2\n", "line 2: cannot carry 'colour'\n"},
      {"start 1\ncarry lives=-1\n", "line 2: bad lives '-1'\n"},
      {"start 1\ncarry pending=20\n", "line 2: bad pending '20'\n"},
      {"start 1\ncarry dir\n", "line 2: bad dir ''\n"},
      {"start 1\ncarry done=99999999999\n", "line 2: bad done '99999999999'\n"},
      {"repeat BANANA\n", "line 1: unknown key 'BANANA'\n"},
      {"pad left 2\n", "line 1: pad down|up CONTROL\n"},
      {"pad down JUMP\n", "line 1: unknown control 'JUMP'\n"},
      {"pad down 11\n", "line 1: unknown control '11'\n"},
      {"bind SPACE 13\n", "line 1: action 13 outside 0..12\n"},
      {"bind BANANA 1\n", "line 1: unknown key 'BANANA'\n"},
  };
  for (const Case& c : bad) {
    SimResult r = RunSim(c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_EQ(r.err, c.err) << c.script;
  }
  // What carry names is what the world then holds; the rest stays as start left it.
  SimResult r = RunSim("start 2\ncarry lives=2 shown=480 progress=16 done=0 pending=7 dir=1\nshow game\nshow frame\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "game ingame=1 level=2 lives=2 time=2053 limit=2053 won=0 paused=1 waiting=1 banner=7 shown=480 "
            "reached=0\n"
            "frame ms=0 pixels=0 progress=16 done=0\n");
  // An auto-repeat is no new press: it does not end the wait for a key.
  r = RunSim("start 2\nframe 20 30\nrepeat RIGHT\nframe 20\nshow game\nkey RIGHT\nframe 20\nshow game\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("paused=1 waiting=1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("paused=0 waiting=0"), std::string::npos) << r.out;
}
