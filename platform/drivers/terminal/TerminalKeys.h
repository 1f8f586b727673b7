// What a key from the terminal means to the window system.
//
// The keys that act as they are (Tab, Shift+Tab, Space, Enter, Escape, F1, Backspace,
// Delete, Insert with Shift or Ctrl) become key events by their virtual code; a control
// character is its letter with Ctrl held, as the terminal sends Ctrl+R, so the dialogs'
// shortcuts work; any other character is typed text, which presses the button it
// captions. A terminal sends Ctrl+I as Tab and Ctrl+Shift+R as Ctrl+R: those are Tab and
// Ctrl+R here. Ctrl+C stays the terminal's interrupt, which ends the program.
#pragma once

#include "platform/drivers/terminal/TerminalSession.h"
#include "platform/window/DisplayDriver.h"

#include <optional>

// The event for key, for the surface to be filled in; nothing for a key no dialog uses.
std::optional<INPUT_EVENT> MeaningOf(const TERMINAL_KEY& key);
