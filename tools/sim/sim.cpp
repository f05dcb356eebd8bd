// The harness's side of the script language: the headless layer under it.
#include "sim.h"

#include <utility>

#include "platform/headless/headless.h"

namespace {

void OverrideLevel(int n, std::vector<uint8_t> bytes) {
  // The number is not padded: level 7 replaces the resource IDR_MAP7.
  headless::OverrideResource("MAP", "IDR_MAP" + std::to_string(n), std::move(bytes));
}

void ShowSounds(std::ostream& out) {
  // Static because 1 << 18 requests, 262144 of them, could overflow the stack; calls share the
  // buffer, so they must not overlap.
  static headless::SoundRequest requests[1 << 18];
  const size_t n = headless::TakeSoundRequests(requests, sizeof requests / sizeof requests[0]);
  for (size_t i = 0; i < n; ++i)
    out << "sound " << requests[i].event << ' ' << requests[i].x << ' ' << requests[i].y << '\n';
}

}  // namespace

void ResetSimWorld() {
  headless::Reset();
  ResetScriptWorld();
}

int RunSimScript(std::istream& script, std::ostream& out, std::ostream& err, const std::string& scriptDir,
                 const ScriptRules& rules) {
  // RunScript reaches the headless layer through these three hooks, and its result is passed back
  // unchanged as the exit status.
  ScriptHost host;
  host.reset = ResetSimWorld;
  host.overrideLevel = OverrideLevel;
  host.showSounds = ShowSounds;
  return RunScript(script, out, err, scriptDir, rules, host);
}
