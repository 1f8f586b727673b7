// A dialog's push buttons reached by their captions, the way a mnemonic reaches a
// button: a character names the enabled, visible push button whose whole caption it is,
// letters of either case alike. So a keypad needs no shortcut of its own per key: typing
// "5" or pasting "5" presses the button captioned "5".
#pragma once

#include "platform/base/Types.h"

// The push button of dialog hDlg captioned ch, the first in template order, or nullptr.
HWND ButtonByCaption(HWND hDlg, char16_t ch);

// Whether any push button of dialog hDlg is captioned by one character.
bool HasCharacterButtons(HWND hDlg);
