/*
 * Draws a push button and turns pointer and key input into WM_COMMAND for its parent. WndProc
 * routes messages to the handlers; a pointer press takes the capture, which the move and release
 * handlers test before they act. The key path clicks at once and leaves a timer to let the button
 * up again. Both paths change the look through SetPressed, which asks for the repaint, and both
 * end in Click.
 */
#include "platform/window/ButtonControl.h"

#include "platform/base/Clock.h"
#include "platform/window/ControlMessages.h"
#include "platform/window/DevicePixels.h"
#include "platform/window/Edges.h"
#include "platform/window/Rect.h"
#include "platform/window/WindowSystem.h"

#include <cstdint>

namespace {
constexpr LONG FOCUS_INSET = 3; // the focus mark lies this far inside the edge
} // namespace

void CButtonControl::Paint(CPainter& painter, const WINDOW_RECORD& window) {
    const RECT& rc = window.rect;
    painter.Fill(rc, Colors::Face);
    if (m_bPressed)
        DrawSunkenEdge(painter, rc);
    else
        DrawRaisedEdge(painter, rc);
    const WINDOW_RECORD* pTop = GetWindowSystem().TopLevelOf(window.hWnd);
    // Font and focus come from the top-level window; without one the face and edge are still
    // drawn, but no caption.
    if (!pTop) return;
    const LONG nShift = m_bPressed ? DevicePixels(1) : 0;
    const RECT rcText = OffsetRect(rc, nShift, nShift);
    const COLOR color = window.IsEnabled() ? Colors::Text : Colors::Disabled;
    painter.Text(rcText, window.strText.Str(), TEXT_ALIGN::CenterOneLine, pTop->Font(), color);
    // The mark is measured from rc, not rcText, so it stays put while a pressed caption shifts.
    if (pTop->hFocus == window.hWnd)
        painter.DottedFrame(InflateRect(rc, -DevicePixels(FOCUS_INSET), -DevicePixels(FOCUS_INSET)),
                            Colors::Focus);
}

LRESULT CButtonControl::WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    switch (nMessage) {
    case WM_LBUTTONDOWN:
        OnButtonDown(hWnd);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(hWnd, lParam);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(hWnd, lParam);
        return 0;
    case BM_SETSTATE:
        SetPressed(hWnd, wParam != 0);
        return 0;
    case BM_CLICK:
        OnKeyPress(hWnd);
        return 0;
    case WM_TIMER:
        if (wParam == IDT_KEY_RELEASE) OnKeyRelease(hWnd);
        return 0;
    default:
        return 0;
    }
}

void CButtonControl::OnButtonDown(HWND hWnd) {
    CWindowSystem& windows = GetWindowSystem();
    windows.SetFocus(hWnd);
    windows.SetCapture(hWnd);
    SetPressed(hWnd, true);
}

void CButtonControl::OnMouseMove(HWND hWnd, LPARAM lParam) {
    if (GetWindowSystem().GetCapture() != hWnd) return;
    SetPressed(hWnd, IsInside(hWnd, lParam));
}

// The capture is given up and the button let up before the click goes out, so the parent's handler
// finds it at rest. A release outside the button ends the press without a click.
void CButtonControl::OnButtonUp(HWND hWnd, LPARAM lParam) {
    CWindowSystem& windows = GetWindowSystem();
    if (windows.GetCapture() != hWnd) return;
    windows.ReleaseCapture();
    SetPressed(hWnd, false);
    if (IsInside(hWnd, lParam)) Click(hWnd);
}

void CButtonControl::OnKeyPress(HWND hWnd) {
    const WINDOW_RECORD* pWindow = GetWindowSystem().Find(hWnd);
    if (!pWindow || !pWindow->IsEnabled()) return;
    // The click goes at once, so it keeps its place among the keys and taps around it;
    // only the picture of the press lasts a moment longer.
    SetPressed(hWnd, true);
    // Set before Click, whose handler may destroy this button; nothing here touches it after the
    // send.
    GetWindowSystem().Timers().Set(hWnd, IDT_KEY_RELEASE, KEY_PRESS_SHOW_MS, nullptr, GetClock().NowMs());
    Click(hWnd);
}

void CButtonControl::OnKeyRelease(HWND hWnd) {
    CWindowSystem& windows = GetWindowSystem();
    // Killing the timer at its first tick makes one key press give one release.
    windows.Timers().Kill(hWnd, IDT_KEY_RELEASE);
    // A pointer holding the button down keeps it pressed in.
    if (windows.GetCapture() != hWnd) SetPressed(hWnd, false);
}

void CButtonControl::SetPressed(HWND hWnd, bool bPressed) {
    if (m_bPressed == bPressed) return;
    m_bPressed = bPressed;
    GetWindowSystem().Invalidate(hWnd);
}

bool CButtonControl::IsInside(HWND hWnd, LPARAM lParam) {
    const WINDOW_RECORD* pWindow = GetWindowSystem().Find(hWnd);
    if (!pWindow) return false;
    // LOWORD and HIWORD are unsigned; the casts restore the sign, so 0xFFFE is -2, left of or
    // above the button. The point is relative to the button, hence the rectangle starting at 0,0.
    const POINT pt{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
    return PtInRect(RECT{0, 0, RectWidth(pWindow->rect), RectHeight(pWindow->rect)}, pt);
}

// Checks again that the button is enabled, since that can change between press and release. Parent
// and identifier are copied out of the record before the send.
void CButtonControl::Click(HWND hWnd) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pWindow = windows.Find(hWnd);
    if (!pWindow || !pWindow->IsEnabled()) return;
    const HWND hParent = pWindow->hParent;
    const WORD wID = static_cast<WORD>(pWindow->nID);
    windows.Send(hParent, WM_COMMAND, MAKEWPARAM(wID, BN_CLICKED), reinterpret_cast<LPARAM>(hWnd));
}
