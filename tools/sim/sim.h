// The headless harness: runs a script against a fresh world.
#pragma once

#include <istream>
#include <ostream>
#include <string>

// Runs the script; returns the exit status (0 at its end, 2 at a line it
// cannot understand, after writing "line N: REASON" to err).
int RunSimScript(std::istream& script, std::ostream& out, std::ostream& err, const std::string& scriptDir);

// Starts a fresh world as the harness does at the start of every run.
void ResetSimWorld();

// Virtual-key code of a key name of the script language, or -1.
int KeyCodeOf(const std::string& name);
