// The push button: pressed in while the pointer that pressed it is held over it, a
// dotted focus mark when it has the focus. A press and release inside it sends its
// parent WM_COMMAND with its identifier and BN_CLICKED. BM_CLICK (a key that presses it)
// sends the same at once and shows the button pressed in for KEY_PRESS_SHOW_MS, so a
// person sees which key the keyboard pressed.
#pragma once

#include "platform/window/Control.h"

class CButtonControl : public CControl {
public:
    static constexpr UINT KEY_PRESS_SHOW_MS = 100;

    void Paint(CPainter& painter, const WINDOW_RECORD& window) override;
    LRESULT WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    void OnButtonDown(HWND hWnd);
    void OnMouseMove(HWND hWnd, LPARAM lParam);
    void OnButtonUp(HWND hWnd, LPARAM lParam);
    void OnKeyPress(HWND hWnd);
    void OnKeyRelease(HWND hWnd);
    void SetPressed(HWND hWnd, bool bPressed);
    static bool IsInside(HWND hWnd, LPARAM lParam);
    static void Click(HWND hWnd);

    bool m_bPressed{false};
};
