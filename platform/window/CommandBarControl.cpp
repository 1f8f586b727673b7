/*
 * Lays out a tool bar from a toolbar resource and its bitmap, paints it, and sends the parent a
 * WM_COMMAND when a button is pressed by pointer or key. Load builds m_items, and the hot, pressed
 * and focused buttons are indexes into that list, -1 for none. Pointer messages go through ItemAt
 * to find a button; resting on one starts a timer that shows its tip, and a press takes the
 * capture until the release. Item rectangles are relative to the bar, so painting and tips add the
 * bar's own position.
 */
#include "platform/window/CommandBarControl.h"

#include "platform/base/Clock.h"
#include "platform/resource/ByteReader.h"
#include "platform/resource/Dib.h"
#include "platform/resource/Resources.h"
#include "platform/window/ControlMessages.h"
#include "platform/window/DevicePixels.h"
#include "platform/window/Edges.h"
#include "platform/window/Rect.h"
#include "platform/window/ToolTipControl.h"
#include "platform/window/WindowSystem.h"

#include <cstdint>

namespace {

constexpr WORD TOOLBAR_VERSION = 1;
constexpr LONG BAR_MARGIN = 2;   // around the buttons
constexpr LONG BUTTON_EXTRA = 7; // a button is its image plus this each way
constexpr LONG SEPARATOR_WIDTH = 8;
constexpr LONG TIP_GAP = 2;     // between the bar's bottom and the tip
constexpr LONG FOCUS_INSET = 2; // the focus mark lies this far inside a button's edge
// Wider than any screen: a toolbar laid out past this is refused, so every coordinate
// of the bar stays in range whatever its resource says.
constexpr LONG MAX_BAR_WIDTH = 0x7FFF;

POINT PointOf(LPARAM lParam) {
    return POINT{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
}

} // namespace

LRESULT CCommandBarControl::WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    switch (nMessage) {
    case TB_LOADRESOURCE:
        GetWindowSystem().Invalidate(hWnd);
        return Load(hWnd, static_cast<UINT>(wParam));
    case TB_MOVEFOCUS:
        return MoveFocus(hWnd, wParam != 0);
    case BM_CLICK:
        // With no button focused the key press is ignored; SendCommand needs a valid index.
        if (m_nFocused >= 0) SendCommand(hWnd, m_nFocused);
        return 0;
    case TB_SETTOOLTIPS:
        m_nTips = static_cast<int>(wParam);
        // The pointer is kept, not the strings, so the caller's table must outlive its use by the
        // bar.
        m_ppTips = reinterpret_cast<const char16_t* const*>(lParam);
        return 0;
    case TB_SETLABELS:
        m_labels = {reinterpret_cast<const COMMAND_LABEL*>(lParam), static_cast<std::size_t>(wParam)};
        GetWindowSystem().Invalidate(hWnd);
        return 0;
    case TB_GETRECT:
        return GetRect(static_cast<UINT>(wParam), reinterpret_cast<RECT*>(lParam));
    case WM_MOUSEMOVE:
        OnMouseMove(hWnd, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(hWnd, lParam);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(hWnd, lParam);
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave(hWnd);
        return 0;
    case WM_TIMER:
        if (wParam == IDT_TOOLTIP) OnTipTimer(hWnd);
        return 0;
    default:
        return 0;
    }
}

// The toolbar: WORD version, image width, image height, button count, then one WORD
// command per button (0 for a separator). Its bitmap holds the images side by side.
LONG CCommandBarControl::BarHeight() { return DevicePixels(BAR_HEIGHT); }

// Reads the toolbar and bitmap that share one identifier. The new layout is built in locals and
// stored after the last check, so a FALSE leaves the former buttons and bitmap in place.
BOOL CCommandBarControl::Load(HWND hWnd, UINT nIDResource) {
    CByteReader toolbar(FindResource(RT_TOOLBAR, static_cast<WORD>(nIDResource)));
    const std::span<const BYTE> bitmap = FindResource(RT_BITMAP, static_cast<WORD>(nIDResource));
    CDib strip;
    if (!strip.Parse(bitmap, false)) return FALSE;
    const WORD wVersion = toolbar.Word();
    const int nImageWidth = toolbar.Word(), nImageHeight = toolbar.Word();
    const std::size_t nCount = toolbar.Word();
    if (toolbar.Failed() || wVersion != TOOLBAR_VERSION) return FALSE;
    // The buttons are laid out in device pixels: the images as the painter scales them.
    const LONG nMargin = DevicePixels(BAR_MARGIN), nExtra = DevicePixels(BUTTON_EXTRA);
    // When one unit is one device pixel, a 16 pixel image gives a 23 pixel button: the first spans
    // x 2 to 25, a separator after it 25 to 33, the next button 33 to 56.
    const LONG nButtonWidth = DevicePixels(nImageWidth) + nExtra,
               nButtonHeight = DevicePixels(nImageHeight) + nExtra;
    std::vector<BAR_ITEM> items;
    LONG x = nMargin;
    int nImages = 0;
    for (std::size_t i = 0; i < nCount && !toolbar.Failed(); ++i) {
        const UINT nCommand = toolbar.Word();
        const LONG nWidth = nCommand ? nButtonWidth : DevicePixels(SEPARATOR_WIDTH);
        // Compares with the room left rather than adding first, so the sum cannot overflow. At x
        // 32760 there are 7 left, and a button 23 wide is refused.
        if (nWidth > MAX_BAR_WIDTH - x) return FALSE;
        // Separators take no image: commands 101, 0, 102 get images 0, -1, 1.
        items.push_back(BAR_ITEM{nCommand, nCommand ? nImages++ : -1,
                                 RECT{x, nMargin, x + nWidth, nMargin + nButtonHeight}});
        x += nWidth;
    }
    // A read past the end inside the loop may have added a bogus last item; this test discards the
    // whole list. The strip must also hold an image for every button counted.
    if (toolbar.Failed() || strip.Width() < nImages * nImageWidth || strip.Height() < nImageHeight)
        return FALSE;
    m_items = std::move(items);
    m_bitmap = bitmap;
    m_nImageWidth = nImageWidth;
    m_nImageHeight = nImageHeight;
    // These index the list just replaced; an old value could point past the end of the new one.
    m_nHot = m_nPressed = m_nFocused = -1;
    // A bar with buttons is a stop of the keyboard's as the dialog's buttons are.
    if (nImages > 0)
        if (WINDOW_RECORD* pBar = GetWindowSystem().Find(hWnd)) pBar->dwStyle |= WS_TABSTOP;
    return TRUE;
}

// Moves the focus mark to the next button, skipping separators, and returns FALSE with no button
// focused once it runs off either end. With buttons at 0 and 2 and a separator at 1, forward goes
// from 0 to 2, then gives FALSE. An empty bar gives FALSE at once.
BOOL CCommandBarControl::MoveFocus(HWND hWnd, bool bBackward) {
    const WINDOW_RECORD* pTop = GetWindowSystem().TopLevelOf(hWnd);
    // A kept index counts only while the bar has the focus; otherwise the walk starts afresh from
    // the first item, or from the last when going backward.
    const bool bHasFocus = pTop && pTop->hFocus == hWnd && m_nFocused >= 0;
    const int nCount = static_cast<int>(m_items.size()), nStep = bBackward ? -1 : 1;
    int nItem = bHasFocus ? m_nFocused + nStep : (bBackward ? nCount - 1 : 0);
    while (nItem >= 0 && nItem < nCount && !m_items[std::size_t(nItem)].nCommand)
        nItem += nStep;
    GetWindowSystem().Invalidate(hWnd);
    if (nItem < 0 || nItem >= nCount) {
        m_nFocused = -1;
        return FALSE;
    }
    m_nFocused = nItem;
    return TRUE;
}

void CCommandBarControl::SendCommand(HWND hWnd, int nItem) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pBar = windows.Find(hWnd);
    if (!pBar) return;
    const WORD wCommand = static_cast<WORD>(m_items[std::size_t(nItem)].nCommand);
    windows.Send(pBar->hParent, WM_COMMAND, MAKEWPARAM(wCommand, BN_CLICKED), reinterpret_cast<LPARAM>(hWnd));
}

BOOL CCommandBarControl::GetRect(UINT nCommand, RECT* pRect) const {
    for (const BAR_ITEM& item : m_items) {
        // Separators all carry command 0, so 0 is never found. A null pRect just asks whether the
        // command is on the bar.
        if (item.nCommand != nCommand || nCommand == 0) continue;
        if (pRect) *pRect = item.rect;
        return TRUE;
    }
    return FALSE;
}

// Index of the button under a point relative to the bar; separators and the margin give -1.
int CCommandBarControl::ItemAt(LPARAM lParam) const {
    const POINT pt = PointOf(lParam);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].nCommand && PtInRect(m_items[i].rect, pt)) return static_cast<int>(i);
    return -1;
}

void CCommandBarControl::OnMouseMove(HWND hWnd, LPARAM lParam) {
    const int nItem = ItemAt(lParam);
    // During a press the hot button stays as it was; the move just decides whether the pressed
    // button looks pushed in, and repaints when that changes.
    if (m_nPressed >= 0) {
        const bool bInside = nItem == m_nPressed;
        if (bInside != m_bPressedInside) GetWindowSystem().Invalidate(hWnd);
        m_bPressedInside = bInside;
        return;
    }
    SetHot(hWnd, nItem);
}

void CCommandBarControl::OnButtonDown(HWND hWnd, LPARAM lParam) {
    CWindowSystem& windows = GetWindowSystem();
    // Any press puts the tip away and stops a pending one, even when it lands on no button.
    HideTip(hWnd);
    windows.Timers().Kill(hWnd, IDT_TOOLTIP);
    const int nItem = ItemAt(lParam);
    if (nItem < 0) return;
    m_nPressed = nItem;
    m_bPressedInside = true;
    windows.SetCapture(hWnd);
    windows.Invalidate(hWnd);
}

void CCommandBarControl::OnButtonUp(HWND hWnd, LPARAM lParam) {
    CWindowSystem& windows = GetWindowSystem();
    if (m_nPressed < 0) return;
    const int nItem = m_nPressed;
    // Cleared before the command is sent, so messages and painting that happen while the parent's
    // handler runs find no button pressed.
    m_nPressed = -1;
    windows.ReleaseCapture();
    windows.Invalidate(hWnd);
    // Press and release must fall on the same button; sliding to its neighbour sends nothing.
    if (ItemAt(lParam) == nItem) SendCommand(hWnd, nItem);
}

void CCommandBarControl::OnMouseLeave(HWND hWnd) { SetHot(hWnd, -1); }

void CCommandBarControl::SetHot(HWND hWnd, int nItem) {
    // Moves within one button stop here, so they do not restart the tip's delay.
    if (nItem == m_nHot) return;
    CWindowSystem& windows = GetWindowSystem();
    HideTip(hWnd);
    windows.Timers().Kill(hWnd, IDT_TOOLTIP);
    m_nHot = nItem;
    windows.Invalidate(hWnd);
    if (nItem >= 0) windows.Timers().Set(hWnd, IDT_TOOLTIP, TIP_DELAY_MS, nullptr, GetClock().NowMs());
}

void CCommandBarControl::OnTipTimer(HWND hWnd) {
    CWindowSystem& windows = GetWindowSystem();
    windows.Timers().Kill(hWnd, IDT_TOOLTIP);
    // The pointer may have left or pressed a button since the timer was set.
    if (m_nHot < 0 || m_nPressed >= 0) return;
    const BAR_ITEM& item = m_items[std::size_t(m_nHot)];
    // Tips are indexed by image, not by place on the bar, so separators need no entry. The hot
    // item came from ItemAt and is therefore a button, whose image is never -1.
    if (item.nImage >= m_nTips || !m_ppTips || !m_ppTips[item.nImage]) return;
    WINDOW_RECORD* pBar = windows.Find(hWnd);
    WINDOW_RECORD* pTop = windows.TopLevelOf(hWnd);
    if (!pBar || !pTop) return;
    // The tip lines up with the button's left edge but hangs below the whole bar.
    CToolTipControl::Show(CToolTipControl::TipOf(pTop->hWnd), m_ppTips[item.nImage],
                          pBar->rect.left + item.rect.left, pBar->rect.bottom + DevicePixels(TIP_GAP));
}

void CCommandBarControl::HideTip(HWND hWnd) {
    if (const WINDOW_RECORD* pTop = GetWindowSystem().TopLevelOf(hWnd)) CToolTipControl::Hide(pTop->hToolTip);
}

void CCommandBarControl::Paint(CPainter& painter, const WINDOW_RECORD& window) {
    const RECT& rc = window.rect;
    painter.Fill(rc, Colors::Face);
    painter.Fill(RECT{rc.left, rc.bottom - DevicePixels(1), rc.right, rc.bottom}, Colors::Shadow);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        PaintItem(painter, m_items[i], static_cast<int>(i), rc.left, rc.top);
    const WINDOW_RECORD* pTop = GetWindowSystem().TopLevelOf(window.hWnd);
    // m_nFocused can outlast the bar's focus, so the mark needs both.
    if (pTop && pTop->hFocus == window.hWnd && m_nFocused >= 0)
        painter.DottedFrame(InflateRect(OffsetRect(m_items[std::size_t(m_nFocused)].rect, rc.left, rc.top),
                                        -DevicePixels(FOCUS_INSET), -DevicePixels(FOCUS_INSET)),
                            Colors::Focus);
}

void CCommandBarControl::PaintItem(CPainter& painter, const BAR_ITEM& item, int nIndex, LONG dx,
                                   LONG dy) const {
    const RECT rc = OffsetRect(item.rect, dx, dy);
    const LONG n = DevicePixels(1);
    if (!item.nCommand) {
        // Two lines side by side form a groove about the middle: for a separator from 25 to 33 and
        // a one pixel line, shadow covers 28 to 29 and highlight 29 to 30.
        const LONG x = (rc.left + rc.right) / 2 - n;
        painter.Fill(RECT{x, rc.top + n, x + n, rc.bottom - n}, Colors::Shadow);
        painter.Fill(RECT{x + n, rc.top + n, x + 2 * n, rc.bottom - n}, Colors::Highlight);
        return;
    }
    const bool bPressed = nIndex == m_nPressed && m_bPressedInside;
    // Pressed wins over hot; a button that is neither has no edge and lies flat.
    if (bPressed)
        DrawBevel(painter, rc, Colors::Shadow, Colors::Highlight);
    else if (nIndex == m_nHot)
        DrawBevel(painter, rc, Colors::Highlight, Colors::Shadow);
    const LONG nShift = bPressed ? n : 0;
    // Centres the scaled image: 16 in a button of 23 leaves 3 on the left, and a press shifts it
    // one line's width right and down.
    const LONG x = rc.left + (RectWidth(rc) - DevicePixels(m_nImageWidth)) / 2 + nShift;
    const LONG y = rc.top + (RectHeight(rc) - DevicePixels(m_nImageHeight)) / 2 + nShift;
    // The source rectangle is in the bitmap's own pixels, unscaled: image 2 of width 16 spans 32
    // to 48.
    const LONG nSrcLeft = LONG(item.nImage) * m_nImageWidth;
    painter.LabelledBitmap(x, y, m_bitmap, RECT{nSrcLeft, 0, nSrcLeft + m_nImageWidth, m_nImageHeight},
                           LabelOf(item.nCommand));
}

// The first row for the command wins; a command without one gets an empty label.
PICTURE_LABEL CCommandBarControl::LabelOf(UINT nCommand) const {
    for (const COMMAND_LABEL& row : m_labels)
        if (row.nCommand == nCommand) return row.label;
    return {};
}
