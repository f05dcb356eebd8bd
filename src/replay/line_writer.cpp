/*
 * Collects formatted lines in one static buffer and writes them out when it runs low, then puts
 * the finished file in place by renaming. The buffer is shared, so only one file can be written at
 * a time.
 */
#include "replay/line_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>

namespace {
LineWriter gWriter;
}  // namespace

void LineWriter::Flush() {
  // A write may take only part of the bytes, so the loop goes on from where it stopped.
  for (size_t done = 0; ok && done < used;) {
    const ssize_t n = ::write(fd, buf + done, used - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  used = 0;
}

void LineWriter::Line(const char* format, ...) {
  if (sizeof buf - used < 512) Flush();
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buf + used, sizeof buf - used, format, args);
  va_end(args);
  // vsnprintf returns the uncut length; the clamp leaves the terminator's byte for the newline.
  if (n > 0) used += std::min(static_cast<size_t>(n), sizeof buf - used - 1);
  buf[used++] = '\n';
}

int WriteWholeFile(const char* folder, const char* temp, const char* path, void (*fill)(LineWriter&, const void*),
                   const void* context) {
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp, flags, 0600);
  // A temporary file left behind is removed and creation tried once more.
  if (fd < 0 && errno == EEXIST && ::unlink(temp) == 0) fd = ::open(temp, flags, 0600);
  if (fd < 0) return errno ? errno : EIO;
  LineWriter& w = gWriter;
  w.fd = fd;
  w.ok = true;
  w.used = 0;
  errno = 0;
  fill(w, context);
  w.Flush();
  int error = w.ok ? 0 : (errno ? errno : EIO);
  // Synced before the rename, so the final name never stands for data not yet on disk.
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && ::rename(temp, path) != 0) error = errno;
  if (error) {
    ::unlink(temp);
    return error;
  }
  const int dirFd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return 0;
}
