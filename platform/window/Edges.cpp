/*
 * Builds each two-line edge from an outer bevel on the rim of the rectangle and an inner one set
 * in by the width of the outer.
 */
#include "platform/window/Edges.h"

#include "platform/window/DevicePixels.h"
#include "platform/window/Rect.h"

void DrawBevel(CPainter& painter, const RECT& rc, COLOR a, COLOR b) {
    painter.Bevel(rc, a, b, DevicePixels(1));
}

void DrawRaisedEdge(CPainter& painter, const RECT& rc) {
    const LONG n = DevicePixels(1);
    DrawBevel(painter, rc, Colors::Highlight, Colors::DarkShadow);
    // When DevicePixels(1) is 2, the outer bevel covers pixels 0 and 1, so this one starts at 2.
    DrawBevel(painter, InflateRect(rc, -n, -n), Colors::Face, Colors::Shadow);
}

void DrawSunkenEdge(CPainter& painter, const RECT& rc) {
    const LONG n = DevicePixels(1);
    DrawBevel(painter, rc, Colors::DarkShadow, Colors::Highlight);
    DrawBevel(painter, InflateRect(rc, -n, -n), Colors::Shadow, Colors::Face);
}
