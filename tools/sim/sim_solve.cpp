// Commands that help to write level solutions; none yet.
#include "sim.h"

int RunSolverCommand(const std::vector<std::string>&, std::ostream&, std::string*) { return 0; }
