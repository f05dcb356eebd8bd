// gravelorn-sim [--verify] [SCRIPT]: the game without a window, sound device
// or real clock, driven by a script (standard input when no file is given).
// With --verify the script is a recording, checked against the game line it
// ended on.
#include <cstring>
#include <iostream>
#include <sstream>

#include "platform/file_io.h"
#include "sim.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const bool verify = argc > 1 && std::strcmp(argv[1], "--verify") == 0;
  const int first = verify ? 2 : 1;
  if (argc > first + 1) {
    std::cerr << "usage: gravelorn-sim [SCRIPT]\n       gravelorn-sim --verify [RECORDING]\n";
    return 2;
  }
  std::istringstream file;
  std::istream* in = &std::cin;
  std::string dir = ".";
  if (argc == first + 1) {
    // A folder, a pipe or a device is no script: refused before anything runs.
    std::string text;
    if (!ReadRegularFile(argv[first], kMaxScriptBytes, &text, nullptr)) {
      std::cerr << "line 0: cannot read " << EscapeControlBytes(argv[first]) << '\n';
      return 2;
    }
    file.str(std::move(text));
    in = &file;
    const std::string path = argv[first];
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) dir = path.substr(0, slash);
  }
  if (verify) return VerifyRecording(*in, std::cout, std::cerr);
  return RunSimScript(*in, std::cout, std::cerr, dir);
}
