// What the program tells an X window manager about its windows beyond what SDL does,
// written before a window is first mapped, so it is managed so from the start. Every call
// here is Xlib's, on SDL's own connection.
#pragma once

#include "platform/drivers/sdl_display/X11Connection.h"

#include <vector>

// A modal dialog over an owner: typed a dialog in the modal state, left off the taskbar
// (its owner has the entry), and framed as a fixed-size dialog: moved and closed, never
// minimised, maximised or resized. A minimised modal dialog would leave its disabled
// owner on screen with no way back to the dialog.
void SetModalDialogHints(const X11_WINDOW& modal);

// Where a new window goes is the window manager's to choose: SDL marks every window's
// position as the user's own choice, which makes window managers put two keypads exactly
// on top of each other. The position stays as a place for a screen with no window manager.
void LeavePlacementToWindowManager(const X11_WINDOW& window);

// Every window of the program's belongs to one class, that of its desktop entry
// (StartupWMClass there), so the desktop shows the help viewer's window as the keypad's
// program; its instance stays the program's own name.
void SetWindowClass(const X11_WINDOW& window);

// The window's icons at every size the desktop may want, in _NET_WM_ICON's layout
// (ProgramIcon.h), in place of the one size SDL gives it.
void SetWindowIcons(const X11_WINDOW& window, const std::vector<unsigned long>& icons);
