// Dialog windows made from a template, and the command-bar strip added to one.
//
// Dialog units come from the template's font: a horizontal unit is a quarter of its
// average character width, a vertical unit an eighth of its height (the driver's
// measures), rounded to the nearest pixel.
#pragma once

#include "platform/window/DialogTemplate.h"
#include "platform/window/Window.h"

// Creates the dialog window (not shown) and its controls in template order, each bound to
// no object. nullptr if a control's class is not one we have.
HWND CreateDialogWindow(const DIALOG_TEMPLATE& dialog);

// Adds a command bar, bound to no object, at the top of hDlg: the window grows by the
// bar's height and every other control moves down by it.
HWND AddCommandBar(HWND hDlg);
