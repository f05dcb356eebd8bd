#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// What stands at a path that is not a regular file, or null for a regular one.
const char* NotAFile(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a named pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  return "not a regular file";
}

std::string TooLarge(size_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

int RealOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

constexpr FileWriteOps kRealOps = {RealOpen, ::write, ::fsync, ::close, ::rename};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash == 0 ? 1 : slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Six letters that no other write, in this process or another, is using now.
std::string UniqueSuffix() {
  static std::atomic<uint32_t> counter{0};
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t x = (static_cast<uint64_t>(getpid()) << 32) ^ static_cast<uint64_t>(now.tv_nsec) ^
               (static_cast<uint64_t>(now.tv_sec) << 20) ^ (uint64_t{counter.fetch_add(1)} * 0x9E3779B97F4A7C15ull);
  x ^= x >> 29;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 32;
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s(6, 'a');
  for (char& c : s) c = kLetters[x % 62], x /= 62;
  return s;
}

bool WriteAll(const FileWriteOps& ops, int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ops.write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      errno = EIO;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

void Fail(std::string* why, const std::string& what, const std::string& path) {
  if (why) *why = what + " " + path + ": " + std::strerror(errno);
}

// Three bytes of UTF-8 at most past the lead byte; 0 when s does not start a
// well-formed sequence (overlong forms, surrogates and C1 controls included).
size_t Utf8Length(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  size_t n = 0;
  uint32_t cp = 0;
  if (c >= 0xC2 && c <= 0xDF)
    n = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4, cp = c & 0x07;
  else
    return 0;
  if (s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  if (cp >= 0x80 && cp <= 0x9F) return 0;  // the C1 controls: a terminal obeys them too
  return n;
}

}  // namespace

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* bytes, std::string* why) {
  bytes->clear();
  std::string ignored;
  if (!why) why = &ignored;
  struct stat st;
  // Looked at before it is opened: opening a device or a pipe can itself wait or act.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    *why = path.empty() ? "no file named" : std::strerror(errno);
    return false;
  }
  if (const char* what = NotAFile(st.st_mode)) {
    *why = what;
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  bool ok = ::fstat(fd, &st) == 0;  // what was opened may not be what was looked at
  if (!ok) {
    *why = std::strerror(errno);
  } else if (const char* what = NotAFile(st.st_mode)) {
    *why = what, ok = false;
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    *why = TooLarge(maxBytes), ok = false;
  }
  char buf[16384];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      *why = std::strerror(errno), ok = false;
    } else if (n == 0) {
      break;
    } else if (bytes->size() + static_cast<size_t>(n) > maxBytes) {
      *why = TooLarge(maxBytes), ok = false;  // it grew while being read
    } else {
      bytes->append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  if (!ok) bytes->clear();
  return ok;
}

const FileWriteOps& RealFileWriteOps() { return kRealOps; }

bool WriteFileAtomically(const std::string& path, std::string_view bytes, const AtomicWriteOptions& options,
                         std::string* why) {
  const FileWriteOps& ops = options.ops ? *options.ops : kRealOps;
  if (path.empty() || path.back() == '/') {
    if (why) *why = "no file named";
    return false;
  }
  bool keepMode = false;  // a new file gets newMode less the umask, as any new file does
  mode_t mode = options.newMode;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    if (const char* what = NotAFile(st.st_mode)) {
      if (why) *why = path + " is " + what;
      return false;
    }
    keepMode = true, mode = st.st_mode & 07777;
  }
  const std::string folder = FolderOf(path);
  const std::string stem = folder + "/." + NameOf(path) + ".";
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = stem + UniqueSuffix();
    // Exclusive and never through a link: nothing planted at this name is touched.
    fd = ops.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, options.newMode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    Fail(why, "cannot create a file in", folder);
    return false;
  }
  bool ok = true;
  if (!WriteAll(ops, fd, bytes.data(), bytes.size()))
    Fail(why, "cannot write", temp), ok = false;
  else if (keepMode && ::fchmod(fd, mode) != 0)
    Fail(why, "cannot set the permissions of", temp), ok = false;
  else if (options.sync && ops.fsync(fd) != 0)
    Fail(why, "cannot flush", temp), ok = false;
  // Some file systems only say at the close that the data did not fit.
  if (ops.close(fd) != 0 && ok) Fail(why, "cannot write", temp), ok = false;
  if (ok && ops.rename(temp.c_str(), path.c_str()) != 0) Fail(why, "cannot replace", path), ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  if (options.sync) {
    // The rename itself lives in the folder: flush that too.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      ::fsync(dirFd);
      ::close(dirFd);
    }
  }
  return true;
}

std::string EscapeControlBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const unsigned char c = static_cast<unsigned char>(text[0]);
    size_t n = 1;
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (c >= 0x80 && (n = Utf8Length(text)) > 0) {
      out.append(text.data(), n);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
      n = 1;
    }
    text.remove_prefix(n);
  }
  return out;
}
