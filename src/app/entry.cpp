/*
 * Takes the program from its arguments to its exit code. GameMain parses the command line and
 * answers bad options, help, version, replays and record tables before it would open a window
 * itself. Otherwise it picks the level pack, loads the settings, opens the window, starts the
 * recorder, enters the menu and hands control to RunMessageLoop. The steps share the app's
 * globals, so their order counts: OpenGameWindow reads the window mode and screen size that
 * GameMain has set just before.
 */
#include "app/entry.h"

#include <cstdio>
#include <string_view>

#include "app/globals.h"
#include "board/level_pack.h"
#include "game/random.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "replay/recorder.h"
#include "replay/watch.h"

namespace {
constexpr std::string_view kReplaySuffix = ".gravelorn-replay";
}  // namespace

// Parsing goes on after a bad option; only the first one is kept, and the caller decides what to
// do about it.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine c;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i] ? argv[i] : "";
    if (arg == "-h") {  // what every Linux user tries first; never a run of letters
      c.showHelp = true;
      continue;
    }
    // A bare file name has to be caught before the letter loop: the suffix alone holds an "a" and
    // an "n", which would choose 8 bits per pixel and turn the sound off. An argument that is
    // nothing but the suffix does not count as a file.
    if (arg.size() > kReplaySuffix.size() && arg.ends_with(kReplaySuffix) && arg.rfind("--", 0) != 0) {
      c.replay = arg;
      continue;
    }
    if (arg.rfind("--", 0) == 0) {
      if (arg == "--replay" || arg.rfind("--replay=", 0) == 0) {
        // "--replay=" is nine characters long, so its value starts at index 9. The separate form
        // moves i past the file name, or the next turn would read that name for letters.
        if (arg != "--replay")
          c.replay = arg.substr(9);
        else if (i + 1 < argc && argv[i + 1])
          c.replay = argv[++i];
        else if (c.badOption.empty())
          c.badOption = "--replay without a file";
      } else if (arg == "--levels" || arg.rfind("--levels=", 0) == 0) {
        // The folder's name is not read for letters.
        if (arg == "--levels") {
          if (i + 1 < argc && argv[i + 1])
            c.levels = argv[++i];
          else if (c.badOption.empty())
            c.badOption = "--levels without a folder";
        } else {
          c.levels = arg.substr(9);
        }
      } else if (arg == "--records")
        c.showRecords = true;
      else if (arg == "--help")
        c.showHelp = true;
      else if (arg == "--version")
        c.showVersion = true;
      else if (c.badOption.empty())
        c.badOption = arg;
      continue;
    }
    for (char ch : arg) {
      // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61) and leaves 'a' as it is.
      switch (ch | 0x20) {  // letters without regard to case; nothing else matters
        case 'a': c.colourDepth = 8; break;
        case 'b': c.colourDepth = 16; break;
        case 'c': c.colourDepth = 24; break;
        case 'd': c.colourDepth = 32; break;
        case 'n': c.soundDisabled = true; break;
        case 'w':
          // "ww" ends with windowed false but windowLetter true, which forces full screen even
          // when the settings prefer a window.
          c.windowed = !c.windowed;
          c.windowLetter = true;
          break;
        default: break;
      }
    }
  }
  return c;
}

const char* UsageText() {
  return "usage: gravelorn [LETTERS]... [--levels DIR|NAME] [--records] [-h|--help] [--version]\n"
         "       gravelorn [LETTERS]... --replay FILE\n"
         "\n"
         "Every letter of the arguments counts, in any case; later letters win:\n"
         "  A, B, C, D   pages of 8, 16 (the default), 24 or 32 bits per pixel\n"
         "  N            no sound for this run\n"
         "  W            a window instead of full screen for this run (each W switches\n"
         "               again); without it, the way Alt+Enter or F11 last left it\n"
         "\n"
         "  --levels DIR play the pack of levels in DIR (level01.txt, level02.txt, ...);\n"
         "               a NAME is the pack $XDG_DATA_HOME/gravelorn/levels/NAME\n"
         "  --replay FILE watch a recording (FILE.gravelorn-replay also does) or a level\n"
         "               solution at its own pace: Pause or Space pauses, F plays at\n"
         "               1x, 2x, 4x, Escape ends; then the game line it ended on\n"
         "  --records    print the best run of each level (of the pack with --levels)\n"
         "  -h, --help   this text\n"
         "  --version    the version\n"
         "\n"
         "Settings are kept in $XDG_CONFIG_HOME/gravelorn/settings.reg\n"
         "(~/.config/gravelorn/settings.reg when XDG_CONFIG_HOME is not set).\n";
}

// Waiting messages are emptied one by one before the next frame runs, so a frame sees all input
// that came before it. Messages and frames are recorded in the order they were handled; the quit
// message is neither handled nor recorded.
int32_t RunMessageLoop() {
  for (;;) {
    Message m;
    if (platform::PeekMessage(&m)) {
      if (m.kind == MessageKind::Quit) return m.code;
      MainWindowProc(m);
      RecordMessage(m);
    } else if (gApp.appActive) {
      RunFrame();
      RecordFrame();
    } else {
      platform::WaitMessage();
    }
  }
}

bool OpenGameWindow() {
  if (!platform::CreateMainWindow(gWindowed, gApp.screenWidth, gApp.screenHeight)) {
    platform::ShowMessageBox("Can't Creat Main Window", "error");
    return false;
  }
  if (!InitDisplay()) return false;  // it has said why
  SoundBankInit();                   // a failure leaves the game silent and running
  platform::CreateTextFont(48);      // no font only means no frame counter
  return true;
}

int GameMain(int argc, const char* const* argv, const char* versionText) {
  const CommandLine c = ParseCommandLine(argc, argv);
  // Tested first, so a bad option wins over --help and --version: usage goes to stderr and the
  // exit code is 2.
  if (!c.badOption.empty()) {
    std::fprintf(stderr, "gravelorn: unknown option %s\n\n%s", c.badOption.c_str(), UsageText());
    return 2;
  }
  if (c.showHelp) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (c.showVersion) {
    std::printf("%s\n", versionText);
    return 0;
  }
  // Leaves before the globals below are set, so nothing from here on applies to a replay.
  if (!c.replay.empty()) return WatchReplay(c);

  gSound.enabled = true;
  gApp.screenWidth = 800;
  gApp.screenHeight = 600;
  gColourDepth = c.colourDepth;
  if (c.soundDisabled) gSound.enabled = false;

  // The pack first: the settings keep each pack's progress apart.
  std::string packError;
  // A refused pack does not stop a normal run; packError stays filled for the message box once the
  // window is open. With --records this line keeps quiet, since the branch below reports the
  // refusal and exits.
  if (!c.levels.empty() && !UseLevelPack(PackFolderFor(c.levels), &packError) && !c.showRecords)
    std::fprintf(stderr, "gravelorn: the levels were refused, the game's own play instead: %s\n", packError.c_str());
  if (c.showRecords) {
    if (!packError.empty()) {  // not the table that was asked for
      std::fprintf(stderr, "gravelorn: the levels were refused: %s\n", packError.c_str());
      return 2;
    }
    PrintRecords(stdout);
    return 0;
  }
  LoadSettings();
  // Full screen or a window as last chosen with Alt+Enter or F11, unless a W says otherwise for this run.
  gWindowed = c.windowLetter ? c.windowed : gApp.preferWindow;
  // Returning here needs no StopRecorder, as the recorder starts only further down.
  if (!OpenGameWindow()) return 1;  // a game that could not start has failed
  if (!packError.empty()) platform::ShowMessageBox(("The levels were refused:\n" + packError).c_str(), "Gravelorn");
  SeedRandom(platform::CalendarSeconds());
  // A folder it cannot use only means no recordings.
  StartRecorder(PackLevelCount() > 0 ? PackFolderFor(c.levels) : "");
  EnterMenu();
  const int32_t code = RunMessageLoop();
  StopRecorder();
  return code;
}
