// Headless dialogs: the same default handling as the real ones, driven by a
// queue of steps instead of a person.
#include "platform/headless/headless_dialog.h"

#include <vector>

namespace {
std::vector<headless::DialogStep> gSteps;
// Index of the next step to play. Played steps stay in gSteps until ResetDialogs, so with five
// queued and two played, three are pending.
size_t gNextStep = 0;
headless::DialogWatcher gWatcher = nullptr;
int32_t gOpened = 0;
int32_t gDepth = 0;
int32_t gForced = 0;

void Apply(platform::Dialog& d, const headless::DialogStep& step) {
  using headless::DialogInput;
  using platform::DialogKey;
  switch (step.input) {
    case DialogInput::Press:
      platform::DialogMouseDown(d, step.id);
      platform::DialogMouseUp(d, step.id);
      break;
    case DialogInput::Escape: platform::DialogKeyDown(d, DialogKey::Escape); break;
    case DialogInput::Enter: platform::DialogKeyDown(d, DialogKey::Enter); break;
    case DialogInput::Space: platform::DialogKeyDown(d, DialogKey::Space); break;
    case DialogInput::Tab: platform::DialogKeyDown(d, DialogKey::Tab); break;
    case DialogInput::ShiftTab: platform::DialogKeyDown(d, DialogKey::ShiftTab); break;
    case DialogInput::CloseBox: platform::DialogCloseBox(d); break;
  }
}
}  // namespace

namespace headless {

// Call this with no dialog open: RunDialog lowers gDepth when it returns, which would take it from
// 0 to -1.
void ResetDialogs() {
  gSteps.clear();
  gNextStep = 0;
  gWatcher = nullptr;
  gOpened = 0;
  gDepth = 0;
  gForced = 0;
}

void QueueDialogSteps(std::initializer_list<DialogStep> steps) { gSteps.insert(gSteps.end(), steps); }
size_t PendingDialogSteps() { return gSteps.size() - gNextStep; }
void WatchDialogs(DialogWatcher watcher) { gWatcher = watcher; }
int32_t DialogsOpened() { return gOpened; }
int32_t OpenDialogDepth() { return gDepth; }
int32_t ForcedDialogCloses() { return gForced; }

}  // namespace headless

namespace platform {

// Returns only once the dialog has ended. Each round shows it to the watcher, then plays one step;
// steps left over go to the next dialog.
void RunDialog(Dialog& d) {
  gOpened += 1;
  gDepth += 1;
  OpenDialog(d);
  while (!d.ended) {
    if (gWatcher) gWatcher(d, gDepth);
    if (gNextStep < gSteps.size()) {
      // The index moves on before the step is applied, so a dialog opened by this step continues
      // with the following one.
      Apply(d, gSteps[gNextStep++]);
      continue;
    }
    // With no steps left the dialog gets OK, as a default answer.
    SendDialogCommand(d, kDialogOk);
    if (!d.ended) {
      // A dialog that does not end on OK is ended here and counted, or the loop would never
      // finish.
      d.ended = true;
      gForced += 1;
    }
  }
  gDepth -= 1;
}

}  // namespace platform
