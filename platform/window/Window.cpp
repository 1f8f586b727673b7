// CWnd and the window services by handle: thin calls into the window system, each of
// which fails without effect for a null or stale handle.
#include "platform/window/Window.h"

#include "platform/base/Clock.h"
#include "platform/window/WindowPainter.h"
#include "platform/window/WindowSystem.h"

BEGIN_ROUTING(CWnd, CCmdTarget)
END_ROUTING()

CWnd::~CWnd() {
    // A framework object that goes before its window leaves no dangling binding behind.
    CWindowSystem& windows = GetWindowSystem();
    WINDOW_RECORD* pWindow = windows.Find(m_hWnd);
    if (!pWindow || pWindow->pObject != this) return;
    pWindow->pObject = nullptr;
    windows.DestroyWindow(m_hWnd);
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    WINDOW_RECORD* pWindow = GetWindowSystem().Find(hWnd);
    if (!pWindow) return nullptr;
    if (pWindow->pObject) return pWindow->pObject;
    if (!pWindow->pLastingObject) {
        pWindow->pLastingObject = std::make_unique<CWnd>();
        pWindow->pLastingObject->m_hWnd = hWnd;
    }
    return pWindow->pLastingObject.get();
}

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

int CWnd::GetDlgCtrlID() const {
    const WINDOW_RECORD* pWindow = GetWindowSystem().Find(m_hWnd);
    return pWindow ? pWindow->nID : 0;
}

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }

CString CWnd::GetWindowText() const {
    const WINDOW_RECORD* pWindow = GetWindowSystem().Find(m_hWnd);
    return pWindow ? pWindow->strText : CString();
}

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

void CWnd::Invalidate() { InvalidateRect(m_hWnd, nullptr, TRUE); }

LRESULT CWnd::SendMessage(UINT nMessage, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, nMessage, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT nMessage, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, nMessage, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

BOOL CWnd::EnableWindow(BOOL bEnable) {
    // The platform's result: whether the window was disabled before.
    const BOOL bWasDisabled = !IsWindowEnabled();
    GetWindowSystem().Enable(m_hWnd, bEnable != FALSE);
    return bWasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    const WINDOW_RECORD* pWindow = GetWindowSystem().Find(m_hWnd);
    return pWindow && pWindow->IsEnabled();
}

RECT CWnd::GetWindowRect() const {
    const WINDOW_RECORD* pWindow = GetWindowSystem().Find(m_hWnd);
    return pWindow ? pWindow->rect : RECT{};
}

LRESULT CWnd::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (RouteMessage(nMessage, wParam, lParam, &lResult)) return lResult;
    return DefWindowProc(nMessage, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) {
    return GetWindowSystem().CallClassProc(m_hWnd, nMessage, wParam, lParam);
}

HWND GetDlgItem(HWND hDlg, int nID) { return GetWindowSystem().ChildByID(hDlg, nID); }

BOOL SetWindowText(HWND hWnd, LPCTSTR lpszString) {
    CWindowSystem& windows = GetWindowSystem();
    if (!windows.Find(hWnd)) return FALSE;
    windows.SetText(hWnd, lpszString ? std::u16string_view(lpszString) : std::u16string_view());
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd) { return CWindowPainter::Update(hWnd) ? TRUE : FALSE; }

BOOL InvalidateRect(HWND hWnd, const RECT* pRect, BOOL) {
    CWindowSystem& windows = GetWindowSystem();
    if (!windows.Find(hWnd)) return FALSE;
    windows.Invalidate(hWnd, pRect);
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    return GetWindowSystem().Send(hWnd, nMessage, wParam, lParam);
}

BOOL PostMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    CWindowSystem& windows = GetWindowSystem();
    if (!windows.Find(hWnd)) return FALSE;
    windows.Post(hWnd, nMessage, wParam, lParam);
    return TRUE;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    CWindowSystem& windows = GetWindowSystem();
    if (!windows.Find(hWnd)) return 0;
    return windows.Timers().Set(hWnd, nIDEvent, nElapse, lpfnTimer, GetClock().NowMs());
}

BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent) { return GetWindowSystem().Timers().Kill(hWnd, nIDEvent); }

BOOL IsWindow(HWND hWnd) { return GetWindowSystem().Find(hWnd) ? TRUE : FALSE; }
