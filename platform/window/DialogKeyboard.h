// The keyboard of a dialog, taken in the order the platform's dialog manager takes it.
//
// A key goes first to the dialog's shortcuts (Shortcuts.h), which send the command of the
// key as the command bar's button for it would. Then to the keys every
// dialog knows:
//
//     Tab, Shift+Tab            the focus to the next or the previous tab stop
//     Space, Enter              click the focused button
//     Escape                    cancel (WM_COMMAND IDCANCEL)
//     F1                        help (WM_HELP with a HELPINFO naming the focused control)
//     Ctrl+C, Ctrl+Insert       copy the dialog's text line
//     Ctrl+V, Shift+Insert      paste, pressing the buttons by their captions
//
// A typed character (WM_CHAR) presses the button whose caption it is (CaptionMatch.h).
#pragma once

#include "platform/base/Types.h"

#include <span>

void OnDialogKeyDown(HWND hDlg, UINT nVirtKey, LPARAM lKeyData);
void OnDialogChar(HWND hDlg, char16_t ch);
// Whether the key, with the modifiers held (FSHIFT, FCONTROL, FALT), cancels dialog hDlg:
// a shortcut of its own for IDCANCEL, or Escape.
bool IsCancelKey(HWND hDlg, UINT nVirtKey, BYTE fModifiers);

// The first control that Tab reaches, or nullptr.
HWND FirstTabStop(HWND hDlg);
