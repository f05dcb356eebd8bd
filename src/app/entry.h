// The program's entry: the command line, start-up in its fixed order, the
// message loop, and the way out through the window's destruction.
#pragma once

#include <cstdint>
#include <string>

struct CommandLine {
  int32_t colourDepth = 16;
  bool windowed = false;
  bool windowLetter = false;  // a W was given: the letters decide this run, not the settings
  bool soundDisabled = false;
  bool showHelp = false;
  bool showVersion = false;
  bool showRecords = false;  // --records: print the best runs and stop
  std::string badOption;     // an option we do not know, if any
  std::string levels;        // --levels DIR or NAME: a pack of players' levels
  std::string replay;        // --replay FILE: a recording or a level solution to watch
};

// Every argument's letters in order, case-insensitive, later ones winning:
// A B C D choose 8, 16, 24, 32 bits per pixel, N turns sound off, W toggles
// the window. An argument starting with "--" is an option instead, and one
// ending in .gravelorn-replay is a recording to watch (what a file manager
// passes when a recording is opened with the game).
CommandLine ParseCommandLine(int argc, const char* const* argv);

// What --help prints.
const char* UsageText();

// The window, the display, the sounds and the frame counter's font, in that
// order; false when the game cannot start (it has said why).
bool OpenGameWindow();

// Runs the whole program; returns the exit code.
int GameMain(int argc, const char* const* argv, const char* versionText);

// Runs frames whenever no message waits and the game is active, until the
// quit message; returns its code.
int32_t RunMessageLoop();
