/*
 * Turns invalid marks into pixels by two routes: PaintPending goes over all top-level windows,
 * while Update serves one window or control at once. Both end in PaintControl for controls, draw
 * the tip last and then present the surface. Marks are cleared as painting starts, and the
 * painter's clip is set anew before each window is drawn.
 */
#include "platform/window/WindowPainter.h"

#include "platform/base/ClosePending.h"
#include "platform/window/Rect.h"
#include "platform/window/WindowSystem.h"

namespace {

void NotePainted(const WINDOW_RECORD& window) {
    GetDisplayDriver().OnWindowPainted(window.hWnd, window.IsTopLevel() ? 0 : window.nID,
                                       window.strText.Str());
}

bool IsPaintable(const WINDOW_RECORD& top) { return top.IsVisible() && top.surface != 0; }

} // namespace

void CWindowPainter::PaintPending() {
    CWindowSystem& windows = GetWindowSystem();
    // Works on a copy of the list and looks each handle up again, so a window created or destroyed
    // while another paints cannot upset the loop.
    const std::vector<HWND> topLevels = windows.TopLevels();
    for (HWND hTop : topLevels) {
        WINDOW_RECORD* pTop = windows.Find(hTop);
        if (!pTop || !IsPaintable(*pTop) || !NeedsPaint(*pTop)) continue;
        PaintTopLevel(*pTop);
        GetDisplayDriver().Present(pTop->surface);
    }
}

bool CWindowPainter::Update(HWND hWnd) {
    CWindowSystem& windows = GetWindowSystem();
    WINDOW_RECORD* pWindow = windows.Find(hWnd);
    WINDOW_RECORD* pTop = windows.TopLevelOf(hWnd);
    if (!pWindow || !pTop) return false;
    if (!IsPaintable(*pTop)) return true;
    // A window about to close is not drawn again: a replay running out in its last
    // moments would spend them painting marks nobody sees.
    if (IsClosePending()) return true;
    if (pWindow == pTop) {
        if (!NeedsPaint(*pTop)) return true;
        PaintTopLevel(*pTop);
    } else {
        // Only this control is drawn, then the tip over it; other invalid parts keep their marks
        // for a later paint.
        if (!pWindow->bInvalid) return true;
        CPainter& painter = GetDisplayDriver().BeginPaint(pTop->surface);
        PaintControl(painter, *pTop, *pWindow);
        PaintToolTip(painter, *pTop);
    }
    GetDisplayDriver().Present(pTop->surface);
    return true;
}

bool CWindowPainter::NeedsPaint(const WINDOW_RECORD& top) {
    if (!IsRectEmpty(top.rcInvalidArea)) return true;
    CWindowSystem& windows = GetWindowSystem();
    for (HWND hChild : top.children) {
        // Needs no null check, since a destroyed child is taken out of its parent's list. A hidden
        // one asks for no paint, such as a new tip, which is created invalid.
        const WINDOW_RECORD* pChild = windows.Find(hChild);
        if (pChild->bInvalid && pChild->IsVisible()) return true;
    }
    return false;
}

void CWindowPainter::PaintTopLevel(WINDOW_RECORD& top) {
    CWindowSystem& windows = GetWindowSystem();
    CPainter& painter = GetDisplayDriver().BeginPaint(top.surface);
    // Taken and cleared before anything is drawn, so an area invalidated during painting is kept
    // for the next round instead of being wiped.
    const RECT rcArea = top.rcInvalidArea;
    top.rcInvalidArea = RECT{};
    if (!IsRectEmpty(rcArea)) {
        painter.SetClip(rcArea);
        top.pControl->Paint(painter, top);
        NotePainted(top);
    }
    const std::vector<HWND> children = top.children;
    for (HWND hChild : children) {
        WINDOW_RECORD* pChild = windows.Find(hChild);
        // The tip is left for the end, because in creation order a control made after it would
        // cover it.
        if (!pChild || pChild->windowClass == WINDOW_CLASS::ToolTip) continue;
        // The background has just been painted over this area, so a valid control touching it must
        // be drawn again. With an area of (0, 0, 100, 50), a control at (80, 40, 160, 60) overlaps
        // and is redrawn whole.
        const bool bUnder = !IsRectEmpty(IntersectRect(pChild->rect, rcArea));
        if (pChild->bInvalid || bUnder) PaintControl(painter, top, *pChild);
    }
    PaintToolTip(painter, top);
}

void CWindowPainter::PaintControl(CPainter& painter, WINDOW_RECORD& top, WINDOW_RECORD& control) {
    control.bInvalid = false;
    if (!control.IsVisible() || !control.pControl) return;
    // Replaces the clip of the invalid area, so the whole control can be drawn, but nothing beyond
    // the window's client area.
    painter.SetClip(IntersectRect(control.rect, RECT{0, 0, RectWidth(top.rect), RectHeight(top.rect)}));
    control.pControl->Paint(painter, control);
    NotePainted(control);
}

void CWindowPainter::PaintToolTip(CPainter& painter, WINDOW_RECORD& top) {
    WINDOW_RECORD* pTip = GetWindowSystem().Find(top.hToolTip);
    if (pTip) PaintControl(painter, top, *pTip);
}
