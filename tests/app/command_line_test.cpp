// The command line: every letter of every argument, in order, in any case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/entry.h"

namespace {

// Checks how argument text becomes colour depth, window, sound and option settings, and how the
// entry point answers options that end the run. Parse builds an argv with the program name first
// and hands it to the real parser; the last test calls GameMain directly and captures its output.
// The name holds an "a" and an "n", yet an empty argument list must give depth 16 with sound, so
// argv[0] may not be read as letters. The pointers borrow from args, which is gone once Parse
// returns, so a result must own any text it keeps.
CommandLine Parse(std::vector<std::string> args) {
  std::vector<const char*> argv = {"gravelorn"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, LettersChooseDepthSoundAndWindow) {
  const struct {
    std::vector<std::string> args;
    int32_t depth;
    bool windowed, silent;
  } cases[] = {
      {{}, 16, false, false},
      {{"a"}, 8, false, false},
      {{"C"}, 24, false, false},
      {{"d"}, 32, false, false},
      {{"ab"}, 16, false, false},      // the later letter wins
      {{"a", "b"}, 16, false, false},  // across arguments too
      {{"b", "-a"}, 8, false, false},  // anything but a letter is passed over
      {{"w"}, 16, true, false},
      {{"ww"}, 16, false, false},  // two toggles
      {{"W", "w", "W"}, 16, true, false},
      {{"n"}, 16, false, true},
      {{"N"}, 16, false, true},
      {{"window"}, 32, false, true},  // w, n, d, w
      {{"123 xyz!"}, 16, false, false},
      {{"/d"}, 32, false, false},
  };
  for (const auto& c : cases) {
    std::string shown;
    // Quotes keep argument borders visible in a failure: 'a' 'b' is a different row from 'ab'.
    for (const std::string& a : c.args) shown += "'" + a + "' ";
    const CommandLine l = Parse(c.args);
    EXPECT_EQ(l.colourDepth, c.depth) << shown;
    EXPECT_EQ(l.windowed, c.windowed) << shown;
    EXPECT_EQ(l.soundDisabled, c.silent) << shown;
    EXPECT_FALSE(l.showHelp || l.showVersion) << shown;
    EXPECT_TRUE(l.badOption.empty()) << shown;
  }
}

TEST(CommandLine, ArgumentsStartingWithTwoDashesAreOptions) {
  CommandLine l = Parse({"--help"});
  EXPECT_TRUE(l.showHelp);
  EXPECT_EQ(l.colourDepth, 16);  // the option's own letters do not count
  l = Parse({"--version", "d"});
  EXPECT_TRUE(l.showVersion);
  EXPECT_EQ(l.colourDepth, 32);
  l = Parse({"-h"});
  EXPECT_TRUE(l.showHelp);
  l = Parse({"-w"});  // a dash before letters changes nothing: still W for a window
  EXPECT_TRUE(l.windowed);
  EXPECT_FALSE(l.showHelp);
  // The first unknown option is the one reported, and the w in its name does not toggle the
  // window.
  l = Parse({"--window", "--sound"});
  EXPECT_EQ(l.badOption, "--window");
  EXPECT_FALSE(l.windowed);
}

TEST(CommandLine, HelpAndVersionPrintAndEnd) {
  for (const char* option : {"--help", "-h"}) {
    const char* help[] = {"gravelorn", option};
    // Capture has to begin before GameMain prints, and reading it back ends it, so each pass
    // starts its own.
    testing::internal::CaptureStdout();
    EXPECT_EQ(GameMain(2, help, "Gravelorn 9.9"), 0) << option;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), UsageText()) << option;
  }
  const char* version[] = {"gravelorn", "--version"};
  testing::internal::CaptureStdout();
  EXPECT_EQ(GameMain(2, version, "Gravelorn 9.9"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Gravelorn 9.9\n");
  const char* bad[] = {"gravelorn", "--fast"};
  testing::internal::CaptureStderr();
  // A bad option returns 2 and writes to stderr, whereas help and version return 0 and use stdout.
  EXPECT_EQ(GameMain(2, bad, "Gravelorn 9.9"), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("unknown option --fast"), std::string::npos);
}

}  // namespace
