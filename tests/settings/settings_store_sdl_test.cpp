// The real game's settings store on files that are not what they should be:
// the game never waits on them, and a save that fails says why as it closes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/test_support.h"

namespace {

TEST(SettingsStore, TheGameNeitherWaitsOnAPipeNorLosesASaveWithoutAWord) {
#ifndef GRAVELORN_GAME_PROGRAM
  GTEST_SKIP() << "the game is not built";
#else
  const std::string game = GRAVELORN_GAME_PROGRAM;
  TempFolder dir;
  ASSERT_EQ(::mkdir((dir / "pipe").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((dir / "pipe/gravelorn").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo((dir / "pipe/gravelorn/settings.reg").c_str(), 0600), 0);
  WriteTestFile(dir / "file", "not a folder");
  const struct {
    const char* what;
    std::string config;
    std::string read, saved;  // what standard error must say
  } cases[] = {
      {"a named pipe for the settings", dir / "pipe",
       "gravelorn: cannot read the settings in " + dir / "pipe/gravelorn/settings.reg" +
           " (a named pipe, not a file); using the defaults\n",
       "gravelorn: The settings could not be saved: " + dir / "pipe/gravelorn/settings.reg" +
           " is a named pipe, not a file\n"},
      {"a configuration folder that is a file", dir / "file", "",
       "gravelorn: The settings could not be saved: " + dir / "file" + " is not a folder\n"},
  };
  for (const auto& c : cases) {
    const SimResult r =
        RunProgram({game, "n"}, 20,
                   {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_CONFIG_HOME", c.config}}, 2500);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    if (!c.read.empty()) {
      EXPECT_NE(r.err.find(c.read), std::string::npos) << c.what << ":\n" << r.err;
    }
    EXPECT_NE(r.err.find(c.saved), std::string::npos) << c.what << ":\n" << r.err;
  }
  struct stat st;
  ASSERT_EQ(::lstat((dir / "pipe/gravelorn/settings.reg").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
#endif
}

}  // namespace
