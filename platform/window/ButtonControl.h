// The push button: pressed in while the pointer that pressed it is held over it, a
// dotted focus mark when it has the focus. A press and release inside it (or BM_CLICK)
// sends its parent WM_COMMAND with its identifier and BN_CLICKED.
#pragma once

#include "platform/window/Control.h"

class CButtonControl : public CControl {
public:
    void Paint(CPainter& painter, const WINDOW_RECORD& window) override;
    LRESULT WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    void OnButtonDown(HWND hWnd);
    void OnMouseMove(HWND hWnd, LPARAM lParam);
    void OnButtonUp(HWND hWnd, LPARAM lParam);
    void SetPressed(HWND hWnd, bool bPressed);
    static bool IsInside(HWND hWnd, LPARAM lParam);
    static void Click(HWND hWnd);

    bool m_bPressed{false};
};
