/*
 * Shows the modal About box from a constant template of controls. OpenAbout rebuilds the one
 * static dialog on each call and runs it; AboutCommand ends it when OK is pressed. Since the
 * dialog and its controls are shared statics, only one About box can be open at a time.
 */
#include "ui/about_dialog.h"

#include <iterator>

#include "sound/sound_bank.h"

namespace {

using platform::DialogControl;
using platform::DialogControlKind;
using platform::kDialogStatic;

constexpr DialogControl kAboutTemplate[] = {
    {kDialogStatic, DialogControlKind::GroupBox, 8, 3, 148, 88, "Gravelorn " GRAVELORN_VERSION, true},
    {kDialogStatic, DialogControlKind::CentredText, 16, 17, 131, 8, "\xC2\xA9 2026 The Gravelorn developers", true},
    {kDialogStatic, DialogControlKind::CentredText, 42, 32, 80, 8, "gravelorn@example.org", true},
    {kDialogStatic, DialogControlKind::CentredText, 15, 42, 134, 8, "https://gravelorn.example.org/", true},
    {kDialogStatic, DialogControlKind::CentredText, 16, 53, 133, 8, "https://gravelorn.example.org/download/", true},
    {kDialogStatic, DialogControlKind::CentredText, 13, 64, 137, 8, "https://gravelorn.example.org/source/", true},
    {kAboutOk, DialogControlKind::PushButton, 28, 97, 108, 13, "OK", true},
};
DialogControl gAboutControls[std::size(kAboutTemplate)];
platform::Dialog gAbout;

// Only OK does anything: Esc and the close box leave the dialog open.
void AboutCommand(platform::Dialog& dialog, int32_t id) {
  if (id != kAboutOk) return;
  PlaySoundEvent(SoundMenuClick, 0, 0);
  platform::EndDialog(dialog);
}

}  // namespace

void OpenAbout(platform::Dialog* owner) {
  gAbout = platform::MakeDialog("About", 164, 117, kAboutTemplate, gAboutControls);
  // MakeDialog's result replaces the whole structure, so the handler, owner and screen are set
  // after it and before RunDialog.
  gAbout.onCommand = AboutCommand;
  gAbout.owner = owner;
  // Without an owner there is no screen to take over, and the field stays null.
  gAbout.screen = owner ? owner->screen : nullptr;
  platform::RunDialog(gAbout);
}
