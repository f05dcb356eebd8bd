// Files that come from outside the program (settings, replacement sheets,
// scripts, level sources, tool outputs): read only when they are regular files
// of a bounded size, and written whole or not at all.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

// The whole of a regular file of at most maxBytes bytes. Folders, pipes,
// devices and sockets are refused without being opened for long, so none of
// them can block or run away. False, with *why in a few words ("a folder, not
// a file", "larger than 716 bytes", "No such file or directory").
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* bytes, std::string* why);

// The system calls of a write, so that a test can fail any one of them.
struct FileWriteOps {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
};
const FileWriteOps& RealFileWriteOps();

struct AtomicWriteOptions {
  bool sync = false;                  // flush the file and then its folder to the disk
  mode_t newMode = 0644;              // a file replaced keeps its own permissions
  const FileWriteOps* ops = nullptr;  // the real calls when null
};

// Writes `bytes` to a new temporary file beside `path` (created exclusively,
// never through a link, its name unique to this write), checks every write and
// the close, then renames it over `path`. A link at `path` is replaced, not
// followed; a folder, pipe or device there is refused. On failure nothing at
// `path` has changed, the temporary file is gone and *why says what failed.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, const AtomicWriteOptions& options,
                         std::string* why);

// Text from outside made safe for one line on a terminal: control bytes, C1
// controls and bytes that are not UTF-8 become \xNN.
std::string EscapeControlBytes(std::string_view text);
