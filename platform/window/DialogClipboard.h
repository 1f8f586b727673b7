// Copy and paste in a dialog.
//
// Paste presses, in order, the buttons that the clipboard's characters name by their
// captions, skipping the separators people write in numbers: white space, "-" and its
// typographic dashes, ".", "(", ")" and "/". So "555-0100" and "(030) 123 45 67" dial
// on a keypad. A paste happens whole or not at all: a character that names no button,
// more than MAX_PASTE_KEYS keys or more than MAX_PASTE_CHARS characters press nothing,
// and the dialog's tool tip says why for NOTE_SHOW_MS, under the dialog's text line.
// Only that many characters of the clipboard are ever read, however large it is. In a
// dialog with no button captioned by one character a paste does nothing.
//
// Copy puts the text of the dialog's text line on the clipboard: its first static text
// control (a keypad's display). An empty text line copies nothing. As on X11, a press of
// the middle button on the text line pastes the primary selection the same way.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>

constexpr std::size_t MAX_PASTE_KEYS = 256;
constexpr std::size_t MAX_PASTE_CHARS = 4 * MAX_PASTE_KEYS;
constexpr UINT NOTE_SHOW_MS = 4000;

void PasteCaptions(HWND hDlg);
// hControl was pressed with the middle button.
void OnMiddleClick(HWND hControl);
void CopyTextLine(HWND hDlg);
