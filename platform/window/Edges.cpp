#include "platform/window/Edges.h"

#include "platform/window/Rect.h"

void DrawBevel(CPainter& painter, const RECT& rc, COLOR a, COLOR b) {
    if (IsRectEmpty(rc)) return;
    painter.Fill(RECT{rc.left, rc.top, rc.right, rc.top + 1}, a);
    painter.Fill(RECT{rc.left, rc.top, rc.left + 1, rc.bottom}, a);
    painter.Fill(RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, b);
    painter.Fill(RECT{rc.right - 1, rc.top, rc.right, rc.bottom}, b);
}

void DrawRaisedEdge(CPainter& painter, const RECT& rc) {
    DrawBevel(painter, rc, Colors::Highlight, Colors::DarkShadow);
    DrawBevel(painter, InflateRect(rc, -1, -1), Colors::Face, Colors::Shadow);
}

void DrawSunkenEdge(CPainter& painter, const RECT& rc) {
    DrawBevel(painter, rc, Colors::DarkShadow, Colors::Highlight);
    DrawBevel(painter, InflateRect(rc, -1, -1), Colors::Shadow, Colors::Face);
}
