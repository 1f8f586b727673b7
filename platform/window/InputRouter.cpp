#include "platform/window/InputRouter.h"

#include "platform/window/ControlMessages.h"
#include "platform/window/WindowSystem.h"

namespace {

CInputRouter g_inputRouter;

// lParam of a mouse message: the point relative to the window that receives it.
LPARAM PointFor(const WINDOW_RECORD& window, int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x - window.rect.left), static_cast<WORD>(y - window.rect.top));
}

// lParam of WM_KEYDOWN: a repeat count of one and the modifiers held.
LPARAM KeyDataFor(const INPUT_EVENT& event) {
    return 1 | (event.bShift ? KEYDATA_SHIFT : 0) | (event.bControl ? KEYDATA_CONTROL : 0) |
           (event.bAlt ? KEYDATA_ALT : 0);
}

} // namespace

CInputRouter& GetInputRouter() { return g_inputRouter; }

void CInputRouter::Route(const INPUT_EVENT& event) {
    CWindowSystem& windows = GetWindowSystem();
    HWND hTop = windows.TopLevelBySurface(event.surface);
    const WINDOW_RECORD* pTop = windows.Find(hTop);
    if (!pTop) return;
    // A size is the window's whether it is enabled or not.
    if (event.kind == INPUT_KIND::Resized) {
        windows.OnSurfaceResized(hTop, event.x, event.y);
        return;
    }
    if (!pTop->IsEnabled()) {
        OnDisabledWindow(event);
        return;
    }
    switch (event.kind) {
    case INPUT_KIND::KeyDown:
        windows.Post(hTop, WM_KEYDOWN, event.nVirtKey, KeyDataFor(event));
        return;
    case INPUT_KIND::Text:
        // One WM_CHAR per code unit, in order, as the platform sends typed text.
        for (char16_t ch : event.text)
            windows.Post(hTop, WM_CHAR, ch, 1);
        return;
    case INPUT_KIND::Close:
        windows.Post(hTop, WM_CLOSE, 0, 0);
        return;
    case INPUT_KIND::Wheel:
        windows.Post(hTop, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(event.nWheelDelta)),
                     MAKELPARAM(static_cast<WORD>(event.x), static_cast<WORD>(event.y)));
        return;
    default:
        RouteMouse(hTop, event);
    }
}

// A window disabled under a modal dialog takes no input, but a press on it, a key typed
// to it or its close button brings the dialog to the front, where the person can answer
// it. (A window manager gives the dialog the keyboard itself; a compositor that lets the
// disabled owner have it would otherwise leave every key, Escape included, unanswered.)
void CInputRouter::OnDisabledWindow(const INPUT_EVENT& event) {
    if (event.kind == INPUT_KIND::MouseUp || event.kind == INPUT_KIND::MouseMove ||
        event.kind == INPUT_KIND::Wheel)
        return;
    CWindowSystem& windows = GetWindowSystem();
    windows.Activate(windows.ActiveWindow());
}

void CInputRouter::RouteMouse(HWND hTop, const INPUT_EVENT& event) {
    CWindowSystem& windows = GetWindowSystem();
    HWND hOver = windows.ChildFromPoint(hTop, POINT{event.x, event.y});
    if (!hOver) hOver = hTop;
    HWND hTarget = windows.GetCapture() ? windows.GetCapture() : hOver;
    const WINDOW_RECORD* pTarget = windows.Find(hTarget);
    if (!pTarget) return;
    const LPARAM lPoint = PointFor(*pTarget, event.x, event.y);
    switch (event.kind) {
    case INPUT_KIND::MouseDown:
        TrackHover(hOver);
        if (pTarget->IsEnabled()) windows.Post(hTarget, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
        return;
    case INPUT_KIND::MiddleClick:
        if (pTarget->IsEnabled()) windows.Post(hTarget, WM_MBUTTONDOWN, MK_MBUTTON, lPoint);
        return;
    case INPUT_KIND::MouseUp:
        windows.Post(hTarget, WM_LBUTTONUP, 0, lPoint);
        return;
    default:
        TrackHover(hOver);
        windows.Post(hTarget, WM_MOUSEMOVE, windows.GetCapture() ? MK_LBUTTON : 0, lPoint);
    }
}

void CInputRouter::TrackHover(HWND hOver) {
    if (hOver == m_hHover) return;
    if (m_hHover) GetWindowSystem().Post(m_hHover, WM_MOUSELEAVE, 0, 0);
    m_hHover = hOver;
}
