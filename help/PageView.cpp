/*
 * Shows a laid-out help page through a window-sized opening and turns window messages into
 * scrolling. LayOut stores the sizes and the placed items that painting, scroll limits and thumb
 * position all work from, so it comes before them. Keys, the close request and presses on the bar
 * pass through Act, while the wheel goes straight to ScrollTo. After a scroll, the only effect is
 * a new offset and an invalidated window; Paint then shifts each item by that offset.
 */
#include "help/PageView.h"

#include "help/DriverMeasure.h"

#include "platform/window/ControlMessages.h"
#include "platform/window/Edges.h"
#include "platform/window/Rect.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

namespace {

constexpr int WHEEL_LINES = 3; // lines a notch of the wheel scrolls
constexpr COLOR PAGE_BACK = Colors::Window;
constexpr COLOR BAR_TRACK{236, 234, 230}; // a shade lighter than the bar's face

struct KEY_ACTION {
    UINT nVirtKey;
    bool bShift;
    bool bControl;
    PAGE_ACTION eAction;
};

// The keys of the view, as in a browser's page: Space reads on, Shift+Space back.
constexpr KEY_ACTION KEY_ACTIONS[] = {
    {VK_UP, false, false, PAGE_ACTION::LineUp},      {VK_DOWN, false, false, PAGE_ACTION::LineDown},
    {VK_PRIOR, false, false, PAGE_ACTION::PageUp},   {VK_NEXT, false, false, PAGE_ACTION::PageDown},
    {VK_SPACE, false, false, PAGE_ACTION::PageDown}, {VK_SPACE, true, false, PAGE_ACTION::PageUp},
    {VK_HOME, false, false, PAGE_ACTION::Top},       {VK_END, false, false, PAGE_ACTION::Bottom},
    {VK_HOME, false, true, PAGE_ACTION::Top},        {VK_END, false, true, PAGE_ACTION::Bottom},
    {VK_ESCAPE, false, false, PAGE_ACTION::Close},   {'W', false, true, PAGE_ACTION::Close},
};

POINT PointOf(LPARAM lParam) {
    // The casts to short keep the sign, so a coordinate word of 0xFFFF reads as -1 and not 65535.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

} // namespace

void CPageView::LayOut(LONG nWidth, LONG nHeight, CTextMeasure& measure) {
    const FONT_METRICS body = measure.Metrics(BodyFont());
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    // The bar's width has to be known first, since the page is laid out in what remains. An
    // average character of 6 pixels gives a bar of 12, and one of 3 gives the minimum of 8.
    m_nBarWidth = std::max(2 * body.nAveCharWidth, 8);
    m_layout = LayOutPage(m_page, nWidth - m_nBarWidth, measure);
    m_nScroll = 0;
}

// Laid out again for the new width, the view keeps the part of the page it showed at
// its top, as near as the new lines allow.
void CPageView::OnSize(HWND hWnd, LONG nWidth, LONG nHeight) {
    if (nWidth == m_nWidth && nHeight == m_nHeight) return;
    // Both values are read before LayOut, which replaces the layout and sets the scroll to 0. The
    // floor of 1 keeps the division below valid for an empty page.
    const LONG nOldHeight = std::max<LONG>(m_layout.nHeight, 1), nOldScroll = m_nScroll;
    CDriverMeasure measure;
    LayOut(nWidth, nHeight, measure);
    // Scales the position with the page's height: 500 in a page of 2000 becomes 750 in one of
    // 3000. The product is taken in long long because it can outgrow a LONG.
    m_nScroll = std::clamp<LONG>(
        static_cast<LONG>(static_cast<long long>(nOldScroll) * m_layout.nHeight / nOldHeight), 0,
        MaxScroll());
    GetWindowSystem().Invalidate(hWnd);
}

LONG CPageView::MaxScroll() const { return std::max<LONG>(m_layout.nHeight - m_nHeight, 0); }

// A window of 400 with lines of 16 steps by 384, leaving one line in view for the reader. In a
// very low window the step is still a full line, so paging moves.
LONG CPageView::PageStep() const { return std::max<LONG>(m_nHeight - LineStep(), LineStep()); }

RECT CPageView::BarRect() const { return RECT{m_nWidth - m_nBarWidth, 0, m_nWidth, m_nHeight}; }

// The thumb is as long, against the bar, as the window is against the page.
RECT CPageView::ThumbRect() const {
    const RECT rcBar = BarRect();
    const LONG nPage = std::max<LONG>(m_layout.nHeight, 1);
    // A window of 400 on a page of 1600 gives a thumb of 100, leaving 300 to travel; at scroll 600
    // of 1200 its top is at 150.
    const LONG nLength = std::clamp<LONG>(m_nHeight * m_nHeight / nPage, m_nBarWidth, m_nHeight);
    const LONG nTravel = m_nHeight - nLength;
    const LONG nTop = MaxScroll() ? nTravel * m_nScroll / MaxScroll() : 0;
    return RECT{rcBar.left, nTop, rcBar.right, nTop + nLength};
}

void CPageView::Paint(CPainter& painter, const WINDOW_RECORD&) {
    painter.Fill(RECT{0, 0, m_nWidth - m_nBarWidth, m_nHeight}, PAGE_BACK);
    for (const PAGE_ITEM& item : m_layout.items) {
        const RECT rc = OffsetRect(item.rc, 0, -m_nScroll);
        // Items wholly above or below the window are skipped; the rest keep the list's order, so
        // text lands on its block's fill.
        if (rc.bottom <= 0 || rc.top >= m_nHeight) continue;
        switch (item.eKind) {
        case PAGE_ITEM_KIND::Fill:
            painter.Fill(rc, item.color);
            break;
        case PAGE_ITEM_KIND::Frame:
            painter.Frame(rc, item.color);
            break;
        case PAGE_ITEM_KIND::Text:
            painter.Text(rc, item.text, item.eAlign, item.font, item.color);
            break;
        }
    }
    // Painted last, so the bar covers any item that reaches into its column.
    PaintBar(painter);
}

void CPageView::PaintBar(CPainter& painter) const {
    const RECT rcBar = BarRect();
    painter.Fill(rcBar, BAR_TRACK);
    if (!MaxScroll()) return;
    const RECT rcThumb = ThumbRect();
    painter.Fill(rcThumb, Colors::Face);
    DrawRaisedEdge(painter, rcThumb);
}

LRESULT CPageView::WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    switch (nMessage) {
    case WM_SIZE:
        OnSize(hWnd, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(hWnd, static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_MOUSEWHEEL:
        OnWheel(hWnd, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(hWnd, lParam);
        return 0;
    case WM_CLOSE:
        Act(hWnd, PAGE_ACTION::Close);
        return 0;
    default:
        return 0;
    }
}

void CPageView::OnKeyDown(HWND hWnd, UINT nVirtKey, LPARAM lKeyData) {
    const bool bShift = (lKeyData & KEYDATA_SHIFT) != 0, bControl = (lKeyData & KEYDATA_CONTROL) != 0;
    for (const KEY_ACTION& key : KEY_ACTIONS) {
        // Modifiers must match exactly: Shift+Down finds no entry and does nothing.
        if (key.nVirtKey != nVirtKey || key.bShift != bShift || key.bControl != bControl) continue;
        Act(hWnd, key.eAction);
        return;
    }
}

void CPageView::OnWheel(HWND hWnd, int nDelta) {
    // A positive delta moves towards the top. With lines of 16, a notch of 120 scrolls 48 pixels;
    // multiplying before dividing lets a delta of 40 still give 16.
    ScrollTo(hWnd, m_nScroll - nDelta * WHEEL_LINES * LineStep() / WHEEL_DELTA);
}

void CPageView::OnButtonDown(HWND hWnd, LPARAM lParam) {
    const POINT pt = PointOf(lParam);
    if (!PtInRect(BarRect(), pt)) return;
    const RECT rcThumb = ThumbRect();
    // Both tests use the thumb as it was before any scrolling, so one press pages at most once. A
    // press on the thumb itself does nothing.
    if (pt.y < rcThumb.top) Act(hWnd, PAGE_ACTION::PageUp);
    if (pt.y >= rcThumb.bottom) Act(hWnd, PAGE_ACTION::PageDown);
}

void CPageView::Act(HWND hWnd, PAGE_ACTION eAction) {
    switch (eAction) {
    case PAGE_ACTION::LineUp:
        return ScrollTo(hWnd, m_nScroll - LineStep());
    case PAGE_ACTION::LineDown:
        return ScrollTo(hWnd, m_nScroll + LineStep());
    case PAGE_ACTION::PageUp:
        return ScrollTo(hWnd, m_nScroll - PageStep());
    case PAGE_ACTION::PageDown:
        return ScrollTo(hWnd, m_nScroll + PageStep());
    case PAGE_ACTION::Top:
        return ScrollTo(hWnd, 0);
    case PAGE_ACTION::Bottom:
        return ScrollTo(hWnd, MaxScroll());
    case PAGE_ACTION::Close:
        // This view is the window's own: it goes with the window, so nothing follows.
        GetWindowSystem().DestroyWindow(hWnd);
        return;
    }
}

void CPageView::ScrollTo(HWND hWnd, LONG nPos) {
    // The limits are applied here, so callers may pass positions before the top or past the end.
    const LONG nScroll = std::clamp<LONG>(nPos, 0, MaxScroll());
    if (nScroll == m_nScroll) return;
    m_nScroll = nScroll;
    GetWindowSystem().Invalidate(hWnd);
}
