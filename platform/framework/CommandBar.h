// The dialog's command bar: a strip of image buttons across the top of the window,
// loaded from a toolbar resource and its bitmap. A tap on a button sends the dialog
// WM_COMMAND with the button's identifier and BN_CLICKED; a pointer resting on a button
// shows its tool tip. TB_SETTOOLTIPS (count, array of text pointers) gives the tips; the
// texts stay the caller's and must outlive the bar.
#pragma once

#include "platform/framework/Wnd.h"
#include "platform/window/CommandBarControl.h"

#include <span>

class CCommandBar : public CWnd {
public:
    // Loads toolbar resource nIDResource (type RT_TOOLBAR) and the bitmap of the same
    // number: one button per non-separator item, in order. FALSE if either is missing.
    BOOL LoadToolBar(UINT nIDResource);
    // The words each button's picture stands for, by command, where a display shows
    // words rather than pictures (a terminal). The table must outlive the bar.
    void SetLabels(std::span<const COMMAND_LABEL> labels);
};
