// The real game on a private X server (Xvfb), as a player starts and leaves
// it: full screen covers the whole screen with or without a window manager,
// Escape in the menu and a close request both end it with the settings
// saved, a replay watched plays to the harness's own line, and with no
// display at all it says why and fails at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "replay/game_line.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "sim.h"

// Last: Xlib's macros (None, Success, Bool) would clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScreenW = 1024, kScreenH = 768;

std::string Sibling(const char* name) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string path(self, static_cast<size_t>(n));
  path = path.substr(0, path.find_last_of('/'));  // .../tests
  return path.substr(0, path.find_last_of('/')) + "/" + name;
}

bool OnPath(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The environment of the game: ours without any display, plus `extra`.
std::vector<std::string> GameEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    for (const char* drop : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_CONFIG_HOME=", "ASAN_OPTIONS="})
      if (v.rfind(drop, 0) == 0) goto skip;
    env.push_back(v);
  skip:;
  }
  env.push_back("SDL_AUDIODRIVER=dummy");
  env.push_back("ASAN_OPTIONS=detect_leaks=0");  // the system's D-Bus keeps a buffer to the end
  for (const std::string& v : extra) env.push_back(v);
  return env;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int stderrFd = -1) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (stderrFd >= 0) dup2(stderrFd, 2);
  std::vector<char*> a, e;
  for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  for (const std::string& s : env) e.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  e.push_back(nullptr);
  execve(a[0], a.data(), e.data());
  _exit(127);
}

// Waits up to `limit` for the process; false if it is still running.
bool WaitFor(pid_t pid, int* status, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (waitpid(pid, status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void Stop(pid_t pid) {
  int status = 0;
  kill(pid, SIGTERM);
  if (!WaitFor(pid, &status, std::chrono::milliseconds(3000))) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
}

// Windows come and go while we look (a game may remake its window): a
// question about one that is gone is answered with nothing, not an exit.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// An X server of our own, and optionally a window manager on it.
class XServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "no Xvfb";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    server_ = fork();
    if (server_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-br", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    ssize_t got = 0;
    for (ssize_t n; got < static_cast<ssize_t>(sizeof buf) - 1 && (n = read(fds[0], buf + got, 1)) == 1;) {
      if (buf[got] == '\n') break;
      ++got;
    }
    close(fds[0]);
    buf[got] = 0;
    ASSERT_GT(got, 0) << "Xvfb did not start";
    display_ = std::string(":") + buf;
    dpy_ = XOpenDisplay(display_.c_str());
    ASSERT_NE(dpy_, nullptr);
    XSetErrorHandler(IgnoreXError);
    configDir_ = "/tmp/gravelorn-x11-XXXXXX";
    ASSERT_NE(mkdtemp(configDir_.data()), nullptr);
  }

  void TearDown() override {
    for (pid_t game : games_)
      if (waitpid(game, nullptr, WNOHANG) == 0) Stop(game);
    if (dpy_) XCloseDisplay(dpy_);
    if (windowManager_ > 0) Stop(windowManager_);
    if (server_ > 0) Stop(server_);
    if (!configDir_.empty() && configDir_.find("XXXXXX") == std::string::npos)
      std::system(("rm -rf '" + configDir_ + "'").c_str());
  }

  bool StartWindowManager() {
    if (!OnPath("openbox")) return false;
    windowManager_ = Spawn({"/bin/sh", "-c", "exec openbox"}, GameEnvironment({"DISPLAY=" + display_}));
    // The manager has taken the screen once it has marked the root window.
    const Atom check = XInternAtom(dpy_, "_NET_SUPPORTING_WM_CHECK", False);
    for (int i = 0; i < 500; ++i) {
      Atom type;
      int format;
      unsigned long count, after;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(dpy_, DefaultRootWindow(dpy_), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                             &after, &data) == Success &&
          data) {
        XFree(data);
        if (count == 1) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::string SettingsFile() const { return configDir_ + "/gravelorn/settings.reg"; }

  pid_t StartGame(const char* letters) {
    games_.push_back(Spawn({Sibling("gravelorn"), letters},
                           GameEnvironment({"DISPLAY=" + display_, "XDG_CONFIG_HOME=" + configDir_})));
    return games_.back();
  }

  // The game's own window (a window manager puts it inside a frame of its own).
  Window FindGameWindow(Window under, int depth = 0) {
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy_, under, &root, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
      char* name = nullptr;
      if (XFetchName(dpy_, children[i], &name) && name) {
        if (std::strcmp(name, "Gravelorn") == 0) found = children[i];
        XFree(name);
      }
      if (!found && depth < 2) found = FindGameWindow(children[i], depth + 1);
    }
    if (children) XFree(children);
    return found;
  }

  Window WaitForGameWindow() {
    for (int i = 0; i < 1000; ++i) {
      if (Window w = FindGameWindow(DefaultRootWindow(dpy_))) {
        XWindowAttributes a;
        XSync(dpy_, False);
        if (XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable) return w;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

  // The screen holds a picture at this point (the root is black otherwise).
  bool PictureAt(int x, int y) {
    XImage* img = XGetImage(dpy_, DefaultRootWindow(dpy_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return false;
    const unsigned long p = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    return (p & 0xFFFFFF) != 0;
  }

  // Some picture in the 24x24 square whose corner this is.
  bool PictureNear(int x, int y) {
    for (int dy = 0; dy < 24; dy += 3)
      for (int dx = 0; dx < 24; dx += 3)
        if (PictureAt(x < kScreenW / 2 ? x + dx : x - dx, y < kScreenH / 2 ? y + dy : y - dy)) return true;
    return false;
  }

  bool WaitForPicture() {
    for (int i = 0; i < 1000; ++i) {
      if (PictureAt(kScreenW / 2, kScreenH / 2)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  XEvent KeyPressOf(Window w, KeySym key) {
    XEvent e{};
    e.xkey.type = KeyPress;
    e.xkey.display = dpy_;
    e.xkey.window = w;
    e.xkey.root = DefaultRootWindow(dpy_);
    e.xkey.same_screen = True;
    e.xkey.keycode = XKeysymToKeycode(dpy_, key);
    return e;
  }

  void SendKey(Window w, KeySym key) {
    XEvent e = KeyPressOf(w, key);
    XSetInputFocus(dpy_, w, RevertToParent, CurrentTime);
    XSendEvent(dpy_, w, True, KeyPressMask, &e);
    e.xkey.type = KeyRelease;
    XSendEvent(dpy_, w, True, KeyReleaseMask, &e);
    XFlush(dpy_);
  }

  // A key held for a moment, as a player presses it.
  void PressKey(Window w, KeySym key) {
    XEvent e = KeyPressOf(w, key);
    XSendEvent(dpy_, w, True, KeyPressMask, &e);
    XFlush(dpy_);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    e.xkey.type = KeyRelease;
    XSendEvent(dpy_, w, True, KeyReleaseMask, &e);
    XFlush(dpy_);
  }

  // The window's pixels as the screen shows them.
  std::vector<unsigned long> Grab(Window w) {
    XWindowAttributes a;
    std::vector<unsigned long> pixels;
    if (!XGetWindowAttributes(dpy_, w, &a)) return pixels;
    XImage* img =
        XGetImage(dpy_, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!img) return pixels;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) pixels.push_back(XGetPixel(img, x, y) & 0xFFFFFF);
    XDestroyImage(img);
    return pixels;
  }

  // Covers the window for a moment: it has to paint itself whole again.
  void CoverAndUncover(Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy_, w, &a)) return;
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.background_pixel = 0xFF00FF;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
    const Window cover = XCreateWindow(dpy_, DefaultRootWindow(dpy_), x, y, static_cast<unsigned>(a.width),
                                       static_cast<unsigned>(a.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &attrs);
    XMapRaised(dpy_, cover);
    XSync(dpy_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XDestroyWindow(dpy_, cover);
    XSync(dpy_, False);
  }

  // What a window manager sends when the user closes the window.
  void SendCloseRequest(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy_, w, False, NoEventMask, &e);
    XFlush(dpy_);
  }

  std::string display_;
  Display* dpy_ = nullptr;
  pid_t server_ = -1, windowManager_ = -1;
  std::vector<pid_t> games_;
  std::string configDir_;
};

TEST_F(XServer, FullScreenCoversTheWholeScreenWithAndWithoutAWindowManager) {
  const struct {
    bool managed;
    bool byKey;  // started in a window, then F11
    const char* what;
  } cases[] = {
      {false, false, "without a window manager"},
      {false, true, "without a window manager, by F11"},
      {true, false, "with a window manager"},
      {true, true, "with a window manager, by F11"},
  };
  for (const auto& c : cases) {
    if (c.managed && windowManager_ <= 0 && !StartWindowManager()) {
      std::printf("no openbox: the managed cases are left out\n");
      break;
    }
    const char* what = c.what;
    const pid_t game = StartGame(c.byKey ? "nw" : "n");
    ASSERT_TRUE(WaitForPicture()) << what;
    if (c.byKey) {
      const Window first = WaitForGameWindow();
      ASSERT_NE(first, 0u) << what;
      XSetInputFocus(dpy_, first, RevertToParent, CurrentTime);
      PressKey(first, XK_F11);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // a manager may still be resizing it
    const Window w = WaitForGameWindow();
    ASSERT_NE(w, 0u) << what << ": no window";
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(dpy_, w, &a));
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
    EXPECT_EQ(x, 0) << what;
    EXPECT_EQ(y, 0) << what;
    EXPECT_EQ(a.width, kScreenW) << what;
    EXPECT_EQ(a.height, kScreenH) << what;
    // The page is 4:3 like the screen, so the picture reaches every corner.
    for (const auto& [cx, cy] : {std::pair{0, 0}, {kScreenW - 1, 0}, {0, kScreenH - 1}, {kScreenW - 1, kScreenH - 1}})
      EXPECT_TRUE(PictureNear(cx, cy)) << what << ": nothing drawn near (" << cx << ", " << cy << ")";
    Stop(game);
  }
}

// Play shows only the parts of each picture that changed; after a second and
// a half of that, the screen must hold exactly what a whole repaint shows.
TEST_F(XServer, ThePartsShownOfEachPictureAddUpToTheWholePicture) {
  for (const char* letters : {"nw", "n"}) {
    const pid_t game = StartGame(letters);
    ASSERT_TRUE(WaitForPicture()) << letters;
    const Window w = WaitForGameWindow();
    ASSERT_NE(w, 0u) << letters;
    PressKey(w, XK_1);  // start level 1
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    PressKey(w, XK_Right);                                         // past the level's name
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the mutants move, the clock runs
    PressKey(w, XK_Pause);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // only the PAUSE banner moves
    // Focus elsewhere: the game stops its frames, and the picture stands.
    XSetInputFocus(dpy_, w, RevertToNone, CurrentTime);
    XSync(dpy_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XSetInputFocus(dpy_, DefaultRootWindow(dpy_), RevertToNone, CurrentTime);
    XSync(dpy_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<unsigned long> shown = Grab(w);
    CoverAndUncover(w);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const std::vector<unsigned long> whole = Grab(w);
    ASSERT_FALSE(shown.empty()) << letters;
    ASSERT_EQ(shown.size(), whole.size()) << letters;
    size_t differing = 0;
    for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != whole[i];
    EXPECT_EQ(differing, 0u) << letters << ": pixels that the pieces left stale";
    size_t magenta = 0;
    for (unsigned long p : whole) magenta += p == 0xFF00FF;
    EXPECT_EQ(magenta, 0u) << letters << ": the covered window was not painted again";
    Stop(game);
  }
}

TEST_F(XServer, EscapeInTheMenuAndACloseRequestEndTheGameWithItsSettingsSaved) {
  for (const bool escape : {true, false}) {
    const char* what = escape ? "Escape" : "close request";
    const std::vector<StoredSetting> before = {
        {"resolution", {0}}, {"speed", {'1', '1', '5'}}, {"clev", {'0', '0', '4'}}};
    ASSERT_TRUE(WriteSettingsFileAtomically(SettingsFile(), FormatSettingsText(kSettingsKeyPath, before)));
    const pid_t game = StartGame("nw");
    const Window w = WaitForGameWindow();
    ASSERT_NE(w, 0u) << what;
    ASSERT_TRUE(WaitForPicture()) << what;
    ASSERT_TRUE(std::remove(SettingsFile().c_str()) == 0);  // only a save brings it back
    if (escape)
      SendKey(w, XK_Escape);
    else
      SendCloseRequest(w);
    int status = 0;
    // A bound for a hang only; how fast it ends is measured in bench/.
    if (!WaitFor(game, &status, std::chrono::milliseconds(5000))) {
      Stop(game);
      FAIL() << what << ": the game did not end";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ": status " << status;
    std::string text;
    ASSERT_TRUE(ReadSettingsFile(SettingsFile(), &text)) << what << ": nothing saved";
    std::vector<StoredSetting> values;
    ASSERT_TRUE(ParseSettingsText(text, kSettingsKeyPath, &values)) << what;
    for (const StoredSetting& b : before) {
      const auto saved =
          std::find_if(values.begin(), values.end(), [&](const StoredSetting& v) { return v.name == b.name; });
      ASSERT_NE(saved, values.end()) << what << ": " << b.name << " not saved";
      EXPECT_EQ(saved->data, b.data) << what << ": " << b.name;
    }
  }
}

TEST_F(XServer, AReplayWatchedPausesSpeedsUpAndEndsOnTheHarnessLine) {
  ASSERT_TRUE(StartWindowManager());
  const std::string script = GRAVELORN_SOURCE_DIR "/solutions/level02.sim";
  std::string expected;
  {
    std::ifstream in(script);
    std::ostringstream out, err;
    ASSERT_EQ(RunSimScript(in, out, err, GRAVELORN_SOURCE_DIR "/solutions"), 0) << err.str();
    char line[256];
    FormatGameLine(line, sizeof line);
    expected = line;
  }
  const std::string printed = configDir_ + "/replay.out";
  games_.push_back(
      Spawn({"/bin/sh", "-c", "exec \"$0\" nw --replay \"$1\" > \"$2\"", Sibling("gravelorn"), script, printed},
            GameEnvironment({"DISPLAY=" + display_, "XDG_CONFIG_HOME=" + configDir_})));
  const pid_t game = games_.back();
  const Window w = WaitForGameWindow();
  ASSERT_NE(w, 0u);
  ASSERT_TRUE(WaitForPicture());
  // Paused, the picture stands still (a bound for the key to arrive, not a measure).
  SendKey(w, XK_Pause);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::vector<unsigned long> before = Grab(w);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(Grab(w) == before) << "the picture moved while paused";
  int status = 0;
  EXPECT_EQ(waitpid(game, &status, WNOHANG), 0) << "a paused replay ended";
  SendKey(w, XK_Pause);
  SendKey(w, XK_f);
  SendKey(w, XK_f);  // 4x
  SendKey(w, XK_Right);
  SendKey(w, XK_t);  // a self-destruct of the player's: the replay's tank lives on
  if (!WaitFor(game, &status, std::chrono::milliseconds(60000))) {
    Stop(game);
    FAIL() << "the replay did not end";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  std::ifstream out(printed);
  std::string line;
  std::getline(out, line);
  EXPECT_EQ(line, expected);
  struct stat st;
  EXPECT_NE(::stat(SettingsFile().c_str(), &st), 0) << "watching saved the recording's settings";
}

TEST(NoDisplay, TheGameSaysWhyAndFails) {
  const std::string game = Sibling("gravelorn");
  struct stat st;
  ASSERT_EQ(::stat(game.c_str(), &st), 0) << "no game at " << game;
  char dir[] = "/tmp/gravelorn-nodisplay-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string errFile = std::string(dir) + "/stderr";
  FILE* err = std::fopen(errFile.c_str(), "w");
  ASSERT_NE(err, nullptr);
  const pid_t pid = Spawn({game, "n"}, GameEnvironment({std::string("XDG_CONFIG_HOME=") + dir}), fileno(err));
  std::fclose(err);
  int status = 0;
  const bool ended = WaitFor(pid, &status, std::chrono::milliseconds(10000));  // a hang bound, not a timing
  if (!ended) Stop(pid);
  ASSERT_TRUE(ended) << "the game kept running with no display";
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_NE(WEXITSTATUS(status), 0);
  FILE* f = std::fopen(errFile.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char text[4096] = {};
  const size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  EXPECT_NE(std::string(text, n).find("neither DISPLAY nor WAYLAND_DISPLAY is set"), std::string::npos) << text;
  std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

}  // namespace
