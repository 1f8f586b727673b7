// The window services by handle: thin calls into the window system, each of which fails
// without effect for a null or stale handle.
#include "platform/window/Window.h"

#include "platform/base/Clock.h"
#include "platform/window/WindowPainter.h"
#include "platform/window/WindowSystem.h"

// Looks at direct children only; if several share an identifier, the first created is returned.
HWND GetDlgItem(HWND hDlg, int nID) { return GetWindowSystem().ChildByID(hDlg, nID); }

BOOL SetWindowText(HWND hWnd, LPCTSTR lpszString) {
    CWindowSystem& windows = GetWindowSystem();
    if (!windows.Find(hWnd)) return FALSE;
    // A null string sets empty text; building a view from a null pointer directly would be
    // undefined.
    windows.SetText(hWnd, lpszString ? std::u16string_view(lpszString) : std::u16string_view());
    return TRUE;
}

// TRUE means the handle is live, not that anything was drawn: a hidden or already valid window
// also gives it.
BOOL UpdateWindow(HWND hWnd) { return CWindowPainter::Update(hWnd) ? TRUE : FALSE; }

BOOL InvalidateRect(HWND hWnd, const RECT* pRect, BOOL) {
    CWindowSystem& windows = GetWindowSystem();
    if (!windows.Find(hWnd)) return FALSE;
    // The rectangle counts only for a top-level window; a control is marked invalid as a whole.
    windows.Invalidate(hWnd, pRect);
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    return GetWindowSystem().Send(hWnd, nMessage, wParam, lParam);
}

BOOL PostMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    CWindowSystem& windows = GetWindowSystem();
    // Checked here because Post queues without looking the handle up.
    if (!windows.Find(hWnd)) return FALSE;
    windows.Post(hWnd, nMessage, wParam, lParam);
    return TRUE;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    CWindowSystem& windows = GetWindowSystem();
    // Set does not check the window. A timer on a destroyed one would stay in the list, as its
    // KillAll has already run.
    if (!windows.Find(hWnd)) return 0;
    return windows.Timers().Set(hWnd, nIDEvent, nElapse, lpfnTimer, GetClock().NowMs());
}

BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent) { return GetWindowSystem().Timers().Kill(hWnd, nIDEvent); }

BOOL IsWindow(HWND hWnd) { return GetWindowSystem().Find(hWnd) ? TRUE : FALSE; }
