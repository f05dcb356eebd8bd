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
  // readlink does not end its result with a NUL, so the string is built from the returned length.
  // On failure the empty path makes the stat in the test below fail, which ends the test before a
  // child is started.
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string path(self, static_cast<size_t>(n));
  // Two path parts are cut off in turn: /b/tests/smoke becomes /b/tests, then /b, which gives
  // /b/gravelorn.
  path = path.substr(0, path.find_last_of('/'));  // .../tests
  return path.substr(0, path.find_last_of('/')) + "/gravelorn";
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Each case gets a child process and a config folder of its own: the file is written, the game
// started and signalled, and the file read back once the game has ended.
TEST(SdlSmoke, TheGameRunsAndSavesItsSettingsOnEveryCloseRequest) {
  const std::string game = GameExecutable();
  struct stat st;
  ASSERT_EQ(::stat(game.c_str(), &st), 0) << "no game at " << game;
  // In the last case the volume bytes spell "999" and fall back to 100, while the speed bytes
  // spell "110" and are kept. Left and up both ask for X, so neither gets it and both are saved
  // with their default keys.
  const struct {
    const char* what;
    int signal;
    std::string before;                // the settings file as the game finds it
    std::vector<StoredSetting> after;  // what it must hold afterwards, among its other values
    const char* told;                  // a line it must say on stderr, if any
  } cases[] = {
      {"SIGTERM over a garbage file",
       SIGTERM,
       "\x01\x02 not a settings file",
       {{"resolution", {1}},
        {"speed", Bytes("100")},
        {"clev", Bytes("000")},
        {"volume", Bytes("100")},
        {"fullscreen", {1}}},
       nullptr},
      {"SIGINT keeps what was saved before",
       SIGINT,
       FormatSettingsText(kSettingsKeyPath, {{"resolution", {2}}, {"speed", Bytes("115")}, {"clev", Bytes("007")}}),
       {{"resolution", {2}}, {"speed", Bytes("115")}, {"clev", Bytes("007")}},
       nullptr},
      {"a hostile file: keys that do not exist and a volume out of range",
       SIGTERM,
       "[HKEY_CURRENT_USER\\Software\\Korvane\\Gravelorn1.2]\n\"key bomb\"=\"Space,NoSuchKey\"\n"
       "\"key left\"=\"Left,X\"\n\"key up\"=\"X\"\n\"volume\"=hex:39,39,39\n\"speed\"=hex:31,31,30\n",
       {{"speed", Bytes("110")},
        {"volume", Bytes("100")},
        {"key bomb", Bytes("Left Ctrl,Right Ctrl,Space,Insert,M,Keypad 0")},
        {"key left", Bytes("Left,O,Keypad 4")},
        {"key up", Bytes("Up,Q,Keypad 8")}},
       "gravelorn: settings: \"key bomb\" is ignored: no key is named \"NoSuchKey\""},
  };
  for (const auto& c : cases) {
    // mkdtemp overwrites the X's in place, so this must be a writable array, made anew for each
    // case.
    char dir[] = "/tmp/gravelorn-smoke-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/gravelorn/settings.reg";
    // Nothing has made the gravelorn folder yet, so the write has to create it as well.
    ASSERT_TRUE(WriteSettingsFileAtomically(file, c.before));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Set in the child only, so the test process keeps its own environment. XDG_CONFIG_HOME
      // leads the game to the file written above and away from the user's real settings.
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("XDG_CONFIG_HOME", dir, 1);
      if (!std::freopen((std::string(dir) + "/stderr.txt").c_str(), "w", stderr)) _exit(126);
      // execl returns only when it fails. _exit then ends the child without running the test
      // program's own exit work a second time, and 126 and 127 tell the two failures apart.
      execl(game.c_str(), game.c_str(), "n", static_cast<char*>(nullptr));  // N: no sound
      _exit(127);
    }
    // Time for the game to start up; a signal that came before it handles signals would simply
    // kill it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    int status = 0;
    // With WNOHANG, 0 means the child is still running. A start that failed with 126 or 127 is
    // caught here too.
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << c.what << ": the game ended on its own, status " << status;
    kill(pid, c.signal);
    pid_t done = 0;
    // 100 rounds of 50 ms make the 5 s named in the failure message.
    for (int i = 0; i < 100 && done == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      done = waitpid(pid, &status, WNOHANG);
    }
    if (done == 0) {
      kill(pid, SIGKILL);
      // Blocks until the killed child is reaped, so no zombie stays behind for the next case.
      waitpid(pid, &status, 0);
      ADD_FAILURE() << c.what << ": the game did not end within 5 s of the close request";
    } else {
      // A game killed by the signal itself has ended too, but not by its own way out, so it fails
      // here.
      EXPECT_TRUE(WIFEXITED(status)) << c.what << ": status " << status;
      EXPECT_EQ(WEXITSTATUS(status), 0) << c.what;
    }
    std::string text;
    ASSERT_TRUE(ReadSettingsFile(file, &text)) << c.what;
    std::vector<StoredSetting> values;
    ASSERT_TRUE(ParseSettingsText(text, kSettingsKeyPath, &values)) << c.what << ":\n" << text;
    for (const StoredSetting& want : c.after) {
      const StoredSetting* got = nullptr;
      for (const StoredSetting& v : values)
        if (v.name == want.name) got = &v;
      ASSERT_NE(got, nullptr) << c.what << ": no " << want.name << " in\n" << text;
      EXPECT_EQ(std::string(got->data.begin(), got->data.end()), std::string(want.data.begin(), want.data.end()))
          << c.what << ": " << want.name;
    }
    if (c.told) {
      std::string said;
      ReadSettingsFile(std::string(dir) + "/stderr.txt", &said);
      EXPECT_NE(said.find(c.told), std::string::npos) << c.what << ": stderr was\n" << said;
    }
    std::system(("rm -rf '" + std::string(dir) + "'").c_str());
  }
}

}  // namespace
