// The dialog window class: its surface and the keyboard of a dialog. Tab and Shift+Tab
// move the focus through the WS_TABSTOP controls in template order, Space and Enter
// click the focused button, Escape cancels (WM_COMMAND IDCANCEL) and F1 asks for help
// (WM_HELP with a HELPINFO naming the focused control).
#pragma once

#include "platform/window/Control.h"

class CDialogControl : public CControl {
public:
    void Paint(CPainter& painter, const WINDOW_RECORD& window) override;
    LRESULT WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    static void OnKeyDown(HWND hWnd, UINT nVirtKey, bool bShift);
    static void MoveFocus(HWND hWnd, bool bBackward);
    static void SendHelp(HWND hWnd);
};

// The first control that Tab reaches, or nullptr.
HWND FirstTabStop(HWND hDlg);
