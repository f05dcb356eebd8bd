// Starts a program on an X server whose root window is black and watches the
// screen: the time from the start to the first pixel that is not black is its
// start-up to the first picture. Then, optionally, it keeps the program
// running, reports the program's CPU time and pictures over a stretch, and its
// peak resident memory and threads.
//
//   first_picture [--hold-ms N] [--measure-from-ms N] [--count-file F] -- program args...
//
// Prints one line of key=value pairs. Times are wall-clock milliseconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// utime + stime of a process, in clock ticks, from /proc/PID/stat.
long long CpuTicks(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t close = s.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(s.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return utime + stime;
}

// A line of /proc/PID/status such as "VmHWM:" as its number.
long long StatusField(pid_t pid, const char* name) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const size_t n = std::strlen(name);
  while (std::getline(f, line))
    if (line.compare(0, n, name) == 0) return std::atoll(line.c_str() + n);
  return -1;
}

uint64_t ReadCount(const std::string& file) {
  if (file.empty()) return 0;
  std::ifstream f(file, std::ios::binary);
  uint64_t v = 0;
  f.read(reinterpret_cast<char*>(&v), sizeof v);
  return v;
}

// The X server's own CPU time, to see what a present costs on its side too.
long long ServerTicks() {
  const char* pid = std::getenv("XSERVER_PID");
  return pid ? CpuTicks(static_cast<pid_t>(std::atoi(pid))) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  int holdMs = 0, measureFromMs = 0;
  std::string countFile;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a == "--hold-ms" && i + 1 < argc)
      holdMs = std::atoi(argv[++i]);
    else if (a == "--measure-from-ms" && i + 1 < argc)
      measureFromMs = std::atoi(argv[++i]);
    else if (a == "--count-file" && i + 1 < argc)
      countFile = argv[++i];
    else {
      std::fprintf(stderr, "first_picture: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (i >= argc) {
    std::fprintf(stderr, "usage: first_picture [--hold-ms N] [--measure-from-ms N] [--count-file F] -- program...\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy || !XShmQueryExtension(dpy)) {
    std::fprintf(stderr, "first_picture: no X display with MIT-SHM\n");
    return 2;
  }
  const int screen = DefaultScreen(dpy);
  const Window root = RootWindow(dpy, screen);
  // A band across the middle of the screen: every picture measured crosses it,
  // and a small band keeps the server's side of the watching cheap.
  const int w = DisplayWidth(dpy, screen), h = 32, bandTop = DisplayHeight(dpy, screen) / 2 - 16;
  XShmSegmentInfo shm{};
  XImage* img = XShmCreateImage(dpy, DefaultVisual(dpy, screen), DefaultDepth(dpy, screen), ZPixmap, nullptr, &shm,
                                static_cast<unsigned>(w), static_cast<unsigned>(h));
  shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img->bytes_per_line) * h, IPC_CREAT | 0600);
  shm.shmaddr = img->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
  shm.readOnly = False;
  XShmAttach(dpy, &shm);
  shmctl(shm.shmid, IPC_RMID, nullptr);

  // A fifth of the band lit: a window manager's frame around a black window
  // is not a picture yet.
  auto anyPicture = [&]() {
    if (!XShmGetImage(dpy, root, img, 0, bandTop, AllPlanes)) return false;
    size_t lit = 0;
    for (int y = 0; y < h; ++y) {
      const uint32_t* p =
          reinterpret_cast<const uint32_t*>(img->data + static_cast<ptrdiff_t>(y) * img->bytes_per_line);
      for (int x = 0; x < w; ++x) lit += (p[x] & 0xFFFFFF) != 0;
    }
    return lit * 5 > static_cast<size_t>(w) * h;
  };
  if (anyPicture()) {
    std::fprintf(stderr,
                 "first_picture: the middle of the screen is not black before the start (run the server with -br)\n");
    return 2;
  }

  const Clock::time_point t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[i], argv + i);
    _exit(127);
  }
  double firstMs = -1;
  int status = 0;
  bool ended = false;
  while (MsSince(t0) < 10000) {
    if (anyPicture()) {
      firstMs = MsSince(t0);
      break;
    }
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::printf("first_picture_ms=%.1f", firstMs);

  if (!ended && holdMs > 0) {
    while (MsSince(t0) < measureFromMs) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double fromMs = MsSince(t0);
    const long long cpu0 = CpuTicks(pid), server0 = ServerTicks();
    const uint64_t pictures0 = ReadCount(countFile);
    while (MsSince(t0) < measureFromMs + holdMs) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double spanMs = MsSince(t0) - fromMs;
    const long long cpu1 = CpuTicks(pid), server1 = ServerTicks();
    const uint64_t pictures1 = ReadCount(countFile);
    const double tick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    const double cpuMs = static_cast<double>(cpu1 - cpu0) * tick;
    const double pictures = static_cast<double>(pictures1 - pictures0);
    std::printf(" span_ms=%.0f cpu_ms=%.1f cpu_pct=%.2f pictures=%.0f", spanMs, cpuMs, 100.0 * cpuMs / spanMs,
                pictures);
    if (pictures > 0) std::printf(" cpu_us_per_picture=%.1f", 1000.0 * cpuMs / pictures);
    if (server0 >= 0)
      std::printf(" server_cpu_pct=%.2f", 100.0 * static_cast<double>(server1 - server0) * tick / spanMs);
    std::printf(" peak_rss_kb=%lld threads=%lld", StatusField(pid, "VmHWM:"), StatusField(pid, "Threads:"));
  }
  if (!ended) {
    kill(pid, SIGTERM);
    for (int k = 0; k < 400 && waitpid(pid, &status, WNOHANG) != pid; ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
  std::printf("\n");
  XShmDetach(dpy, &shm);
  XDestroyImage(img);
  shmdt(shm.shmaddr);
  XCloseDisplay(dpy);
  return firstMs < 0 ? 1 : 0;
}
