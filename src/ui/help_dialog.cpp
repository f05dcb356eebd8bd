#include "ui/help_dialog.h"

#include <cstddef>
#include <iterator>

#include "gfx/display.h"
#include "sound/sound_bank.h"
#include "ui/about_dialog.h"

namespace {

using platform::DialogControl;
using platform::DialogControlKind;

constexpr DialogControl kHelpTemplate[] = {
    {kHelpDescriptionButton, DialogControlKind::PushButton, 7, 4, 42, 14, "Description", true},
    {kHelpControlButton, DialogControlKind::PushButton, 53, 4, 42, 14, "Control", true},
    {kHelpSupportButton, DialogControlKind::PushButton, 149, 4, 41, 14, "Support", true},
    {kHelpOtherButton, DialogControlKind::PushButton, 194, 4, 42, 14, "Other", true},
    {kHelpPageText, DialogControlKind::TextBox, 7, 21, 230, 153, "", true},
    {kHelpOk, DialogControlKind::DefaultPushButton, 7, 178, 50, 14, "OK", true},
    {kHelpAbout, DialogControlKind::PushButton, 187, 178, 50, 14, "About", true},
};

struct PageInfo {
  int32_t button;
  const char* resource;
  int32_t focus;  // where the keyboard focus goes when the page is shown
};
constexpr PageInfo kPages[] = {
    {kHelpDescriptionButton, "HELP_DESCRIPTION", kHelpPageText},
    {kHelpControlButton, "HELP_CONTROL", kHelpSupportButton},
    {kHelpSupportButton, "HELP_SUPPORT", kHelpOtherButton},
    {kHelpOtherButton, "HELP_OTHER", kHelpPageText},
};

DialogControl gHelpControls[std::size(kHelpTemplate)];
platform::Dialog gHelp;

// Room for the longest page with its CR LF line ends; a longer one is cut.
constexpr size_t kPageTextSize = 4096;
char gPageText[kPageTextSize];

const PageInfo& Info(HelpPage page) { return kPages[static_cast<int32_t>(page)]; }

// The resource holds plain lines; the box wants CR LF between them and none
// after the last. Lines that already end in CR LF are taken as they are.
void LoadPage(HelpPage page, char* out) {
  size_t n = 0;
  platform::Bytes bytes;
  if (platform::FindResource("TEXT", Info(page).resource, &bytes) && bytes.data) {
    size_t size = bytes.size;
    if (size > 0 && bytes.data[size - 1] == '\n') size -= 1;
    if (size > 0 && bytes.data[size - 1] == '\r') size -= 1;
    for (size_t i = 0; i < size; ++i) {
      const uint8_t c = bytes.data[i];
      if (c == '\r' && i + 1 < size && bytes.data[i + 1] == '\n') continue;  // the LF below writes both
      if (c == '\n') {
        if (n + 2 >= kPageTextSize) break;
        out[n++] = '\r';
        out[n++] = '\n';
      } else {
        if (n + 1 >= kPageTextSize) break;
        out[n++] = static_cast<char>(c);
      }
    }
  }
  out[n] = '\0';
}

void HelpOpened(platform::Dialog&) { ShowHelpPage(HelpPage::Description); }

void HelpCommand(platform::Dialog& dialog, int32_t id) {
  for (int32_t p = 0; p < 4; ++p)
    if (id == kPages[p].button) {
      // The platform lets no disabled button through, so this is never the page shown now.
      ShowHelpPage(static_cast<HelpPage>(p));
      return;
    }
  switch (id) {
    case kHelpAbout:
      PlaySoundEvent(SoundDialogButton, 0, 0);
      OpenAbout(&dialog);  // Help stays open under it
      break;
    case kHelpOk:
      PlaySoundEvent(SoundDialogButton, 0, 0);
      platform::EndDialog(dialog);
      break;
    default: break;  // answered, and nothing more
  }
}

}  // namespace

void ShowHelpPage(HelpPage page) {
  PlaySoundEvent(SoundHelpPage, 0, 0);
  platform::Dialog& d = gHelp;
  for (const PageInfo& p : kPages) platform::EnableDialogControl(d, p.button, true);
  const PageInfo& shown = Info(page);
  platform::EnableDialogControl(d, shown.button, false);
  platform::SetDialogFocus(d, shown.focus);
  LoadPage(page, gPageText);
  platform::SetDialogControlText(d, kHelpPageText, gPageText);
}

void OpenHelp() {
  ShowDesktopSurface();
  gHelp = platform::MakeDialog("HELP", 244, 196, kHelpTemplate, gHelpControls);
  gHelp.onOpen = HelpOpened;
  gHelp.onCommand = HelpCommand;
  gHelp.screen = gDisplay.frontPage;  // what the screen showed last
  platform::RunDialog(gHelp);
}
