// gravelorn-sim [SCRIPT]: the game without a window, sound device or real
// clock, driven by a script (standard input when no file is given).
#include <fstream>
#include <iostream>

#include "sim.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc > 2) {
    std::cerr << "usage: gravelorn-sim [SCRIPT]\n";
    return 2;
  }
  if (argc == 2) {
    std::ifstream in(argv[1]);
    if (!in) {
      std::cerr << "line 0: cannot read " << argv[1] << '\n';
      return 2;
    }
    std::string path = argv[1];
    const size_t slash = path.find_last_of('/');
    return RunSimScript(in, std::cout, std::cerr, slash == std::string::npos ? "." : path.substr(0, slash));
  }
  return RunSimScript(std::cin, std::cout, std::cerr, ".");
}
