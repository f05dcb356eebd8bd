// The build tools on inputs that are not files and on outputs that cannot be
// written: one line on standard error and a status that says so, never a
// crash, a wait or a partial file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "board/level_format.h"
#include "level_editor.h"
#include "support/test_support.h"

namespace {

// A source the tools accept, so in the cases that use it the refusal can come only from the other
// argument.
const std::string kLevelSource = std::string(GRAVELORN_SOURCE_DIR) + "/resources/levels/level01.txt";

// One run of a tool: the program's path with its arguments, the exit status it must give, and the
// whole of what it must write on standard error, empty when it must stay silent.
struct Case {
  std::vector<std::string> argv;
  int status;
  std::string err;
};

// Gives each run ten seconds. A tool that waits on a pipe or reads a device without end is killed
// and gets status -1, which matches no case, so the test fails instead of hanging. Standard error
// is compared whole, so a second line or a missing line end fails too.
void RunAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const SimResult r = RunProgram(c.argv, 10);
    std::string line;
    for (const std::string& a : c.argv) line += " " + a;
    EXPECT_EQ(r.status, c.status) << line << "\n" << r.err;
    EXPECT_EQ(r.err, c.err) << line;
  }
}

TEST(ToolInputs, AnInputThatIsNotAFileIsOneLineAndStatusTwo) {
  TempFolder dir;
  // Nothing ever opens the other end, so a tool that simply opened this pipe for reading would
  // block.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const std::string level = GRAVELORN_LEVEL_PROGRAM, embed = GRAVELORN_EMBED_PROGRAM;
  const std::string d = dir.path(), pipe = dir / "pipe";
  RunAll({
      {{level, "build", d, dir / "out.map"}, 2, d + ": cannot read: a folder, not a file\n"},
      {{level, "build", pipe, dir / "out.map"}, 2, pipe + ": cannot read: a named pipe, not a file\n"},
      {{level, "check", kLevelSource, pipe}, 2, pipe + ": cannot read: a named pipe, not a file\n"},
      {{level, "check", "/dev/zero"}, 2, "/dev/zero: cannot read: a device, not a file\n"},
      {{level, "text", d, "1"}, 2, d + ": cannot read: a folder, not a file\n"},
      {{level, "text", pipe, "1"}, 2, pipe + ": cannot read: a named pipe, not a file\n"},
      {{embed, dir / "out.cpp", "MAP", "IDR_MAP1", d},
       2,
       "gravelorn-embed: cannot read " + d + ": a folder, not a file\n"},
      {{embed, dir / "out.cpp", "MAP", "IDR_MAP1", "/dev/zero"},
       2,
       "gravelorn-embed: cannot read /dev/zero: a device, not a file\n"},
  });
  // The pipe is the only name left: neither out.map, out.cpp nor a temporary file was made before
  // the input was refused.
  EXPECT_EQ(FolderNames(d), std::vector<std::string>{"pipe"});
}

TEST(ToolInputs, AWriteThatFailsIsNoSuccessAndLeavesNoFile) {
  TempFolder dir;
  ASSERT_EQ(::mkdir((dir / "folder.map").c_str(), 0700), 0);
  const std::string level = GRAVELORN_LEVEL_PROGRAM, embed = GRAVELORN_EMBED_PROGRAM;
  // An output that cannot be written gives status 1, where an unreadable input gave 2.
  RunAll({
      {{level, "build", kLevelSource, "/dev/full"}, 1, "/dev/full: cannot write: /dev/full is a device, not a file\n"},
      {{level, "build", kLevelSource, dir / "folder.map"},
       1,
       dir / "folder.map" + ": cannot write: " + dir / "folder.map" + " is a folder, not a file\n"},
      {{embed, "/dev/full", "MAP", "IDR_MAP1", kLevelSource},
       1,
       "gravelorn-embed: cannot write /dev/full: /dev/full is a device, not a file\n"},
  });
  // The device must still be one. A tool that wrote a temporary file and renamed it over its
  // target could have replaced it.
  struct stat st;
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  // A folder that is not there: nothing is made, not even a part of the file.
  const SimResult r = RunProgram({level, "build", kLevelSource, dir / "none/out.map"}, 10);
  EXPECT_EQ(r.status, 1);
  // rfind with position 0 asks whether the line starts with this text; whatever follows is not
  // compared.
  EXPECT_EQ(r.err.rfind(dir / "none/out.map" + ": cannot write: cannot create a file in " + dir / "none", 0), 0u)
      << r.err;
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"folder.map"});
  // And the same build into a place that takes it gives the whole level file.
  const SimResult ok = RunProgram({level, "build", kLevelSource, dir / "level01.map"}, 10);
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ReadTestFile(dir / "level01.map").size(), kLevelFileSize);
}

TEST(ToolInputs, TextRefusesALevelFileWithCodesNoLevelHolds) {
  TempFolder dir;
  const std::string level = GRAVELORN_LEVEL_PROGRAM;
  ASSERT_EQ(RunProgram({level, "build", kLevelSource, dir / "good.map"}).status, 0);
  std::string image = ReadTestFile(dir / "good.map");
  ASSERT_EQ(image.size(), kLevelFileSize);
  // Cells lie row by row, 26 to a row, after the header, so this byte is column 9 of row 7. Where
  // char is signed, 200 is stored as -56, and the message must still say 200.
  image[kLevelHeaderSize + 26 * 7 + 9] = static_cast<char>(200);
  WriteTestFile(dir / "200.map", image);
  WriteTestFile(dir / "short.map", image.substr(0, 2));
  RunAll({
      {{level, "text", dir / "200.map", "1"},
       1,
       dir / "200.map" + ": not a level file: cell (9, 7) holds code 200, outside 0..18\n"},
      {{level, "text", dir / "short.map", "1"},
       1,
       dir / "short.map" + ": not a level file: 2 bytes, not the 716 of a level file\n"},
      {{level, "text", dir / "good.map", "1"}, 0, ""},
  });
  // Error lines quote the input with its control bytes made harmless.
  WriteTestFile(dir / "bad.txt", "level 1\ntime 1800\n\033]0;x\007" + std::string(20, '#') + "\n");
  // The third line of bad.txt is a full 26 symbols: six from the escape sequence and 20 of '#'.
  // Its length is therefore right, and the first symbol is what gets refused. The expected text
  // holds a backslash, x, 1 and b as four plain characters, not the escape byte.
  RunAll(
      {{{level, "check", dir / "bad.txt"}, 1, dir / "bad.txt" + ": line 3: unknown symbol '\\x1b' at cell (0, 0)\n"}});
}

TEST(ToolInputs, TheEditorOpensNoPipeAndSavesOverNothingButAFile) {
  TempFolder dir;
  const std::string pipe = dir / "level01.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
#ifdef GRAVELORN_EDIT_PROGRAM
  const SimResult r = RunProgram({GRAVELORN_EDIT_PROGRAM, pipe}, 10);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "gravelorn-edit: " + pipe + ": not a level source (a named pipe, not a file)\n");
#endif
  LevelEditor e;
  std::string error;
  EXPECT_FALSE(e.Save(pipe, &error));
  EXPECT_EQ(error, pipe + ": " + pipe + " is a named pipe, not a file");
  struct stat st;
  // lstat looks at the name itself, so this shows that the refused save left the pipe in place.
  ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // The same editor saves under a new name, so the refusal was about the target and not about the
  // level.
  EXPECT_TRUE(e.Save(dir / "level02.txt", &error)) << error;
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"level01.txt", "level02.txt"}));
}

}  // namespace
