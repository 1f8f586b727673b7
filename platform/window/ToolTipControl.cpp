/*
 * Gives each top-level window one tip, created on demand and then reused by changing its text,
 * place and visible style. TipOf supplies the handle that Show, ShowFor and Hide work on. A timed
 * note relies on the window system's timer list: ShowFor sets the expiry timer, and its WM_TIMER
 * reaches WndProc, which hides the tip.
 */
#include "platform/window/ToolTipControl.h"

#include "platform/base/Clock.h"
#include "platform/window/ControlMessages.h"
#include "platform/window/DevicePixels.h"
#include "platform/window/Rect.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <memory>

namespace {
constexpr LONG TIP_PADDING_X = 4;
constexpr LONG TIP_PADDING_Y = 2;
} // namespace

void CToolTipControl::Paint(CPainter& painter, const WINDOW_RECORD& window) {
    const WINDOW_RECORD* pTop = GetWindowSystem().TopLevelOf(window.hWnd);
    if (!pTop) return;
    painter.Fill(window.rect, Colors::TipBack);
    painter.Frame(window.rect, Colors::Black);
    painter.Text(window.rect, window.strText.Str(), TEXT_ALIGN::CenterOneLine, pTop->Font(), Colors::Text);
}

LRESULT CToolTipControl::WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM) {
    if (nMessage == WM_TIMER && wParam == IDT_TIP_EXPIRY) Hide(hWnd);
    return 0;
}

HWND CToolTipControl::TipOf(HWND hTop) {
    CWindowSystem& windows = GetWindowSystem();
    WINDOW_RECORD* pTop = windows.Find(hTop);
    if (!pTop || !pTop->IsTopLevel()) return nullptr;
    if (!pTop->hToolTip) {
        // Made without WS_VISIBLE and with an empty box, so nothing appears until Show fills in
        // both. Destroying the tip clears hToolTip, and the next call then makes a new one.
        WINDOW_CREATE create{WINDOW_CLASS::ToolTip, WS_CHILD, 0, RECT{}, u"", hTop};
        pTop->hToolTip = windows.CreateWindow(create, std::make_unique<CToolTipControl>());
    }
    return pTop->hToolTip;
}

void CToolTipControl::Show(HWND hTip, std::u16string_view text, int x, int y) {
    CWindowSystem& windows = GetWindowSystem();
    WINDOW_RECORD* pTip = windows.Find(hTip);
    WINDOW_RECORD* pTop = windows.TopLevelOf(hTip);
    if (!pTip || !pTop) return;
    // Must come before the box changes: Hide invalidates the area under the old rectangle, which
    // would otherwise keep the old tip's pixels. It also stops an earlier note's timer.
    Hide(hTip);
    // The painter measures no text, so the box is sized from the font's average width;
    // the text is centred in it, so a small error shows on both sides alike.
    const FONT_METRICS metrics = GetDisplayDriver().GetFontMetrics(pTop->Font());
    // With 10 characters of average width 6 and a pixel factor of 1, this gives 60 + 2 * 4 = 68.
    const LONG nWidth = LONG(text.size()) * metrics.nAveCharWidth + 2 * DevicePixels(TIP_PADDING_X);
    const LONG nHeight = metrics.nHeight + 2 * DevicePixels(TIP_PADDING_Y);
    // A tip 120 wide asked for at x = 250 in a dialog 300 wide moves left to 180. One wider than
    // the dialog starts at 0.
    const LONG nLeft = std::max<LONG>(0, std::min<LONG>(x, RectWidth(pTop->rect) - nWidth));
    pTip->rect = RECT{nLeft, y, nLeft + nWidth, y + nHeight};
    pTip->strText = CString(text);
    pTip->dwStyle |= WS_VISIBLE;
    windows.Invalidate(hTip);
}

void CToolTipControl::ShowFor(HWND hTip, std::u16string_view text, int x, int y, UINT nShowMs) {
    Show(hTip, text, x, y);
    // Set after Show, whose call to Hide would kill the timer again.
    GetWindowSystem().Timers().Set(hTip, IDT_TIP_EXPIRY, nShowMs, nullptr, GetClock().NowMs());
}

void CToolTipControl::Hide(HWND hTip) {
    CWindowSystem& windows = GetWindowSystem();
    // Whatever takes the tip down or puts up another ends a note's time.
    windows.Timers().Kill(hTip, IDT_TIP_EXPIRY);
    WINDOW_RECORD* pTip = windows.Find(hTip);
    if (!pTip || !pTip->IsVisible()) return;
    pTip->dwStyle &= ~WS_VISIBLE;
    // The tip covers other controls, so the top-level window's area is invalidated, which redraws
    // the background and the controls beneath it.
    if (WINDOW_RECORD* pTop = windows.TopLevelOf(hTip)) windows.Invalidate(pTop->hWnd, &pTip->rect);
}
