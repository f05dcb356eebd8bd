// The real game, on SDL's dummy video driver with sound off: it starts, runs
// a few seconds, and on a close request (SIGTERM or SIGINT, as a window
// manager or a terminal sends them) takes the way out that saves the settings.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "settings/settings.h"
#include "settings/settings_file.h"

namespace {

// The game is built beside the tests' folder.
std::string GameExecutable() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string path(self, static_cast<size_t>(n));
  path = path.substr(0, path.find_last_of('/'));  // .../tests
  return path.substr(0, path.find_last_of('/')) + "/gravelorn";
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(SdlSmoke, TheGameRunsAndSavesItsSettingsOnEveryCloseRequest) {
  const std::string game = GameExecutable();
  struct stat st;
  ASSERT_EQ(::stat(game.c_str(), &st), 0) << "no game at " << game;
  const struct {
    const char* what;
    int signal;
    std::string before;                // the settings file as the game finds it
    std::vector<StoredSetting> after;  // what it must hold afterwards
  } cases[] = {
      {"SIGTERM over a garbage file",
       SIGTERM,
       "\x01\x02 not a settings file",
       {{"resolution", {1}}, {"speed", Bytes("100")}, {"clev", Bytes("000")}}},
      {"SIGINT keeps what was saved before",
       SIGINT,
       FormatSettingsText(kSettingsKeyPath, {{"resolution", {2}}, {"speed", Bytes("115")}, {"clev", Bytes("007")}}),
       {{"resolution", {2}}, {"speed", Bytes("115")}, {"clev", Bytes("007")}}},
  };
  for (const auto& c : cases) {
    char dir[] = "/tmp/gravelorn-smoke-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/gravelorn/settings.reg";
    ASSERT_TRUE(WriteSettingsFileAtomically(file, c.before));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("XDG_CONFIG_HOME", dir, 1);
      execl(game.c_str(), game.c_str(), "n", static_cast<char*>(nullptr));  // N: no sound
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << c.what << ": the game ended on its own, status " << status;
    kill(pid, c.signal);
    pid_t done = 0;
    for (int i = 0; i < 100 && done == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      done = waitpid(pid, &status, WNOHANG);
    }
    if (done == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << c.what << ": the game did not end within 5 s of the close request";
    } else {
      EXPECT_TRUE(WIFEXITED(status)) << c.what << ": status " << status;
      EXPECT_EQ(WEXITSTATUS(status), 0) << c.what;
    }
    std::string text;
    ASSERT_TRUE(ReadSettingsFile(file, &text)) << c.what;
    std::vector<StoredSetting> values;
    ASSERT_TRUE(ParseSettingsText(text, kSettingsKeyPath, &values)) << c.what << ":\n" << text;
    ASSERT_EQ(values.size(), c.after.size()) << c.what;
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(values[i].name, c.after[i].name) << c.what;
      EXPECT_EQ(values[i].data, c.after[i].data) << c.what << ": " << values[i].name;
    }
    std::system(("rm -rf '" + std::string(dir) + "'").c_str());
  }
}

}  // namespace
