// Where the terminal's cursor stands after a screen is drawn: on the control a person
// is working with, so a screen reader or a braille display that follows the cursor
// follows the keypad.
//
// That is the caption of the focused control (its first character, where the control's
// cells show it), or, while the person types into the dialog, the cell after the end
// of its text line (a keypad's display, where the typed keys show).
#pragma once

#include "platform/drivers/terminal/CellGrid.h"
#include "platform/drivers/terminal/ScreenComposer.h"
#include "platform/window/Window.h"

#include <optional>

// The cell on screen for the dialog hTop placed at place; nothing when it has no
// control to stand on.
std::optional<CELL_POINT> FocusCursor(const CCellGrid& screen, const SURFACE_PLACE& place, HWND hTop,
                                      bool bTyping);
