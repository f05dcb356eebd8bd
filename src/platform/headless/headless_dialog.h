// Dialogs on the headless platform: a test scripts what the user does (press
// a button, Esc, Enter, Tab, the close box) and looks at each dialog while it
// waits for the next step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/platform_dialog.h"

namespace headless {

enum class DialogInput : uint8_t { Press, Escape, Enter, Space, Tab, ShiftTab, CloseBox };

struct DialogStep {
  DialogInput input;
  int32_t id;  // the control pressed (Press only): a click on it and the release
};

// No steps, no watcher, nothing counted.
void ResetDialogs();

// Appends steps for the dialogs to come. Each time a dialog waits for input
// it takes the next one; a dialog that waits when none is left is answered
// with OK, as a user who closes it at once would, and closed by force if
// even that leaves it open (see ForcedDialogCloses).
void QueueDialogSteps(std::initializer_list<DialogStep> steps);
size_t PendingDialogSteps();

// Called each time a dialog waits, before it takes its step. `depth` is 1 for
// a dialog over the main window, 2 for one over that dialog, and so on.
using DialogWatcher = void (*)(const platform::Dialog& top, int32_t depth);
void WatchDialogs(DialogWatcher watcher);

int32_t DialogsOpened();  // since ResetDialogs
int32_t OpenDialogDepth();
int32_t ForcedDialogCloses();

}  // namespace headless
