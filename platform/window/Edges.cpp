#include "platform/window/Edges.h"

#include "platform/window/DevicePixels.h"
#include "platform/window/Rect.h"

void DrawBevel(CPainter& painter, const RECT& rc, COLOR a, COLOR b) {
    if (IsRectEmpty(rc)) return;
    const LONG n = DevicePixels(1);
    painter.Fill(RECT{rc.left, rc.top, rc.right, rc.top + n}, a);
    painter.Fill(RECT{rc.left, rc.top, rc.left + n, rc.bottom}, a);
    painter.Fill(RECT{rc.left, rc.bottom - n, rc.right, rc.bottom}, b);
    painter.Fill(RECT{rc.right - n, rc.top, rc.right, rc.bottom}, b);
}

void DrawRaisedEdge(CPainter& painter, const RECT& rc) {
    const LONG n = DevicePixels(1);
    DrawBevel(painter, rc, Colors::Highlight, Colors::DarkShadow);
    DrawBevel(painter, InflateRect(rc, -n, -n), Colors::Face, Colors::Shadow);
}

void DrawSunkenEdge(CPainter& painter, const RECT& rc) {
    const LONG n = DevicePixels(1);
    DrawBevel(painter, rc, Colors::DarkShadow, Colors::Highlight);
    DrawBevel(painter, InflateRect(rc, -n, -n), Colors::Shadow, Colors::Face);
}
