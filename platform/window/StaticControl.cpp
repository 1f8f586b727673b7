/*
 * Draws labels and icons straight from a window record and keeps no state between calls. Paint
 * lays down the background and frame first, then the type bits of the style choose between an
 * icon, centred lines and one left-aligned line. Text takes its font from the top-level window.
 * WndProc handles the middle button itself and leaves other messages to CControl.
 */
#include "platform/window/StaticControl.h"

#include "platform/window/DialogClipboard.h"

#include "platform/resource/IconDirectory.h"
#include "platform/window/DevicePixels.h"
#include "platform/window/Rect.h"
#include "platform/window/WindowSystem.h"

namespace {

constexpr LONG TEXT_MARGIN = 2; // between a border and the text

} // namespace

void CStaticControl::Paint(CPainter& painter, const WINDOW_RECORD& window) {
    const bool bBorder = (window.dwStyle & WS_BORDER) != 0;
    painter.Fill(window.rect, bBorder ? Colors::Window : Colors::Dialog);
    if (bBorder) painter.Frame(window.rect, Colors::Black);
    // The type is a number, not a set of flags, so it is masked and compared whole: SS_ICON (3)
    // contains the bit of SS_CENTER (1), and a bit test would take an icon for centred text.
    const DWORD dwType = window.dwStyle & SS_TYPEMASK;
    if (dwType == SS_ICON) {
        PaintIcon(painter, window);
        return;
    }
    const WINDOW_RECORD* pTop = GetWindowSystem().TopLevelOf(window.hWnd);
    if (!pTop) return;
    const COLOR color = window.IsEnabled() ? Colors::Text : Colors::Disabled;
    if (dwType == SS_CENTER) {
        painter.Text(window.rect, window.strText.Str(), TEXT_ALIGN::CenterLines, pTop->Font(), color);
        return;
    }
    const RECT rcText =
        bBorder ? InflateRect(window.rect, -DevicePixels(TEXT_MARGIN), -DevicePixels(1)) : window.rect;
    painter.Text(rcText, window.strText.Str(), TEXT_ALIGN::LeftOneLine, pTop->Font(), color);
}

void CStaticControl::PaintIcon(CPainter& painter, const WINDOW_RECORD& window) {
    // The image that fits the box at the display's pixel factor, which the painter applies.
    const LONG nScale = DevicePixels(1);
    // The box is in device pixels, so it is divided back first: a box 64 wide at a factor of 2
    // asks for an image 32 wide.
    const std::span<const BYTE> image =
        FindIconImage(window.wIconID, RectWidth(window.rect) / nScale, RectHeight(window.rect) / nScale);
    if (!image.empty()) painter.Icon(window.rect.left, window.rect.top, image);
}

LRESULT CStaticControl::WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    if (nMessage == WM_MBUTTONDOWN) {
        OnMiddleClick(hWnd);
        return 0;
    }
    return CControl::WndProc(hWnd, nMessage, wParam, lParam);
}
