// Painting: what is invalid is drawn through the driver's painter and presented.
//
// The message loop paints every shown top-level window once its queue is empty;
// UpdateWindow paints one window at once. A top-level window keeps the part of its own
// surface to repaint (its background and whatever lies on it); a control keeps a flag.
// A visible tool tip lies above everything and is drawn again whenever anything was.
#pragma once

#include "platform/window/WindowRecord.h"

class CWindowPainter {
public:
    // Paints every shown top-level window that needs it.
    static void PaintPending();
    // Paints hWnd now if it needs it and presents it; false for a stale handle.
    static bool Update(HWND hWnd);

private:
    static bool NeedsPaint(const WINDOW_RECORD& top);
    static void PaintTopLevel(WINDOW_RECORD& top);
    static void PaintControl(CPainter& painter, WINDOW_RECORD& top, WINDOW_RECORD& control);
    static void PaintToolTip(CPainter& painter, WINDOW_RECORD& top);
};
