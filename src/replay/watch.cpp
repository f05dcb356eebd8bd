#include "replay/watch.h"

#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/entry.h"
#include "app/globals.h"
#include "platform/controls.h"
#include "platform/file_io.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "replay/game_line.h"
#include "replay/script.h"

namespace {

WatchState gWatch;

// Behind the real clock (4x on a 60 Hz screen), frames run on unseen, and the
// window is looked at, and the picture shown, only this often.
constexpr uint64_t kLookEveryUs = 16000;
// Further behind than this (a stall, a slow machine), the pace starts afresh
// from now instead of rushing to catch up.
constexpr uint64_t kMostBehindUs = 250000;
// The last picture stays this long at 1x before the window closes.
constexpr uint32_t kLastPictureMs = 2000;

uint64_t dueUs = 0;     // the real time, in microseconds, the next frame is due at
uint64_t lookedUs = 0;  // when the window was last looked at
bool resync = true;     // the pace starts afresh at the next frame

uint64_t NowUs() {
  // The real clock wraps after 49 days; so do these differences, harmlessly.
  return uint64_t{platform::RealTickCount()} * 1000;
}

void Mute(bool mute) {
  if (!gSound.mixer) return;
  if (mute)
    platform::SetMasterAttenuation(gSound.mixer, -10000);
  else
    SetMasterVolume(gSound.masterVolume);
}

// The player's input while watching: none of it reaches the game.
void Handle(const Message& m) {
  WatchState& w = gWatch;
  auto pause = [&] {
    w.paused = !w.paused;
    Mute(w.paused);
    resync = true;
  };
  auto faster = [&] {
    w.speed = w.speed >= 4 ? 1 : w.speed * 2;
    resync = true;
    ShowNote(NoteKind::Speed, w.speed, platform::TickCount());  // a picture only: the world never sees it
  };
  switch (m.kind) {
    case MessageKind::KeyDown:
      if (m.repeat) break;
      if (m.code == VkPause || m.code == VkSpace)
        pause();
      else if (m.code == 'F')
        faster();
      else if (m.code == VkEscape)
        w.ended = true;
      break;
    case MessageKind::ControlDown:
      if (m.code == static_cast<int32_t>(Control::Pause))
        pause();
      else if (m.code == static_cast<int32_t>(Control::VolumeUp))  // the right shoulder
        faster();
      else if (m.code == static_cast<int32_t>(Control::Menu))
        w.ended = true;
      break;
    case MessageKind::Close: w.ended = true; break;
    default: break;  // keys up, clicks, focus: the recording has its own
  }
}

void LookAtTheWindow() {
  lookedUs = NowUs();
  Message m;
  while (!gWatch.ended && platform::PeekMessage(&m)) Handle(m);  // shows the picture first
}

// After every frame of the script: the picture out, the real time waited, the window read.
bool AfterFrame(uint32_t ms) {
  WatchState& w = gWatch;
  w.frames += 1;
  if (!w.pacing) {
    LookAtTheWindow();
    while (w.paused && !w.ended) {
      platform::WaitMessage();
      LookAtTheWindow();
    }
    return !w.ended;
  }
  if (resync) dueUs = NowUs(), resync = false;
  dueUs += uint64_t{ms} * 1000 / static_cast<uint64_t>(w.speed);
  for (;;) {
    const uint64_t now = NowUs();
    if (!w.paused && now >= dueUs && now - lookedUs < kLookEveryUs) return true;
    LookAtTheWindow();
    if (w.ended) return false;
    if (w.paused) {
      platform::WaitMessage();  // nothing runs, nothing is presented, until a key
      continue;
    }
    if (resync) {  // a speed just chosen holds from this frame on
      dueUs = NowUs() + uint64_t{ms} * 1000 / static_cast<uint64_t>(w.speed);
      resync = false;
    }
    const uint64_t later = NowUs();
    if (later >= dueUs) {
      if (later - dueUs > kMostBehindUs) dueUs = later;
      return true;
    }
    platform::WaitMessageFor(static_cast<uint32_t>((dueUs - later + 999) / 1000));
  }
}

// The final picture a moment longer, so that a win is seen; Escape closes at once.
void HoldLastPicture() {
  WatchState& w = gWatch;
  const uint32_t start = platform::RealTickCount();
  const uint32_t hold = kLastPictureMs / static_cast<uint32_t>(w.speed);
  for (;;) {
    LookAtTheWindow();
    if (w.ended) return;
    const uint32_t gone = platform::RealTickCount() - start;
    if (gone >= hold) return;
    platform::WaitMessageFor(hold - gone);
  }
}

}  // namespace

WatchState& Watching() { return gWatch; }

int UnwatchableLine(const std::string& text, std::string* reason) {
  std::istringstream lines(text);
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    if (line.size() > kMaxScriptLine) {
      *reason = "longer than " + std::to_string(kMaxScriptLine) + " characters";
      return n;
    }
    const std::string cmd = CommandOf(line);
    if (cmd == "pack") {  // a carried level: its lines of bytes are read as it is played
      while (std::getline(lines, line)) {
        ++n;
        if (CommandOf(line) == "end") break;
      }
      continue;
    }
    if (cmd.empty() || IsRecordingCommand(cmd) || IsSolverCommand(cmd) || cmd == "levels") continue;
    if (cmd == "map" || cmd == "board" || cmd == "screenshot")
      *reason = "'" + cmd + "' has no place in a replay";
    else
      *reason = "unknown command '" + cmd + "'";
    return n;
  }
  return 0;
}

int WatchReplay(const CommandLine& c) {
  const std::string& path = c.replay;
  std::string text, reason;
  if (!ReadRegularFile(path, kMaxScriptBytes, &text, nullptr)) {
    std::fprintf(stderr, "line 0: cannot read %s\n", EscapeControlBytes(path).c_str());
    return 2;
  }
  // Refused before any window opens; what only playing finds out ends the watching there.
  if (const int n = UnwatchableLine(text, &reason)) {
    std::fprintf(stderr, "line %d: %s\n", n, EscapeControlBytes(reason).c_str());
    return 2;
  }

  // The player's window choice and volume; everything else as the script sets it.
  LoadSettings();
  const bool preferWindow = gApp.preferWindow;
  const int32_t volume = gSound.masterVolume;
  ResetScriptWorld();
  HoldSettings(true);
  gApp.preferWindow = preferWindow;
  gSound.masterVolume = volume;
  gSound.enabled = !c.soundDisabled;
  gApp.screenWidth = 800;
  gApp.screenHeight = 600;
  gColourDepth = c.colourDepth;
  gWindowed = c.windowLetter ? c.windowed : preferWindow;
  if (!OpenGameWindow()) return 1;

  const bool pacing = gWatch.pacing;
  gWatch = WatchState{};
  gWatch.pacing = pacing;
  resync = true;
  lookedUs = 0;
  platform::StartScriptedInput();
  ScriptHost host;
  host.afterFrame = AfterFrame;
  host.drawsEveryFrame = true;
  ScriptRules rules;
  rules.filesAllowed = false;
  const size_t slash = path.find_last_of('/');
  std::istringstream script(text);
  std::ostream nowhere(nullptr);  // the script's own show lines are not the watcher's to print
  std::ostringstream err;
  const int status =
      RunScript(script, nowhere, err, slash == std::string::npos ? "." : path.substr(0, slash), rules, host);
  if (status == 0) {
    char line[256];
    FormatGameLine(line, sizeof line);
    std::printf("%s\n", line);
    std::fflush(stdout);
    if (!gWatch.ended && gWatch.pacing) HoldLastPicture();
  } else {
    std::fputs(err.str().c_str(), stderr);
  }
  Mute(false);
  platform::DestroyMainWindow();  // its Destroy shuts the display; the settings are held
  HoldSettings(false);
  return status;
}
