// Files the recorder writes while the game runs (recordings, the table of
// best runs): lines through one fixed buffer, into a temporary file that
// nobody else can have made or pointed elsewhere, flushed, then renamed. A
// file is there whole or not at all, and writing one allocates nothing.
#pragma once

#include <cstddef>

struct LineWriter {
  int fd = -1;
  bool ok = true;
  size_t used = 0;
  char buf[1 << 16];

  void Flush();
  // One line, its end added; a line is cut at 511 characters.
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// Writes `path` through the temporary file `temp` (both in `folder`): fill
// writes the lines. 0 when the file is in place, else the errno of what
// failed (the temporary file is then gone and `path` untouched).
int WriteWholeFile(const char* folder, const char* temp, const char* path, void (*fill)(LineWriter&, const void*),
                   const void* context);
