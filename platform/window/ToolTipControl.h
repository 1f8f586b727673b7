// A tool tip: one line of text in a small framed box that lies above the dialog's
// controls. The command bar shows and hides it; the pointer passes through it.
#pragma once

#include "platform/window/Control.h"

#include <string_view>

class CToolTipControl : public CControl {
public:
    void Paint(CPainter& painter, const WINDOW_RECORD& window) override;

    // Shows hTip with text, its top-left corner near (x, y) and kept inside the dialog.
    static void Show(HWND hTip, std::u16string_view text, int x, int y);
    static void Hide(HWND hTip);
};
