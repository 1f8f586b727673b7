// A tool tip: one line of text in a small framed box that lies above the dialog's
// controls. The command bar shows and hides it; the pointer passes through it. The same
// box carries a dialog's short notes (a paste that was refused), which take themselves
// down after a while.
#pragma once

#include "platform/window/Control.h"

#include <string_view>

class CToolTipControl : public CControl {
public:
    void Paint(CPainter& painter, const WINDOW_RECORD& window) override;
    LRESULT WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) override;

    // The tip of top-level window hTop, made on first use; nullptr for no such window.
    static HWND TipOf(HWND hTop);
    // Shows hTip with text, its top-left corner near (x, y) and kept inside the dialog.
    static void Show(HWND hTip, std::u16string_view text, int x, int y);
    // The same, taken down again after nShowMs unless shown or hidden meanwhile.
    static void ShowFor(HWND hTip, std::u16string_view text, int x, int y, UINT nShowMs);
    static void Hide(HWND hTip);
};
