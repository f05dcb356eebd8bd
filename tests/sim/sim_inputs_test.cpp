// The harness on hostile scripts and files: every one ends in one escaped
// "line N: REASON" and status 2, never in a crash, a wait or a run without end;
// a screenshot never writes through a link; a recording may not touch files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "board/level_format.h"
#include "gfx/bmp.h"
#include "support/test_support.h"

namespace {

// Builds a walled level filled with earth, with the tank at x 4, y 5 and the code under test at x
// 9, y 7. The array is indexed by row first, so rows[7][9] is what the error messages call cell
// (9, 7). The defaults give a file of the right size and start; the other arguments spoil one
// property at a time.
std::string LevelFile(int code, size_t size = kLevelFileSize, char magic = 'P') {
  CellCode rows[26][26];
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 26; ++x) rows[y][x] = (x == 0 || y == 0 || x == 25 || y == 25) ? CellHardWall : CellEarth;
  rows[5][4] = CellTank;
  rows[7][9] = static_cast<CellCode>(code);
  std::string bytes(kLevelFileSize, '\0');
  EncodeLevel(1000, rows, reinterpret_cast<uint8_t*>(bytes.data()));
  // The damage comes after the encoding, which needs the full-size buffer. The default 'P' leaves
  // the "MP" at the start as it was, and resize then cuts the file or pads it with zeros.
  bytes[1] = magic;
  bytes.resize(size, '\0');
  return bytes;
}

// Runs a script under a time limit, so that a script that hangs becomes a failed check instead of
// a stuck test program. A run that does not finish gives status -1, which none of the tests here
// expects.
SimResult RunWithin(const std::string& script, const ScriptRules& rules = {}) {
  // The lambda copies this pointer along with the script and the rules. If it is still running
  // when the limit passes, it writes to a result that it keeps alive itself, not to a local of a
  // function that has returned.
  auto r = std::make_shared<SimResult>(SimResult{-1, "", ""});
  const bool finished = FinishesWithin(60, [=] { *r = RunSim(script, rules); });
  EXPECT_TRUE(finished) << script.substr(0, 200) << ": the run does not end";
  return finished ? *r : SimResult{-1, "", ""};
}

TEST(SimInputs, MapTakesOnlyAWholeLevelFileWithTheChecksOfBoard) {
  TempFolder dir;
  WriteTestFile(dir / "two.map", "MP");
  // One byte over the limit, the smallest excess that must be refused.
  WriteTestFile(dir / "long.map", LevelFile(CellBomb, kLevelFileSize + 1));
  WriteTestFile(dir / "magic.map", LevelFile(CellBomb, kLevelFileSize, 'Q'));
  WriteTestFile(dir / "200.map", LevelFile(200));
  WriteTestFile(dir / "14.map", LevelFile(14));
  WriteTestFile(dir / "good.map", LevelFile(CellBomb));
  // Nothing ever writes to this pipe, so a plain blocking open for reading would wait on it
  // without end.
  ASSERT_EQ(::mkfifo((dir / "pipe.map").c_str(), 0600), 0);
  // In these strings / binds tighter than +, so each path is joined first and the text is then put
  // around it.
  const struct {
    std::string file, err;
  } cases[] = {
      {dir.path(), "line 1: cannot read " + dir.path() + ": a folder, not a file\n"},
      {"/dev/zero", "line 1: cannot read /dev/zero: a device, not a file\n"},
      {dir / "pipe.map", "line 1: cannot read " + dir / "pipe.map" + ": a named pipe, not a file\n"},
      {dir / "missing.map", "line 1: cannot read " + dir / "missing.map" + ": No such file or directory\n"},
      {dir / "two.map", "line 1: " + dir / "two.map" + ": 2 bytes, not the 716 of a level file\n"},
      {dir / "long.map", "line 1: cannot read " + dir / "long.map" + ": larger than 716 bytes\n"},
      {dir / "magic.map", "line 1: " + dir / "magic.map" + ": no \"MP\" at its start: not a level file\n"},
      {dir / "200.map", "line 1: " + dir / "200.map" + ": cell (9, 7) holds code 200, outside 0..18\n"},
      {dir / "14.map", "line 1: " + dir / "14.map" + ": cell (9, 7) holds code 14, which is not used\n"},
  };
  for (const auto& c : cases) {
    const SimResult r = RunWithin("map 2 " + c.file + "\nstart 2\nshow cell 9 7\n");
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_EQ(r.err, c.err) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
  }
  const SimResult r = RunWithin("map 2 " + dir / "good.map" + "\nstart 2\nshow cell 9 7\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "cell 9 7 8\n");
}

TEST(SimInputs, ScreenshotReplacesALinkAndNeverWritesThroughIt) {
  TempFolder dir;
  WriteTestFile(dir / "victim.txt", "a text of the user's\n");
  // The link points at a file with known text. A write that followed it would change the victim
  // and leave the link in place; the checks below look for both.
  ASSERT_EQ(::symlink((dir / "victim.txt").c_str(), (dir / "shot.bmp").c_str()), 0);
  ASSERT_EQ(::mkdir((dir / "folder.bmp").c_str(), 0700), 0);
  SimResult r = RunWithin("menu\nframe 20\nscreenshot " + dir / "shot.bmp" + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadTestFile(dir / "victim.txt"), "a text of the user's\n");
  const std::string shot = ReadTestFile(dir / "shot.bmp");
  platform::BitmapView view;
  EXPECT_TRUE(ParseBmp(reinterpret_cast<const uint8_t*>(shot.data()), shot.size(), &view));
  struct stat st;
  // lstat describes the name itself, where stat would follow a link and report the regular file
  // behind it.
  ASSERT_EQ(::lstat((dir / "shot.bmp").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));

  r = RunWithin("menu\nscreenshot " + dir / "folder.bmp" + "\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "line 2: cannot write " + dir / "folder.bmp" + ": " + dir / "folder.bmp" + " is a folder, not a file\n");
  r = RunWithin("menu\nscreenshot " + dir / "none/shot.bmp" + "\n");
  EXPECT_EQ(r.status, 2);
  // Only the start of the message is compared, since its end is not fixed here; rfind with
  // position 0 matches nowhere but at the beginning.
  EXPECT_EQ(r.err.rfind("line 2: cannot write " + dir / "none/shot.bmp" + ": cannot create a file in ", 0), 0u)
      << r.err;
  // The whole listing is compared, so a temporary file left behind by any of the three runs, or a
  // newly made "none" folder, would show up.
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"folder.bmp", "shot.bmp", "victim.txt"}));
}

TEST(SimInputs, EveryCountIsCappedAndNoLineRunsForEver) {
  // The board line, its 26 rows and its end, then start and begin, make 30 lines, so the line
  // under test is number 31.
  const std::string play = BoardScript(2, 6, {{4, 5, 0}, {20, 20, 2}}) + "start 2\nbegin\n";
  // The values sit one past the limit or far beyond it. The moves of one go line are added up:
  // .60000 and .40001 each pass alone, but together make 100001. The numbers of twenty digits or
  // more do not fit in 64 bits and must be refused, not wrapped round to a small count.
  const struct {
    std::string script, err;
  } cases[] = {
      {play + "go .999999999999\n", "line 31: more than 100000 moves on one line\n"},
      {play + "go .99999999999999999999999\n", "line 31: more than 100000 moves on one line\n"},
      {play + "go .100001\n", "line 31: more than 100000 moves on one line\n"},
      {play + "go .60000 .40001\n", "line 31: more than 100000 moves on one line\n"},
      {play + "wait 100001\n", "line 31: ticks 100001 outside 0..100000\n"},
      {play + "wait until won 100001\n", "line 31: ticks 100001 outside 1..100000\n"},
      {"frame 20 100001\n", "line 1: count 100001 outside 0..100000\n"},
      {"frame 20 99999999999999999999\n", "line 1: bad count '99999999999999999999'\n"},
      {"tick 100001\n", "line 1: count 100001 outside 0..100000\n"},
      {"step 1000000\n", "line 1: count 1000000 outside 0..100000\n"},
  };
  for (const auto& c : cases) {
    const SimResult r = RunWithin(c.script);
    EXPECT_EQ(r.status, 2) << c.script.substr(c.script.rfind('\n', c.script.size() - 2));
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(SimInputs, ErrorLinesEscapeControlBytesAndOverlongLines) {
  const struct {
    std::string script, err;
  } cases[] = {
      {"show \033]0;title\007\n", "line 1: cannot show '\\x1b]0;title\\x07'\n"},
      {"\033[2J\n", "line 1: unknown command '\\x1b[2J'\n"},
      {"key \xc2\x9b"
       "31m\n",
       "line 1: unknown key '\\xc2\\x9b31m'\n"},
      {"speed 1\x08"
       "00\n",
       "line 1: bad speed '1\\x0800'\n"},
      {"show game\n" + std::string(5000, 'x') + "\n", "line 2: longer than 4096 characters\n"},
      {"board 3\n" + std::string(5000, '3') + "\n", "line 2: longer than 4096 characters\n"},
      {std::string(1 << 20, '\0'), "line 1: longer than 4096 characters\n"},  // what /dev/zero gives
  };
  for (const auto& c : cases) {
    const SimResult r = RunWithin(c.script);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(SimInputs, ARecordingOnlyPressesKeysRunsFramesAndPrints) {
  TempFolder dir;
  WriteTestFile(dir / "good.map", LevelFile(CellBomb));
  ScriptRules recording;
  recording.recordingOnly = true;
  const struct {
    std::string line, err;
  } refused[] = {
      {"map 2 " + dir / "good.map", "line 2: 'map' has no place in a recording\n"},
      {"screenshot " + dir / "shot.bmp", "line 2: 'screenshot' has no place in a recording\n"},
      {"go R3", "line 2: 'go' has no place in a recording\n"},
      {"view", "line 2: 'view' has no place in a recording\n"},
  };
  for (const auto& c : refused) {
    const SimResult r = RunWithin("menu\n" + c.line + "\nshow game\n", recording);
    EXPECT_EQ(r.status, 2) << c.line;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  // Without files, the rest of the language stays.
  ScriptRules noFiles;
  noFiles.filesAllowed = false;
  // Under this rule the commands are known but may not name a file, so the message differs from
  // that of a recording. The name it quotes is the text before the first space.
  for (const std::string& line : {"map 2 " + dir / "good.map", "screenshot " + dir / "shot.bmp"}) {
    const SimResult r = RunWithin("menu\n" + line + "\n", noFiles);
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_EQ(r.err, "line 2: '" + line.substr(0, line.find(' ')) + "' may not name a file here\n");
  }
  // The same go command that a recording refuses runs here without an error.
  EXPECT_EQ(RunWithin(BoardScript(2, 5, {{4, 5, 0}}) + "start 2\nbegin\ngo R2\n", noFiles).err, "");
  // Only the file made at the top is there, so neither refused screenshot left anything behind.
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"good.map"});
  // What a recording holds runs as in any script.
  const std::string recorded =
      "seed 7\nspeed 100\nresolution 1\nreached 3\nstart 2\nframe 20 26\ntap SPACE\n"
      "frame 20\nkey RIGHT\ntick 3\nrelease RIGHT\nstep\npointer 10 10\nclick\n"
      "activate 0\nactivate 1\nmenu\nshow tank\n";
  const SimResult own = RunWithin(recorded), replayed = RunWithin(recorded, recording);
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.out, own.out);
  // Without this check, two runs that both printed nothing would count as equal.
  EXPECT_NE(replayed.out, "");
  // And it can be held to a number of frames, whichever command runs them.
  recording.maxFrames = 50;
  const SimResult held = RunWithin("menu\nframe 20 40\ntick 100\n", recording);
  EXPECT_EQ(held.status, 2);
  EXPECT_EQ(held.err, "line 3: more than 50 frames in this run\n");
  // The same script finishes under the default rules, so the stop above comes from the limit
  // alone.
  const SimResult free = RunWithin("menu\nframe 20 40\ntick 100\n");
  EXPECT_EQ(free.status, 0) << free.err;
}

TEST(SimInputs, AScriptThatIsNotAFileIsRefusedAtLineZero) {
  TempFolder dir;
  ASSERT_EQ(::mkfifo((dir / "pipe.sim").c_str(), 0600), 0);
  WriteTestFile(dir / "good.sim", "show cell 0 0\n");
  const struct {
    std::string path, err;
  } cases[] = {
      {dir.path(), "line 0: cannot read " + dir.path() + "\n"},
      {dir / "pipe.sim", "line 0: cannot read " + dir / "pipe.sim" + "\n"},
      {"/dev/zero", "line 0: cannot read /dev/zero\n"},
      {dir / "missing.sim", "line 0: cannot read " + dir / "missing.sim" + "\n"},
  };
  for (const auto& c : cases) {
    const SimResult r = RunProgram({GRAVELORN_SIM_PROGRAM, c.path}, 10);
    EXPECT_EQ(r.status, 2) << c.path;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  const SimResult r = RunProgram({GRAVELORN_SIM_PROGRAM, dir / "good.sim"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "cell 0 0 0\n");
}

}  // namespace
