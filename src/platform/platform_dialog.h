// Modal dialogs of the platform's own kind: the game describes a dialog as a
// template of controls laid out in dialog units, and the platform runs it
// until the dialog's own command handler ends it. No game frame runs while a
// dialog is open; the dialog's commands are the only way back into the game.
//
// The key and click rules below are the platform's default dialog handling,
// shared by every implementation so that the tests see what the game does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace platform {

enum class DialogControlKind : uint8_t {
  PushButton,
  DefaultPushButton,  // Enter presses it while no other push button has the focus
  TextBox,            // multi-line, read-only, bordered, with a vertical scroll bar
  GroupBox,           // a frame with its text as caption
  CentredText,        // one static line, centred in its rectangle
};

// Identifiers every dialog understands.
inline constexpr int32_t kDialogOk = 1;
inline constexpr int32_t kDialogCancel = 2;   // also Esc and the caption's close box
inline constexpr int32_t kDialogStatic = -1;  // controls that send no command

struct DialogControl {
  int32_t id;
  DialogControlKind kind;
  int32_t x, y, width, height;  // dialog units, inside the client area
  const char* text;             // zero-terminated; lines of a text box end in "\r\n"
  bool enabled;
};

struct Dialog;
using DialogHandler = void (*)(Dialog& dialog, int32_t id);
using DialogOpenHandler = void (*)(Dialog& dialog);

struct Dialog {
  const char* caption;
  int32_t width, height;  // dialog units: the client area, without frame and caption bar
  DialogControl* controls;
  int32_t controlCount;
  DialogOpenHandler onOpen;  // once, before the dialog is first shown
  DialogHandler onCommand;   // a button, Enter, Esc or the close box
  Dialog* owner;             // the dialog this one stands over, or nullptr for the main window
  const Surface* screen;     // what the main window showed last, drawn under the dialogs
  int32_t focusId;           // the control with the keyboard focus, or kDialogStatic
  bool ended;                // set by EndDialog; the platform closes the dialog then
};

// Runs the dialog modally and returns once its handler has called EndDialog.
// A dialog with an owner is drawn over it, and the owner takes no input until
// this one is closed.
void RunDialog(Dialog& dialog);

// --- what a dialog's handler uses on its own controls ----------------------

inline DialogControl* FindDialogControl(Dialog& d, int32_t id) {
  for (int32_t i = 0; i < d.controlCount; ++i)
    if (d.controls[i].id == id) return &d.controls[i];
  return nullptr;
}
inline const DialogControl* FindDialogControl(const Dialog& d, int32_t id) {
  return FindDialogControl(const_cast<Dialog&>(d), id);
}

inline void EnableDialogControl(Dialog& d, int32_t id, bool enabled) {
  if (DialogControl* c = FindDialogControl(d, id)) c->enabled = enabled;
}

inline void SetDialogControlText(Dialog& d, int32_t id, const char* text) {
  if (DialogControl* c = FindDialogControl(d, id)) c->text = text;
}

inline bool IsFocusable(const DialogControl& c) {
  return c.enabled && c.id != kDialogStatic &&
         (c.kind == DialogControlKind::PushButton || c.kind == DialogControlKind::DefaultPushButton ||
          c.kind == DialogControlKind::TextBox);
}

inline bool IsPushButton(const DialogControl& c) {
  return c.kind == DialogControlKind::PushButton || c.kind == DialogControlKind::DefaultPushButton;
}

inline void SetDialogFocus(Dialog& d, int32_t id) {
  const DialogControl* c = FindDialogControl(d, id);
  if (c && IsFocusable(*c)) d.focusId = id;
}

inline void EndDialog(Dialog& d) { d.ended = true; }

// A fresh dialog from its template: the controls copied into `room`, so that
// the template stays as it is for the next time; no handlers, no owner.
template <size_t N>
inline Dialog MakeDialog(const char* caption, int32_t width, int32_t height, const DialogControl (&controls)[N],
                         DialogControl (&room)[N]) {
  for (size_t i = 0; i < N; ++i) room[i] = controls[i];
  Dialog d{};
  d.caption = caption;
  d.width = width;
  d.height = height;
  d.controls = room;
  d.controlCount = static_cast<int32_t>(N);
  d.focusId = kDialogStatic;
  return d;
}

// --- the platform's default handling ---------------------------------------

inline void SendDialogCommand(Dialog& d, int32_t id) {
  if (d.onCommand) d.onCommand(d, id);
}

// Before the dialog is first shown: the focus on the first control that takes
// it, then the handler's own opening (which may move it).
inline void OpenDialog(Dialog& d) {
  d.ended = false;
  d.focusId = kDialogStatic;
  for (int32_t i = 0; i < d.controlCount; ++i)
    if (IsFocusable(d.controls[i])) {
      d.focusId = d.controls[i].id;
      break;
    }
  if (d.onOpen) d.onOpen(d);
}

// A disabled control takes no clicks. A push button takes the focus when it
// is pressed and sends its command when it is let go; a text box only takes
// the focus.
inline void DialogMouseDown(Dialog& d, int32_t id) {
  const DialogControl* c = FindDialogControl(d, id);
  if (c && IsFocusable(*c)) d.focusId = id;
}
inline void DialogMouseUp(Dialog& d, int32_t id) {
  const DialogControl* c = FindDialogControl(d, id);
  if (c && c->enabled && IsPushButton(*c)) SendDialogCommand(d, id);
}

enum class DialogKey : uint8_t { Escape, Enter, Space, Tab, ShiftTab };

// The push button that Enter presses now: the focused one, else the default
// push button, else OK.
inline int32_t DialogEnterTarget(const Dialog& d) {
  const DialogControl* focused = FindDialogControl(d, d.focusId);
  if (focused && focused->enabled && IsPushButton(*focused)) return focused->id;
  for (int32_t i = 0; i < d.controlCount; ++i)
    if (d.controls[i].kind == DialogControlKind::DefaultPushButton) return d.controls[i].id;
  return kDialogOk;
}

inline void DialogKeyDown(Dialog& d, DialogKey key) {
  switch (key) {
    case DialogKey::Escape: SendDialogCommand(d, kDialogCancel); break;
    case DialogKey::Enter: {
      const int32_t id = DialogEnterTarget(d);
      const DialogControl* c = FindDialogControl(d, id);
      if (!c || c->enabled) SendDialogCommand(d, id);  // a disabled default button swallows Enter
      break;
    }
    case DialogKey::Space: {
      const DialogControl* c = FindDialogControl(d, d.focusId);
      if (c && c->enabled && IsPushButton(*c)) SendDialogCommand(d, c->id);
      break;
    }
    case DialogKey::Tab:
    case DialogKey::ShiftTab: {
      // Round the controls that take the focus, in template order.
      const int32_t n = d.controlCount;
      int32_t at = -1;
      for (int32_t i = 0; i < n; ++i)
        if (d.controls[i].id == d.focusId) at = i;
      const int32_t step = key == DialogKey::Tab ? 1 : n - 1;
      for (int32_t k = 1; k <= n; ++k) {
        const int32_t i = ((at < 0 ? (key == DialogKey::Tab ? -1 : 0) : at) + step * k) % n;
        if (IsFocusable(d.controls[i])) {
          d.focusId = d.controls[i].id;
          break;
        }
      }
      break;
    }
  }
}

// The caption's close box, and the system's close key for a dialog.
inline void DialogCloseBox(Dialog& d) { SendDialogCommand(d, kDialogCancel); }

// --- geometry ---------------------------------------------------------------

// Dialog units of the classic 8-point dialog font, in pixels at 96 dots per
// inch: four units to an average character of 6 pixels across, eight to a
// line of 13 pixels.
inline constexpr int32_t kDialogBaseX = 6;
inline constexpr int32_t kDialogBaseY = 13;
inline int32_t DialogUnitsToPixelsX(int32_t units) { return (units * kDialogBaseX * 2 + 4) / 8; }
inline int32_t DialogUnitsToPixelsY(int32_t units) { return (units * kDialogBaseY * 2 + 8) / 16; }

}  // namespace platform
