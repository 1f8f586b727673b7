#include "platform/window/DialogControl.h"

#include "platform/window/ControlMessages.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

namespace {

bool IsTabStop(const WINDOW_RECORD& control) {
    return (control.dwStyle & WS_TABSTOP) && control.IsVisible() && control.IsEnabled();
}

std::vector<HWND> TabStops(HWND hDlg) {
    CWindowSystem& windows = GetWindowSystem();
    std::vector<HWND> stops;
    if (const WINDOW_RECORD* pDlg = windows.Find(hDlg))
        for (HWND hChild : pDlg->children)
            if (IsTabStop(*windows.Find(hChild))) stops.push_back(hChild);
    return stops;
}

} // namespace

HWND FirstTabStop(HWND hDlg) {
    const std::vector<HWND> stops = TabStops(hDlg);
    return stops.empty() ? nullptr : stops.front();
}

void CDialogControl::Paint(CPainter& painter, const WINDOW_RECORD& window) {
    painter.Fill(RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top},
                 Colors::Dialog);
}

LRESULT CDialogControl::WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    if (nMessage == WM_KEYDOWN) OnKeyDown(hWnd, static_cast<UINT>(wParam), (lParam & KEYDATA_SHIFT) != 0);
    return 0;
}

void CDialogControl::OnKeyDown(HWND hWnd, UINT nVirtKey, bool bShift) {
    CWindowSystem& windows = GetWindowSystem();
    switch (nVirtKey) {
    case VK_TAB:
        MoveFocus(hWnd, bShift);
        return;
    case VK_SPACE:
    case VK_RETURN: {
        const WINDOW_RECORD* pFocus = windows.Find(windows.GetFocus(hWnd));
        if (pFocus && pFocus->windowClass == WINDOW_CLASS::Button) windows.Send(pFocus->hWnd, BM_CLICK, 0, 0);
        return;
    }
    case VK_ESCAPE:
        windows.Send(hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    case VK_F1:
        SendHelp(hWnd);
        return;
    default:
        return;
    }
}

void CDialogControl::MoveFocus(HWND hWnd, bool bBackward) {
    const std::vector<HWND> stops = TabStops(hWnd);
    if (stops.empty()) return;
    CWindowSystem& windows = GetWindowSystem();
    auto it = std::find(stops.begin(), stops.end(), windows.GetFocus(hWnd));
    std::size_t nNext = 0;
    if (it == stops.end())
        nNext = bBackward ? stops.size() - 1 : 0;
    else if (bBackward)
        nNext = (static_cast<std::size_t>(it - stops.begin()) + stops.size() - 1) % stops.size();
    else
        nNext = (static_cast<std::size_t>(it - stops.begin()) + 1) % stops.size();
    windows.SetFocus(stops[nNext]);
}

void CDialogControl::SendHelp(HWND hWnd) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pFocus = windows.Find(windows.GetFocus(hWnd));
    HELPINFO info;
    info.iCtrlId = pFocus ? pFocus->nID : 0;
    info.hItemHandle = pFocus ? pFocus->hWnd : hWnd;
    windows.Send(hWnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}
