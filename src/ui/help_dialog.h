// The help dialog: four pages of text behind a row of page buttons, OK to
// close it and About for the game's credits.
#pragma once

#include <cstdint>

#include "platform/platform_dialog.h"

enum class HelpPage : int32_t { Description, Control, Support, Other };

// Control identifiers of the help dialog.
inline constexpr int32_t kHelpDescriptionButton = 1053;
inline constexpr int32_t kHelpControlButton = 1054;
inline constexpr int32_t kHelpSupportButton = 1056;
inline constexpr int32_t kHelpOtherButton = 1057;
inline constexpr int32_t kHelpPageText = 1044;
inline constexpr int32_t kHelpOk = platform::kDialogOk;
inline constexpr int32_t kHelpAbout = platform::kDialogCancel;  // so Esc and the close box open About too

// Shows the help dialog over the menu and returns once OK has closed it.
void OpenHelp();
// Fills the text box with one page, from the page's "TEXT" resource with its
// lines joined by CR LF; the page buttons and the focus follow.
void ShowHelpPage(HelpPage page);
