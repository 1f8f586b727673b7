// The dialog window class: its surface, and its keyboard (DialogKeyboard.h).
#pragma once

#include "platform/window/Control.h"
#include "platform/window/DialogKeyboard.h"

class CDialogControl : public CControl {
public:
    void Paint(CPainter& painter, const WINDOW_RECORD& window) override;
    LRESULT WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) override;
};
