// The per-user settings file: its text, what a damaged file gives, and a
// save that survives being cut short.
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace {

const char* kKey = "Software\\Korvane\\Gravelorn1.2";

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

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
  EXPECT_EQ(v[0].data, std::vector<uint8_t>{2});
  EXPECT_EQ(v[1].name, "speed");
  EXPECT_EQ(v[1].data, Bytes("115"));
  EXPECT_EQ(v[2].data, Bytes("012"));
}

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
    std::vector<StoredSetting> v{{"stale", {1}}};
    EXPECT_EQ(ParseSettingsText(c.text, kKey, &v), c.found) << c.what;
    EXPECT_EQ(v.size(), c.values) << c.what;
  }
}

TEST(SettingsText, AValueOverTwoLinesIsJoined) {
  std::vector<StoredSetting> v;
  ASSERT_TRUE(ParseSettingsText("[Software\\Korvane\\Gravelorn1.2]\n\"speed\"=hex:31,\\\n  32,30\n", kKey, &v));
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].data, Bytes("120"));
}

TEST(SettingsText, FormattingAndReadingGiveBackEveryByteAndName) {
  std::vector<StoredSetting> values = {{"resolution", {0}},
                                       {"speed", Bytes("063")},
                                       {"empty", {}},
                                       {"odd \"name\" \\ here", {0, 255, 10, 13, 0x5c, 0x22}}};
  const std::string text = FormatSettingsText(kKey, values);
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

class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char t[] = "/tmp/gravelorn-settings-XXXXXX";
    ASSERT_NE(mkdtemp(t), nullptr);
    dir_ = t;
    path_ = dir_ + "/gravelorn/settings.reg";
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string Read(const std::string& p) {
    std::string text;
    ReadSettingsFile(p, &text);
    return text;
  }
  bool Exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
  }
  std::string dir_, path_;
};

TEST_F(SettingsFolder, ASaveMakesItsFolderAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(WriteSettingsFileAtomically(path_, kGood));
  EXPECT_EQ(Read(path_), kGood);
  EXPECT_FALSE(Exists(path_ + ".tmp"));
  struct stat st;
  ASSERT_EQ(::stat((dir_ + "/gravelorn").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsFolder, ASaveCutShortKeepsThePreviousFile) {
  ASSERT_TRUE(WriteSettingsFileAtomically(path_, kGood));
  const std::string newer = FormatSettingsText(kKey, {{"speed", Bytes("060")}});
  // The machine stops after the new file was written and flushed, before the rename.
  EXPECT_FALSE(WriteSettingsFileAtomically(path_, newer, SaveFault::StopBeforeRename));
  EXPECT_EQ(Read(path_), kGood);
  // The disk fills up while writing: the half-written temporary file is removed.
  EXPECT_FALSE(WriteSettingsFileAtomically(path_, newer, SaveFault::FailWrite));
  EXPECT_EQ(Read(path_), kGood);
  EXPECT_FALSE(Exists(path_ + ".tmp"));
  // The next save goes through, over whatever an earlier one left.
  ASSERT_TRUE(WriteSettingsFileAtomically(path_, newer, SaveFault::StopBeforeRename) == false);
  ASSERT_TRUE(WriteSettingsFileAtomically(path_, newer));
  EXPECT_EQ(Read(path_), newer);
  EXPECT_FALSE(Exists(path_ + ".tmp"));
}

TEST_F(SettingsFolder, AFolderThatCannotBeMadeSavesNothing) {
  const std::string blocker = dir_ + "/file";
  std::FILE* f = std::fopen(blocker.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_FALSE(WriteSettingsFileAtomically(blocker + "/gravelorn/settings.reg", kGood));
  EXPECT_FALSE(WriteSettingsFileAtomically("", kGood));
}

TEST_F(SettingsFolder, ReadingRefusesAFileThatIsFarTooLarge) {
  ASSERT_TRUE(WriteSettingsFileAtomically(path_, std::string(200000, ';')));
  std::string text;
  EXPECT_FALSE(ReadSettingsFile(path_, &text));
  EXPECT_FALSE(ReadSettingsFile(dir_ + "/missing", &text));
}

TEST_F(SettingsFolder, TheFileLivesUnderTheConfigurationFolder) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
  setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  EXPECT_EQ(SettingsFilePath(), dir_ + "/gravelorn/settings.reg");
  setenv("HOME", "/home/someone", 1);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsFilePath(), "/home/someone/.config/gravelorn/settings.reg");
  setenv("XDG_CONFIG_HOME", "relative/path", 1);  // not absolute: ignored
  EXPECT_EQ(SettingsFilePath(), "/home/someone/.config/gravelorn/settings.reg");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_EQ(SettingsFilePath(), "");
  if (oldXdg) setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
  if (oldHome) setenv("HOME", keepHome.c_str(), 1);
}

}  // namespace
