// The help page in a window of its own, made on the platform's window system: drawn by
// the same display driver and painter as the keypad, in the keypad's face, so it looks
// like the program.
#pragma once

#include "help/HelpPage.h"
#include "platform/base/Types.h"

// The window, not yet shown, about eighty characters of the page's body text wide and
// thirty lines high, or as much of that as the screen's work area holds, captioned with
// the page's title; the page is laid out in it, and again whenever the person resizes it.
HWND CreateHelpWindow(HELP_PAGE page);

// Where another viewer's help window is up: brings it to the front, and true.
bool BringHelpWindowForward();

// Shows hWnd and handles its messages until the person closes it. False, and the window
// destroyed, when the display cannot show it.
bool RunHelpWindow(HWND hWnd);
