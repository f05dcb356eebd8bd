// The level tool the build uses to make the game's level files: it cannot
// link the game it helps to build, so it plays nothing.
#include "level_tool.h"

int RunPlayCommand(int, char**) { return -1; }
