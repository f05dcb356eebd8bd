// libFuzzer target for the harness's script language, over the whole game on
// the headless platform; tools/fuzz/fuzz.sh builds and runs it. A script may
// name no file here and is held to a number of frames, so that every input
// runs in a moment. Whatever it holds, the run ends at its end (status 0,
// nothing on the error stream) or at one line "line N: REASON" (status 2) in
// which no control byte reaches the terminal. Each input is run once with the
// whole language and once as a recording.
#include <cstdlib>
#include <sstream>
#include <string>

#include "sim.h"

namespace {

void Run(const std::string& script, bool recording) {
  ScriptRules rules;
  rules.recordingOnly = recording;
  rules.filesAllowed = false;
  rules.maxFrames = 1000;
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = RunSimScript(in, out, err, ".", rules);
  const std::string e = err.str();
  if (status == 0) {
    if (!e.empty()) std::abort();
    return;
  }
  if (status != 2 || e.rfind("line ", 0) != 0 || e.back() != '\n') std::abort();
  for (size_t i = 0; i + 1 < e.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(e[i]);
    if (c < 0x20 || c == 0x7f) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  Run(script, false);
  Run(script, true);
  return 0;
}
