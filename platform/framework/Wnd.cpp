// CWnd: thin calls on its window by handle, and the routing of the window's messages
// through the object's table.
#include "platform/framework/Wnd.h"

#include "platform/window/WindowSystem.h"

BEGIN_ROUTING(CWnd, CCmdTarget)
END_ROUTING()

CWnd::~CWnd() {
    // A framework object that goes before its window leaves no dangling binding behind.
    CWindowSystem& windows = GetWindowSystem();
    WINDOW_RECORD* pWindow = windows.Find(m_hWnd);
    // Only the object registered as the window's pTarget takes the window down with it; after
    // Unbind the handle is null.
    if (!pWindow || pWindow->pTarget != this) return;
    // Cleared before the window is destroyed: the derived parts of this object are already gone,
    // so no message may reach it through the record.
    pWindow->pTarget = nullptr;
    windows.DestroyWindow(m_hWnd);
}

// The first lookup of a window without an object makes a lasting one; later lookups find it in
// pLastingTarget and return the same pointer.
CWnd* CWnd::FromHandle(HWND hWnd) {
    WINDOW_RECORD* pWindow = GetWindowSystem().Find(hWnd);
    if (!pWindow) return nullptr;
    // Only the framework binds objects to windows, so every target is a CWnd.
    if (pWindow->pTarget) return dynamic_cast<CWnd*>(pWindow->pTarget);
    if (pWindow->pLastingTarget) return dynamic_cast<CWnd*>(pWindow->pLastingTarget.get());
    return AttachLasting(hWnd, std::make_unique<CWnd>());
}

BOOL CWnd::Attach(HWND hWnd) {
    if (!GetWindowSystem().Bind(hWnd, this)) return FALSE;
    // Set only once Bind has succeeded, so a refused binding leaves the object's handle as it was.
    m_hWnd = hWnd;
    return TRUE;
}

CWnd* CWnd::AttachLasting(HWND hWnd, std::unique_ptr<CWnd> pObject) {
    // Taken before the move, after which pObject can't be relied on to hold the object; it is used
    // only if the binding succeeded.
    CWnd* pBound = pObject.get();
    if (!GetWindowSystem().BindLasting(hWnd, std::move(pObject))) return nullptr;
    pBound->m_hWnd = hWnd;
    return pBound;
}

LRESULT CWnd::DeliverMessage(UINT nMessage, WPARAM wParam, LPARAM lParam) {
    return WindowProc(nMessage, wParam, lParam);
}

void CWnd::Unbind() { m_hWnd = nullptr; }

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

int CWnd::GetDlgCtrlID() const {
    const WINDOW_RECORD* pWindow = GetWindowSystem().Find(m_hWnd);
    // 0 stands for a missing window too, so it does not prove that the control's identifier is 0.
    return pWindow ? pWindow->nID : 0;
}

// The :: is needed here and in the calls like it: a plain name would find the member, which takes
// no handle.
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
    // The return value of RouteMessage decides, not lResult: a void handler yields 0 and still
    // ends the handling. So a derived dialog's ON_COMMAND row for IDCANCEL keeps
    // CDialog::DefWindowProc from calling OnCancel.
    if (RouteMessage(nMessage, wParam, lParam, &lResult)) return lResult;
    return DefWindowProc(nMessage, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) {
    return GetWindowSystem().CallClassProc(m_hWnd, nMessage, wParam, lParam);
}
