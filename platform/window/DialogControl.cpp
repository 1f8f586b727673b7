/*
 * Paints a dialog's plain background and hands its key messages to the dialog keyboard functions.
 */
#include "platform/window/DialogControl.h"

#include "platform/window/WindowSystem.h"

void CDialogControl::Paint(CPainter& painter, const WINDOW_RECORD& window) {
    // The fill starts at 0,0 because painting uses the window's own coordinates.
    painter.Fill(RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top},
                 Colors::Dialog);
}

LRESULT CDialogControl::WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    if (nMessage == WM_KEYDOWN) OnDialogKeyDown(hWnd, static_cast<UINT>(wParam), lParam);
    if (nMessage == WM_CHAR) OnDialogChar(hWnd, static_cast<char16_t>(wParam));
    return 0;
}
