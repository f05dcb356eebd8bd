// Checking a recording against the game line it says it ended on.
#include <sstream>
#include <string>

#include "replay/game_line.h"
#include "sim.h"

namespace {

constexpr size_t kLargestRecording = kMaxScriptBytes;

std::string Trimmed(const std::string& line) {
  const size_t begin = line.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return line.substr(begin, line.find_last_not_of(" \t\r") - begin + 1);
}

}  // namespace

int VerifyRecording(std::istream& recording, std::ostream& out, std::ostream& err) {
  std::string text;
  char chunk[1 << 16];
  while (recording.read(chunk, sizeof chunk) || recording.gcount() > 0) {
    text.append(chunk, static_cast<size_t>(recording.gcount()));
    if (text.size() > kLargestRecording) {
      err << "line 0: longer than any recording (" << (kLargestRecording >> 20) << " MB)\n";
      return 2;
    }
  }
  // A recording cut short has lost its game line, whatever else it has lost.
  std::istringstream lines(text);
  std::string line, expected;
  int lineNo = 0, lastLine = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    const std::string trimmed = Trimmed(line);
    if (trimmed.empty()) continue;
    lastLine = lineNo;
    expected = trimmed.rfind("# game ", 0) == 0 ? trimmed.substr(2) : "";
  }
  if (expected.empty()) {
    err << "line " << lastLine + 1 << ": the recording ends without the game line it ended on; is it cut short?\n";
    return 2;
  }
  lines.clear();
  lines.str(text);
  for (lineNo = 1; std::getline(lines, line); ++lineNo) {
    const std::string cmd = CommandOf(line);
    if (cmd.empty()) continue;
    const bool allowed = IsRecordingCommand(cmd);
    if (cmd == "levels") {
      err << "line " << lineNo
          << ": 'levels' reads a folder of levels; replay a recording of a pack with gravelorn-sim FILE\n";
      return 2;
    }
    if (!allowed) {
      err << "line " << lineNo << ": '" << cmd << "' has no place in a recording\n";
      return 2;
    }
    // A carried level's bytes are no commands; the run below reads them.
    if (cmd == "pack") {
      while (std::getline(lines, line)) {
        ++lineNo;
        if (CommandOf(line) == "end") break;
      }
    }
  }
  std::istringstream script(text);
  ScriptRules rules;
  rules.recordingOnly = true;  // checked above line by line; held to it while it runs too
  if (const int status = RunSimScript(script, out, err, "", rules); status != 0) return status;
  char got[256];
  FormatGameLine(got, sizeof got);
  if (expected != got) {
    err << "the replay ends on\n  " << got << "\nbut the recording ended on\n  " << expected << '\n';
    return 1;
  }
  return 0;
}
