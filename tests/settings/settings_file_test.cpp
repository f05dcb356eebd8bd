// The per-user settings file: its text, what a damaged file gives, a save
// that survives being cut short at any step, links, and reads that cannot block.
#include "settings/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_io.h"
#include "settings/settings.h"
#include "support/test_support.h"

namespace {

// The key is given without a root. The parser accepts it under HKEY_CURRENT_USER, under
// HKEY_LOCAL_MACHINE or bare, and in any letter case, while the formatter puts HKEY_CURRENT_USER
// in front of it.
const char* kKey = "Software\\Korvane\\Gravelorn1.2";

// Numbers are stored as the ASCII codes of their digits with no terminating zero, so "115" becomes
// 0x31, 0x31, 0x35, which the file shows as hex:31,31,35.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Serves both as parser input and as the old contents that a failed save must leave alone. The
// case that cuts a value short takes five characters off its end, so a change to the last line
// changes what that case tests.
const char* kGood =
    "REGEDIT4\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Korvane\\Gravelorn1.2]\n"
    "\"resolution\"=hex:02\n"
    "\"speed\"=hex:31,31,35\n"
    "\"clev\"=hex:30,31,32\n";

TEST(SettingsText, ReadsTheValuesOfItsKey) {
  std::vector<StoredSetting> v;
  ASSERT_TRUE(ParseSettingsText(kGood, kKey, &v));
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].name, "resolution");
  // This value is one raw byte, unlike the two after it, which hold digits as text.
  EXPECT_EQ(v[0].data, std::vector<uint8_t>{2});
  EXPECT_EQ(v[1].name, "speed");
  EXPECT_EQ(v[1].data, Bytes("115"));
  EXPECT_EQ(v[2].data, Bytes("012"));
}

// The return value says only whether the key was found, and the count says how many values were
// read whole, so a found key with 0 values is a valid outcome. A damaged value is dropped, never
// shortened: kGood without its last five characters ends in hex:30,3, so "clev" goes and the two
// values before it stay.
TEST(SettingsText, WhatEachDamagedOrForeignFileGives) {
  const struct {
    const char* what;
    std::string text;
    bool found;
    size_t values;
  } cases[] = {
      {"empty", "", false, 0},
      {"garbage",
       "\x7f"
       "ELF\x01\x02\x00\xff\xfe garbage [[[ \"speed\"=hex:31",
       false, 0},
      {"cut inside the key line", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korv", false, 0},
      {"another key only", "[HKEY_CURRENT_USER\\Software\\Other]\n\"speed\"=hex:31,31,35\n", false, 0},
      {"cut inside a value", std::string(kGood).substr(0, std::string(kGood).size() - 5), true, 2},
      {"cut after a comma", "[Software\\Korvane\\Gravelorn1.2]\n\"speed\"=hex:31,31,\n", true, 0},
      {"the key without a root, other case", "[software\\korvane\\GRAVELORN1.2]\n\"clev\"=hex:30,30,31\n", true, 1},
      {"windows line ends", "[HKEY_LOCAL_MACHINE\\Software\\Korvane\\Gravelorn1.2]\r\n\"clev\"=hex:30,30,31\r\n", true,
       1},
      {"comments and blank lines", "; saved by hand\n\n[Software\\Korvane\\Gravelorn1.2]\n; x\n\"clev\"=hex:30\n", true,
       1},
      {"values of other keys are not ours",
       "[Software\\Other]\n\"a\"=hex:01\n[Software\\Korvane\\Gravelorn1.2]\n\"b\"=hex:02\n[Software\\More]\n\"c\"=hex:"
       "03\n",
       true, 1},
      {"a text value, and one of a type we do not read",
       "[Software\\Korvane\\Gravelorn1.2]\n\"key up\"=\"Up,W\"\n\"clev\"=dword:00000001\n", true, 1},
      {"a text value cut short", "[Software\\Korvane\\Gravelorn1.2]\n\"key up\"=\"Up,W\n", true, 0},
      {"more after a text value", "[Software\\Korvane\\Gravelorn1.2]\n\"key up\"=\"Up\" W\n", true, 0},
      {"bad hex", "[Software\\Korvane\\Gravelorn1.2]\n\"speed\"=hex:3g,31\n", true, 0},
      {"no closing quote", "[Software\\Korvane\\Gravelorn1.2]\n\"speed=hex:31\n", true, 0},
      {"an empty value", "[Software\\Korvane\\Gravelorn1.2]\n\"resolution\"=hex:\n", true, 1},
      {"a value over two lines", "[Software\\Korvane\\Gravelorn1.2]\n\"speed\"=hex:31,\\\n  32,30\n", true, 1},
      {"a continuation cut at the end", "[Software\\Korvane\\Gravelorn1.2]\n\"speed\"=hex:31,\\\n", true, 0},
  };
  for (const auto& c : cases) {
    // The list starts with one stale entry. The cases that expect 0 values pass only if the parser
    // empties the list, even when it returns false.
    std::vector<StoredSetting> v{{"stale", {1}}};
    EXPECT_EQ(ParseSettingsText(c.text, kKey, &v), c.found) << c.what;
    EXPECT_EQ(v.size(), c.values) << c.what;
  }
}

// The table above only counts the values. This checks that the bytes on both sides of the
// backslash end up in one value, in order: 31 and then 32, 30 give "120".
TEST(SettingsText, AValueOverTwoLinesIsJoined) {
  std::vector<StoredSetting> v;
  ASSERT_TRUE(ParseSettingsText("[Software\\Korvane\\Gravelorn1.2]\n\"speed\"=hex:31,\\\n  32,30\n", kKey, &v));
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].data, Bytes("120"));
}

// The last entry holds what could break the text format: quotes and a backslash in the name, and
// zero, line-end, quote and backslash bytes in the data. The entry without data must come back as
// an empty value and not vanish.
TEST(SettingsText, FormattingAndReadingGiveBackEveryByteAndName) {
  std::vector<StoredSetting> values = {{"resolution", {0}},
                                       {"speed", Bytes("063")},
                                       {"empty", {}},
                                       {"odd \"name\" \\ here", {0, 255, 10, 13, 0x5c, 0x22}}};
  const std::string text = FormatSettingsText(kKey, values);
  // A search backwards from position 0 can match only at the start, so this checks the exact
  // header, the key line and the first value, with byte 0 written as two digits.
  EXPECT_EQ(text.rfind("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korvane\\Gravelorn1.2]\n\"resolution\"=hex:00\n", 0),
            0u)
      << text;
  std::vector<StoredSetting> back;
  ASSERT_TRUE(ParseSettingsText(text, kKey, &back));
  ASSERT_EQ(back.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(back[i].name, values[i].name);
    EXPECT_EQ(back[i].data, values[i].data);
  }
}

// Gives each test a settings path inside a temporary folder. The "gravelorn" subfolder is not
// created here, so a test either lets the first save make it or calls mkdir itself.
class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override { path_ = dir_ / "gravelorn/settings.reg"; }
  // The result of the read is dropped; a failed read shows up only as text that differs from what
  // the test expects.
  std::string Read(const std::string& p) {
    std::string text;
    ReadSettingsFile(p, &text);
    return text;
  }
  bool Exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
  }
  std::vector<std::string> Folder() { return FolderNames(dir_ / "gravelorn"); }
  TempFolder dir_;
  std::string path_;
};

// Compared with the whole folder listing, so a temporary file left behind under any name fails the
// test.
const std::vector<std::string> kJustTheFile = {"settings.reg"};

TEST_F(SettingsFolder, ASaveMakesItsFolderAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(WriteSettingsFileAtomically(path_, kGood));
  EXPECT_EQ(Read(path_), kGood);
  EXPECT_EQ(Folder(), kJustTheFile);
  struct stat st;
  ASSERT_EQ(::stat((dir_ / "gravelorn").c_str(), &st), 0);
  // The mask removes the file type bits and leaves the permissions: the folder and the file must
  // be open to their owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The system calls of a save, each of which a case can make fail.
struct Faults {
  // Static, so a value left here carries over into later tests that use kFaultyOps. Set it back to
  // -1 before expecting a save through them to succeed.
  static inline int failAt = -1;  // 0 open, 1 write, 2 fsync, 3 close, 4 rename; -1 none
  static inline std::function<void()> beforeWrite;
  static int Open(const char* p, int f, mode_t m) {
    // The comma sets errno first and then returns -1, the way the real call reports a failure. The
    // save builds its message from that errno.
    if (failAt == 0) return errno = EACCES, -1;
    return ::open(p, f, m);
  }
  // With the write fault on, a call for more than 8 bytes writes 8 and reports a short count, and
  // a call for 8 or fewer fails. A text of 20 bytes goes in as 8 and 8, and the last 4 fail, so
  // the save must both carry on after a short write and notice the later error.
  static ssize_t Write(int fd, const void* d, size_t n) {
    // The hook is taken out before it runs, so it fires once even if the save needs several
    // writes.
    if (beforeWrite) std::exchange(beforeWrite, nullptr)();
    // A disk that fills up: the first bytes go in, then there is no room.
    if (failAt == 1) return n > 8 ? ::write(fd, d, 8) : (errno = ENOSPC, -1);
    return ::write(fd, d, n);
  }
  static int Fsync(int fd) { return failAt == 2 ? (errno = EIO, -1) : ::fsync(fd); }
  // The descriptor is really closed before the failure is reported, so the fault case leaks none.
  static int Close(int fd) {
    ::close(fd);
    return failAt == 3 ? (errno = EDQUOT, -1) : 0;
  }
  // The faked failure moves nothing, so the finished temporary file is still there for the save to
  // remove.
  static int Rename(const char* a, const char* b) { return failAt == 4 ? (errno = EXDEV, -1) : ::rename(a, b); }
};
// Filled in by position, in the same order as the step numbers of failAt.
const FileWriteOps kFaultyOps = {Faults::Open, Faults::Write, Faults::Fsync, Faults::Close, Faults::Rename};

TEST_F(SettingsFolder, ASaveThatFailsAtAnyStepKeepsTheOldFileWholeAndSaysWhy) {
  ASSERT_TRUE(WriteSettingsFileAtomically(path_, kGood));
  // Differs from kGood, so reading kGood back after a failure proves that the new text never
  // reached the file.
  const std::string newer = FormatSettingsText(kKey, {{"speed", Bytes("060")}, {"clev", Bytes("029")}});
  const struct {
    int step;
    const char* why;
  } cases[] = {{0, "Permission denied"},
               {1, "No space left on device"},
               {2, "Input/output error"},
               {3, "Disk quota exceeded"},
               {4, "Invalid cross-device link"}};
  // Each round starts from what the last one left, so a failure that damaged the old file or left
  // a temporary one would show here.
  for (const auto& c : cases) {
    Faults::failAt = c.step;
    std::string why;
    EXPECT_FALSE(WriteSettingsFileAtomically(path_, newer, &why, &kFaultyOps)) << "step " << c.step;
    EXPECT_NE(why.find(c.why), std::string::npos) << "step " << c.step << ": " << why;
    EXPECT_EQ(Read(path_), kGood) << "step " << c.step;
    EXPECT_EQ(Folder(), kJustTheFile) << "step " << c.step;
  }
  Faults::failAt = -1;
  // The same operations with no fault must succeed, which ties the failures above to the injected
  // errors and shows that they do not block a later save.
  ASSERT_TRUE(WriteSettingsFileAtomically(path_, newer, nullptr, &kFaultyOps));
  EXPECT_EQ(Read(path_), newer);
  EXPECT_EQ(Folder(), kJustTheFile);
}

TEST_F(SettingsFolder, TwoGamesSavingAtOnceLeaveOneWholeFile) {
  ASSERT_TRUE(WriteSettingsFileAtomically(path_, kGood));
  const std::string mine = FormatSettingsText(kKey, {{"clev", Bytes("003")}});
  const std::string theirs = FormatSettingsText(kKey, {{"speed", Bytes("125")}, {"clev", Bytes("017")}});
  // The other game saves in full while this one has its temporary file open.
  Faults::failAt = -1;
  // Runs inside the first write of the save below, and goes through the default operations, so the
  // inner save opens, writes and renames while the outer one is half done. With one shared
  // temporary name the inner rename would take the file away from the outer save.
  Faults::beforeWrite = [&] { EXPECT_TRUE(WriteSettingsFileAtomically(path_, theirs)); };
  EXPECT_TRUE(WriteSettingsFileAtomically(path_, mine, nullptr, &kFaultyOps));
  EXPECT_EQ(Read(path_), mine);  // the later rename wins, and its file is whole
  EXPECT_EQ(Folder(), kJustTheFile);
}

TEST_F(SettingsFolder, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
  ASSERT_TRUE(WriteSettingsFileAtomically(path_, kGood));
  const std::string victim = dir_ / "victim.txt";
  WriteTestFile(victim, "someone else's file\n");
  // The link sits at a predictable temporary name beside the settings file. A save that opened
  // that name and followed the link would overwrite the victim.
  ASSERT_EQ(::symlink(victim.c_str(), (path_ + ".tmp").c_str()), 0);
  const std::string newer = FormatSettingsText(kKey, {{"clev", Bytes("009")}});
  ASSERT_TRUE(WriteSettingsFileAtomically(path_, newer));
  EXPECT_EQ(ReadTestFile(victim), "someone else's file\n");
  EXPECT_EQ(Read(path_), newer);
  struct stat st;
  // lstat looks at the entry itself. Had the link been renamed into place, the settings path would
  // now be a link and not a regular file.
  ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(SettingsFolder, ALinkedSettingsFileIsSavedAtItsTargetAndStaysALink) {
  ASSERT_EQ(::mkdir((dir_ / "dotfiles").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((dir_ / "gravelorn").c_str(), 0700), 0);
  // A relative link counts from the folder that holds it, at every hop. In the last case
  // ../dotfiles/first.reg leads from gravelorn to dotfiles, and second.reg is then looked up in
  // dotfiles, not in gravelorn.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it points to
    std::string target;
  } cases[] = {
      {"a relative link", {{"gravelorn/settings.reg", "../dotfiles/gravelorn.reg"}}, "dotfiles/gravelorn.reg"},
      {"an absolute link", {{"gravelorn/settings.reg", dir_ / "dotfiles/abs.reg"}}, "dotfiles/abs.reg"},
      {"a link to a link",
       {{"gravelorn/settings.reg", "../dotfiles/first.reg"}, {"dotfiles/first.reg", "second.reg"}},
       "dotfiles/second.reg"},
  };
  for (const auto& c : cases) {
    // The link of the case before is removed first, because symlink refuses a name that exists. On
    // the first round there is nothing to remove, and that failure is ignored.
    for (const auto& [link, to] : c.links) {
      ::unlink((dir_ / link).c_str());
      ASSERT_EQ(::symlink(to.c_str(), (dir_ / link).c_str()), 0) << c.what;
    }
    ASSERT_TRUE(WriteSettingsFileAtomically(path_, kGood)) << c.what;  // the target does not exist yet
    const std::string newer = FormatSettingsText(kKey, {{"speed", Bytes("065")}});
    // The first save created the target; this one replaces a file that exists, which must work
    // through the links as well.
    ASSERT_TRUE(WriteSettingsFileAtomically(path_, newer)) << c.what;
    EXPECT_EQ(ReadTestFile(dir_ / c.target), newer) << c.what;
    EXPECT_EQ(Read(path_), newer) << c.what;
    for (const auto& l : c.links) {
      struct stat st;
      // Every link of the chain is checked. Renaming the temporary file onto a link, and not onto
      // its final target, would turn that link into a regular file.
      ASSERT_EQ(::lstat((dir_ / l.first).c_str(), &st), 0) << c.what;
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.what << ": " << l.first;
    }
  }
}

TEST_F(SettingsFolder, SavesThatCannotBeMadeSayWhy) {
  WriteTestFile(dir_ / "file", "x");
  ASSERT_EQ(::mkdir((dir_ / "gravelorn").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((dir_ / "gravelorn/folder.reg").c_str(), 0700), 0);
  // No process reads this pipe, so a plain open for writing would wait forever. The save has to
  // recognise it and refuse.
  ASSERT_EQ(::mkfifo((dir_ / "gravelorn/pipe.reg").c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string path;
    const char* why;
  } cases[] = {
      {"a configuration folder that is a file", dir_ / "file/gravelorn/settings.reg", "/file is not a folder"},
      {"a folder where the file should be", dir_ / "gravelorn/folder.reg", "is a folder, not a file"},
      {"a pipe where the file should be", dir_ / "gravelorn/pipe.reg", "is a named pipe, not a file"},
      {"no folder at all (no HOME)", "", "neither XDG_CONFIG_HOME nor HOME"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(WriteSettingsFileAtomically(c.path, kGood, &why)) << c.what;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
  }
  // The refused saves must leave both entries in place and add nothing beside them.
  EXPECT_EQ(Folder(), (std::vector<std::string>{"folder.reg", "pipe.reg"}));
}

TEST_F(SettingsFolder, ReadingTakesOnlyASmallRegularFileAndNeverWaits) {
  ASSERT_TRUE(WriteSettingsFileAtomically(path_, kGood));
  // The save accepts this size; the limit applies to reading only.
  ASSERT_TRUE(WriteSettingsFileAtomically(dir_ / "large.reg", std::string(200000, ';')));
  // Opening a pipe for reading normally waits for a writer, and none ever comes here.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.reg").c_str(), 0600), 0);
  const struct {
    std::string path;
    bool read;
    const char* why;
  } cases[] = {
      {path_, true, ""},
      {dir_ / "large.reg", false, "larger than"},
      {dir_ / "missing", false, "No such file"},
      {dir_ / "gravelorn", false, "a folder, not a file"},
      {dir_ / "pipe.reg", false, "a named pipe, not a file"},
      {"/dev/zero", false, "a device, not a file"},
  };
  for (const auto& c : cases) {
    // The result is shared and the path copied, so a reading that is still stuck when the time
    // limit passes does not touch locals of a test that has already ended.
    auto result = std::make_shared<std::pair<bool, std::string>>();
    const std::string path = c.path;
    ASSERT_TRUE(FinishesWithin(5,
                               [result, path] {
                                 std::string text;
                                 result->first = ReadSettingsFile(path, &text, &result->second);
                               }))
        << c.path << " blocks the reading";
    EXPECT_EQ(result->first, c.read) << c.path;
    EXPECT_NE(result->second.find(c.why), std::string::npos) << c.path << ": " << result->second;
  }
}

TEST_F(SettingsFolder, TheFileLivesUnderTheConfigurationFolder) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  // The values are copied because setenv and unsetenv may invalidate what getenv returned. The old
  // pointers are used afterwards only to tell whether each variable was set.
  const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
  setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
  EXPECT_EQ(SettingsFilePath(), dir_.path() + "/gravelorn/settings.reg");
  setenv("HOME", "/home/someone", 1);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsFilePath(), "/home/someone/.config/gravelorn/settings.reg");
  setenv("XDG_CONFIG_HOME", "relative/path", 1);  // not absolute: ignored
  EXPECT_EQ(SettingsFilePath(), "/home/someone/.config/gravelorn/settings.reg");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_EQ(SettingsFilePath(), "");
  // A variable that was not set at the start stays unset. The checks above are EXPECTs, so a
  // failed one still reaches this restoring.
  if (oldXdg) setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
  if (oldHome) setenv("HOME", keepHome.c_str(), 1);
}

}  // namespace
