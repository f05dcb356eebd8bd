// Reading files from outside without blocking or running away, writing them
// whole or not at all, and echoing their text safely.
#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <utility>

#include "support/test_support.h"

namespace {

// A failed read has to report false, give the exact reason and leave the output string empty. The
// cap is inclusive: the ten-byte file is read with a cap of 10 and refused with a cap of 9.
TEST(ReadRegularFile, TakesOnlyRegularFilesUpToTheirCap) {
  TempFolder dir;
  WriteTestFile(dir / "ten", "0123456789");
  // Nobody opens this pipe for writing, so an ordinary blocking open for reading would wait
  // forever. That is why each case below runs against a time limit.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("ten", (dir / "link").c_str()), 0);
  const struct {
    std::string path;
    size_t cap;
    const char* why;  // "" when it is read
  } cases[] = {
      {dir / "ten", 10, ""},
      {dir / "link", 10, ""},  // a link to a regular file is read as that file
      {dir / "ten", 9, "larger than 9 bytes"},
      {dir / "missing", 10, "No such file or directory"},
      {dir.path(), 10, "a folder, not a file"},
      {dir / "pipe", 10, "a named pipe, not a file"},
      {"/dev/zero", 1 << 20, "a device, not a file"},
      {"/dev/null", 10, "a device, not a file"},
      {"", 10, "no file named"},
  };
  for (const auto& c : cases) {
    // The lambda copies these shared pointers, the path and the cap. A read still running when the
    // assertion leaves the test then has live memory to write to, not a dead stack frame.
    auto result = std::make_shared<std::pair<bool, std::string>>();
    // Starts non-empty so that the check for an empty string after a failure proves the call
    // cleared it.
    auto bytes = std::make_shared<std::string>("stale");
    const std::string path = c.path;
    const size_t cap = c.cap;
    ASSERT_TRUE(FinishesWithin(5, [=] { result->first = ReadRegularFile(path, cap, bytes.get(), &result->second); }))
        << path << " blocks the reading";
    EXPECT_EQ(result->first, c.why[0] == '\0') << path;
    if (result->first) {
      EXPECT_EQ(*bytes, "0123456789") << path;
    } else {
      EXPECT_EQ(result->second, c.why) << path;
      EXPECT_EQ(*bytes, "") << path;
    }
  }
}

TEST(WriteFileAtomically, ReplacesALinkInsteadOfWritingThroughIt) {
  TempFolder dir;
  WriteTestFile(dir / "victim.txt", "keep me\n");
  ASSERT_EQ(::symlink((dir / "victim.txt").c_str(), (dir / "shot.bmp").c_str()), 0);
  std::string why;
  ASSERT_TRUE(WriteFileAtomically(dir / "shot.bmp", "BM picture", AtomicWriteOptions{}, &why)) << why;
  EXPECT_EQ(ReadTestFile(dir / "victim.txt"), "keep me\n");
  EXPECT_EQ(ReadTestFile(dir / "shot.bmp"), "BM picture");
  struct stat st;
  // lstat looks at the name itself. stat would follow a surviving link to victim.txt and report a
  // regular file either way.
  ASSERT_EQ(::lstat((dir / "shot.bmp").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // The exact listing also shows that no temporary file stays behind after a successful write.
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"shot.bmp", "victim.txt"}));
}

TEST(WriteFileAtomically, RefusesWhatIsNotAFileAndKeepsAFilesPermissions) {
  TempFolder dir;
  ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* why;
  } refused[] = {
      {dir / "folder", "is a folder, not a file"},
      {dir / "pipe", "is a named pipe, not a file"},
      {"/dev/null", "/dev/null is a device, not a file"},
      {dir / "no/such/folder/file", "cannot create a file in"},
      {dir.path() + "/", "no file named"},
  };
  for (const auto& c : refused) {
    auto result = std::make_shared<std::pair<bool, std::string>>();
    const std::string path = c.path;
    ASSERT_TRUE(FinishesWithin(5, [=] {
      result->first = WriteFileAtomically(path, "data", AtomicWriteOptions{}, &result->second);
    })) << path;
    EXPECT_FALSE(result->first) << path;
    // Only part of the message is compared, because most of these paths lie in a temporary folder
    // whose name varies.
    EXPECT_NE(result->second.find(c.why), std::string::npos) << path << ": " << result->second;
  }
  // Neither a partial file nor the missing parent "no" may appear after the refusals.
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"folder", "pipe"}));

  WriteTestFile(dir / "shared.txt", "old");
  // chmod sets exactly 0640 whatever the umask, so the mode checked below must have been carried
  // over from the old file.
  ASSERT_EQ(::chmod((dir / "shared.txt").c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(dir / "shared.txt", "new", AtomicWriteOptions{}, nullptr));
  struct stat st;
  ASSERT_EQ(::stat((dir / "shared.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadTestFile(dir / "shared.txt"), "new");
}

TEST(WriteFileAtomically, AWriteThatFailsLeavesNoPartFile) {
  TempFolder dir;
  WriteTestFile(dir / "out.map", "previous");
  // A copy of the real operations with only write replaced, so the other steps, including the
  // removal of the part file, act on the real folder.
  FileWriteOps full = RealFileWriteOps();
  // The comma expression sets errno first and then yields -1, the way a failing write reports a
  // full disk.
  full.write = [](int, const void*, size_t) -> ssize_t { return errno = ENOSPC, -1; };
  AtomicWriteOptions options;
  // Options keeps a pointer to the table, so it must outlive the call.
  options.ops = &full;
  std::string why;
  EXPECT_FALSE(WriteFileAtomically(dir / "out.map", std::string(716, 'x'), options, &why));
  EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
  EXPECT_EQ(ReadTestFile(dir / "out.map"), "previous");
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"out.map"});
}

TEST(EscapeControlBytes, LeavesTextAndUtf8AndEscapesTheRest) {
  // Escapes are two lower-case hex digits per byte. Where a hex escape precedes "31m" the literal
  // is split, since the compiler would otherwise take 3 and 1 as further hex digits. The embedded
  // zero byte needs the explicit length 3.
  const struct {
    std::string in, out;
  } cases[] = {
      {"unknown command 'fly'", "unknown command 'fly'"},
      {"\033]0;title\007", "\\x1b]0;title\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
      {"\x7f", "\\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xa3", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xa3"},  // é € and a bomb
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // the C1 control CSI, written in UTF-8
      {"\x9b"
       "31m",
       "\\x9b31m"},                         // and as a single byte
      {"\xc3", "\\xc3"},                    // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeControlBytes(c.in), c.out) << c.out;
}

}  // namespace
