#pragma once

// The commands that play levels in the headless game ("stats", "docs").
// Returns the exit status, or -1 when argv names none of them. The tool that
// builds the game's own level files is made without the game and has none.
int RunPlayCommand(int argc, char** argv);
