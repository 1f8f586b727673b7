#include "platform/window/WindowSystem.h"

#include "platform/base/Clock.h"
#include "platform/window/AccessObserver.h"
#include "platform/window/ControlMessages.h"
#include "platform/window/Rect.h"

#include <algorithm>

namespace {

constexpr LONG MIN_SIZE_PART = 3; // a resizable window's least size, against its first

} // namespace

// Made on first use and never destroyed. At a normal end every window is gone already
// (a modal run destroys its window before it returns); when the process is ended in the
// middle of a run (exit() from a library), the exit handlers run while windows still
// exist, and objects with their own static lifetime, framework windows among them, may
// be destroyed before or after the window system. So the window system outlives them
// all: every destructor that asks about its window finds the window system whole, and
// the records left at such an end go with the process, untouched.
CWindowSystem& GetWindowSystem() {
    static CWindowSystem* const s_pWindowSystem = new CWindowSystem;
    return *s_pWindowSystem;
}

HWND CWindowSystem::CreateWindow(const WINDOW_CREATE& create, std::unique_ptr<CControl> pControl) {
    WINDOW_RECORD* pParent = create.hParent ? Find(create.hParent) : nullptr;
    if (create.hParent && !pParent) return nullptr;
    auto pWindow = std::make_unique<WINDOW_RECORD>();
    pWindow->hWnd = reinterpret_cast<HWND>(m_nNextHandle++);
    pWindow->hParent = create.hParent;
    pWindow->windowClass = create.windowClass;
    pWindow->dwStyle = create.dwStyle;
    pWindow->nID = create.nID;
    pWindow->rect = create.rect;
    pWindow->strText = CString(create.text);
    pWindow->pControl = std::move(pControl);
    pWindow->bInvalid = true;
    HWND hWnd = pWindow->hWnd;
    if (pParent)
        pParent->children.push_back(hWnd);
    else
        m_topLevels.push_back(hWnd);
    m_windows.emplace(reinterpret_cast<std::uintptr_t>(hWnd), std::move(pWindow));
    GetAccessObserver().OnCreated(hWnd);
    return hWnd;
}

void CWindowSystem::DestroyWindow(HWND hWnd) {
    WINDOW_RECORD* pWindow = Find(hWnd);
    if (!pWindow) return;
    const std::vector<HWND> children = pWindow->children;
    for (HWND hChild : children)
        DestroyWindow(hChild);
    Send(hWnd, WM_DESTROY, 0, 0);
    pWindow = Find(hWnd); // WM_DESTROY's handler may have destroyed it already
    if (!pWindow) return;
    GetAccessObserver().OnDestroying(hWnd);
    Unlink(*pWindow);
    auto it = m_windows.find(reinterpret_cast<std::uintptr_t>(hWnd));
    std::unique_ptr<WINDOW_RECORD> pGone = std::move(it->second);
    m_windows.erase(it);
    // The record is out of the table before its objects go, so a bound object's
    // destructor that asks about its window finds it gone.
}

bool CWindowSystem::Bind(HWND hWnd, CWindowTarget* pTarget) {
    WINDOW_RECORD* pWindow = Find(hWnd);
    if (!pWindow || pWindow->pTarget || pWindow->pLastingTarget) return false;
    pWindow->pTarget = pTarget;
    return true;
}

bool CWindowSystem::BindLasting(HWND hWnd, std::unique_ptr<CWindowTarget> pTarget) {
    WINDOW_RECORD* pWindow = Find(hWnd);
    if (!pWindow || pWindow->pTarget || pWindow->pLastingTarget) return false;
    pWindow->pLastingTarget = std::move(pTarget);
    return true;
}

void CWindowSystem::Unlink(WINDOW_RECORD& window) {
    m_timers.KillAll(window.hWnd);
    if (m_hCapture == window.hWnd) m_hCapture = nullptr;
    if (window.pTarget) window.pTarget->Unbind();
    if (window.pLastingTarget) window.pLastingTarget->Unbind();
    if (window.IsTopLevel()) {
        std::erase(m_topLevels, window.hWnd);
        if (window.surface) GetDisplayDriver().DestroySurface(window.surface);
        return;
    }
    WINDOW_RECORD* pParent = Find(window.hParent);
    if (!pParent) return;
    std::erase(pParent->children, window.hWnd);
    if (WINDOW_RECORD* pTop = TopLevelOf(window.hParent)) {
        if (pTop->hFocus == window.hWnd) pTop->hFocus = nullptr;
        if (pTop->hToolTip == window.hWnd) pTop->hToolTip = nullptr;
        if (window.IsVisible()) Invalidate(pTop->hWnd, &window.rect);
    }
}

WINDOW_RECORD* CWindowSystem::Find(HWND hWnd) const {
    if (!hWnd) return nullptr;
    auto it = m_windows.find(reinterpret_cast<std::uintptr_t>(hWnd));
    return it == m_windows.end() ? nullptr : it->second.get();
}

WINDOW_RECORD* CWindowSystem::TopLevelOf(HWND hWnd) const {
    WINDOW_RECORD* pWindow = Find(hWnd);
    while (pWindow && !pWindow->IsTopLevel())
        pWindow = Find(pWindow->hParent);
    return pWindow;
}

HWND CWindowSystem::TopLevelBySurface(SURFACE_ID surface) const {
    for (HWND hTop : m_topLevels)
        if (surface != 0 && Find(hTop)->surface == surface) return hTop;
    return nullptr;
}

HWND CWindowSystem::ActiveWindow() const {
    for (auto it = m_topLevels.rbegin(); it != m_topLevels.rend(); ++it) {
        const WINDOW_RECORD* pTop = Find(*it);
        if (pTop->IsVisible() && pTop->IsEnabled()) return *it;
    }
    return nullptr;
}

HWND CWindowSystem::ChildByID(HWND hParent, int nID) const {
    const WINDOW_RECORD* pParent = Find(hParent);
    if (!pParent) return nullptr;
    for (HWND hChild : pParent->children)
        if (Find(hChild)->nID == nID) return hChild;
    return nullptr;
}

HWND CWindowSystem::ChildOfClass(HWND hParent, WINDOW_CLASS windowClass) const {
    const WINDOW_RECORD* pParent = Find(hParent);
    if (!pParent) return nullptr;
    for (HWND hChild : pParent->children)
        if (Find(hChild)->windowClass == windowClass) return hChild;
    return nullptr;
}

HWND CWindowSystem::ChildFromPoint(HWND hTop, POINT pt) const {
    const WINDOW_RECORD* pTop = Find(hTop);
    if (!pTop) return nullptr;
    for (auto it = pTop->children.rbegin(); it != pTop->children.rend(); ++it) {
        const WINDOW_RECORD* pChild = Find(*it);
        // A tool tip only shows text: the pointer goes through it to what lies below.
        if (pChild->windowClass == WINDOW_CLASS::ToolTip || !pChild->IsVisible()) continue;
        if (PtInRect(pChild->rect, pt)) return *it;
    }
    return nullptr;
}

LRESULT CWindowSystem::Send(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    WINDOW_RECORD* pWindow = Find(hWnd);
    if (!pWindow) return 0;
    CWindowTarget* pTarget = pWindow->pTarget ? pWindow->pTarget : pWindow->pLastingTarget.get();
    const LRESULT lResult = pTarget ? pTarget->DeliverMessage(nMessage, wParam, lParam)
                                    : CallClassProc(hWnd, nMessage, wParam, lParam);
    // What a screen reader hears of: presses, a command bar's buttons as they are set,
    // and the focus among them.
    if (nMessage == WM_COMMAND || nMessage == TB_LOADRESOURCE || nMessage == TB_SETTOOLTIPS ||
        nMessage == TB_MOVEFOCUS)
        GetAccessObserver().OnMessage(hWnd, nMessage, wParam, lParam, lResult);
    return lResult;
}

LRESULT CWindowSystem::CallClassProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    WINDOW_RECORD* pWindow = Find(hWnd);
    if (!pWindow || !pWindow->pControl) return 0;
    return pWindow->pControl->WndProc(hWnd, nMessage, wParam, lParam);
}

void CWindowSystem::Post(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    m_queue.Post(QUEUED_MESSAGE{hWnd, nMessage, wParam, lParam, 0});
}

void CWindowSystem::SetText(HWND hWnd, std::u16string_view text) {
    WINDOW_RECORD* pWindow = Find(hWnd);
    if (!pWindow) return;
    pWindow->strText = CString(text);
    Invalidate(hWnd);
    GetAccessObserver().OnTextSet(hWnd);
}

void CWindowSystem::Enable(HWND hWnd, bool bEnable) {
    WINDOW_RECORD* pWindow = Find(hWnd);
    if (!pWindow || pWindow->IsEnabled() == bEnable) return;
    pWindow->dwStyle = bEnable ? (pWindow->dwStyle & ~WS_DISABLED) : (pWindow->dwStyle | WS_DISABLED);
    if (!bEnable && m_hCapture && TopLevelOf(m_hCapture) == TopLevelOf(hWnd)) m_hCapture = nullptr;
    // A disabled dialog looks the same; a disabled control greys its text.
    if (!pWindow->IsTopLevel()) Invalidate(hWnd);
    GetAccessObserver().OnStateChanged(hWnd);
}

bool CWindowSystem::Show(HWND hWnd) {
    WINDOW_RECORD* pWindow = Find(hWnd);
    if (!pWindow || !pWindow->IsTopLevel()) return false;
    if (!pWindow->surface) {
        pWindow->surface = GetDisplayDriver().CreateSurface(pWindow->strText.Str(), RectWidth(pWindow->rect),
                                                            RectHeight(pWindow->rect));
        if (!pWindow->surface) return false;
        if (const WINDOW_RECORD* pOwner = Find(pWindow->hOwner); pOwner && pOwner->surface)
            GetDisplayDriver().SetSurfaceOwner(pWindow->surface, pOwner->surface);
        // A resizable window goes down to a third of its first size and no further.
        if (pWindow->dwStyle & WS_THICKFRAME)
            GetDisplayDriver().AllowSurfaceResize(pWindow->surface, RectWidth(pWindow->rect) / MIN_SIZE_PART,
                                                  RectHeight(pWindow->rect) / MIN_SIZE_PART);
    }
    pWindow->dwStyle |= WS_VISIBLE;
    GetDisplayDriver().ShowSurface(pWindow->surface);
    Invalidate(hWnd);
    GetAccessObserver().OnShown(hWnd);
    return true;
}

void CWindowSystem::OnSurfaceResized(HWND hWnd, LONG nWidth, LONG nHeight) {
    WINDOW_RECORD* pWindow = Find(hWnd);
    if (!pWindow || !pWindow->IsTopLevel() || nWidth <= 0 || nHeight <= 0) return;
    pWindow->rect.right = pWindow->rect.left + nWidth;
    pWindow->rect.bottom = pWindow->rect.top + nHeight;
    Post(hWnd, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(nWidth), static_cast<WORD>(nHeight)));
    Invalidate(hWnd);
}

void CWindowSystem::Activate(HWND hWnd) {
    const WINDOW_RECORD* pWindow = Find(hWnd);
    if (!pWindow || !pWindow->IsTopLevel() || !pWindow->IsVisible() || !pWindow->surface) return;
    GetDisplayDriver().ActivateSurface(pWindow->surface);
    GetAccessObserver().OnActivated(hWnd);
}

void CWindowSystem::Invalidate(HWND hWnd, const RECT* pRect) {
    WINDOW_RECORD* pWindow = Find(hWnd);
    if (!pWindow) return;
    if (!pWindow->IsTopLevel()) {
        pWindow->bInvalid = true;
        return;
    }
    const RECT rcClient{0, 0, RectWidth(pWindow->rect), RectHeight(pWindow->rect)};
    pWindow->rcInvalidArea =
        UnionRect(pWindow->rcInvalidArea, pRect ? IntersectRect(*pRect, rcClient) : rcClient);
}

void CWindowSystem::SetFocus(HWND hWnd) {
    WINDOW_RECORD* pTop = TopLevelOf(hWnd);
    if (!pTop || pTop->hFocus == hWnd) return;
    HWND hOld = pTop->hFocus;
    pTop->hFocus = hWnd;
    Invalidate(hOld);
    Invalidate(hWnd);
    GetAccessObserver().OnFocus(hWnd);
}

HWND CWindowSystem::GetFocus(HWND hTop) const {
    const WINDOW_RECORD* pTop = Find(hTop);
    return pTop ? pTop->hFocus : nullptr;
}
