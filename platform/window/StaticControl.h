// Static text and icons. SS_LEFTNOWORDWRAP: one line flush left, cut at the right edge;
// SS_CENTER: centred lines, each carriage return starting one; SS_ICON: the icon group
// the template names, in the image that fits the control. WS_BORDER frames it, on a
// text field's white.
#pragma once

#include "platform/window/Control.h"

class CStaticControl : public CControl {
public:
    void Paint(CPainter& painter, const WINDOW_RECORD& window) override;
    // A middle-button press pastes the primary selection into a dialog's text line.
    LRESULT WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    static void PaintIcon(CPainter& painter, const WINDOW_RECORD& window);
};
