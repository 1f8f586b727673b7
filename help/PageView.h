// The help window's page: the laid-out page under a scroll position, with a scroll bar
// along the right edge. It is the window's own class behaviour, so every key, wheel turn
// and close request that reaches the window comes here:
//
//     Up, Down                 one line
//     Page Up, Page Down       one window less a line (Space, Shift+Space the same)
//     Home, End                the top, the bottom
//     the wheel                three lines a notch
//     a press on the bar       a page towards the press
//     Escape, Ctrl+W, close    the window goes
//
// A new size of the window (WM_SIZE) lays the page out again at its new width.
#pragma once

#include "help/HelpPage.h"
#include "help/PageLayout.h"
#include "platform/window/Control.h"

// What a key, a wheel turn or a press on the scroll bar asks of the view.
enum class PAGE_ACTION { LineUp, LineDown, PageUp, PageDown, Top, Bottom, Close };

class CPageView final : public CControl {
public:
    explicit CPageView(HELP_PAGE page) : m_page(std::move(page)) {}

    // Lays the page out for a client area of nWidth x nHeight pixels, scrolled to the top.
    void LayOut(LONG nWidth, LONG nHeight, CTextMeasure& measure);

    void Paint(CPainter& painter, const WINDOW_RECORD& window) override;
    LRESULT WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) override;

    // Where the view is, in page pixels from the top, and how far it can go.
    LONG ScrollPos() const { return m_nScroll; }
    LONG MaxScroll() const;
    LONG LineStep() const { return m_layout.nLineHeight; }
    LONG PageStep() const;
    const PAGE_LAYOUT& Layout() const { return m_layout; }

private:
    RECT BarRect() const;
    RECT ThumbRect() const;
    void PaintBar(CPainter& painter) const;

    void OnKeyDown(HWND hWnd, UINT nVirtKey, LPARAM lKeyData);
    void OnSize(HWND hWnd, LONG nWidth, LONG nHeight);
    void OnWheel(HWND hWnd, int nDelta);
    void OnButtonDown(HWND hWnd, LPARAM lParam);
    // Acts on the view; the window is gone after Close.
    void Act(HWND hWnd, PAGE_ACTION eAction);
    void ScrollTo(HWND hWnd, LONG nPos);

    HELP_PAGE m_page;
    PAGE_LAYOUT m_layout;
    LONG m_nWidth{0};
    LONG m_nHeight{0};
    LONG m_nBarWidth{0};
    LONG m_nScroll{0};
};
