// The behaviour of a window class: how a window of that class paints itself and what it
// does with the messages that reach the window system's own handling (DefWindowProc).
// One object per window, so a control keeps its own state (pressed, hovered) here.
#pragma once

#include "platform/base/Types.h"
#include "platform/window/Painter.h"

struct WINDOW_RECORD;

class CControl {
public:
    virtual ~CControl() = default;

    // Draws the window into its rectangle; the painter is already clipped to what needs it.
    virtual void Paint(CPainter& painter, const WINDOW_RECORD& window) = 0;

    // The class's handling of a message. The record may be gone once this has sent a
    // message on, so implementations send last.
    virtual LRESULT WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
};
