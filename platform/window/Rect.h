// Rectangle arithmetic, right and bottom exclusive.
#pragma once

#include "platform/base/Types.h"

#include <algorithm>

constexpr bool IsRectEmpty(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

// From left 0 to right 10, x = 9 is inside and 10 is not, so adjoining rectangles share no point.
constexpr bool PtInRect(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

constexpr RECT IntersectRect(const RECT& a, const RECT& b) {
    RECT rc{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    // Disjoint inputs give crossed edges, such as left 20 and right 10, which become the zero
    // rectangle.
    return IsRectEmpty(rc) ? RECT{} : rc;
}

constexpr RECT UnionRect(const RECT& a, const RECT& b) {
    // Without this an empty RECT{} would stretch the union to (0, 0).
    if (IsRectEmpty(a)) return b;
    if (IsRectEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

constexpr RECT OffsetRect(const RECT& rc, LONG dx, LONG dy) {
    return RECT{rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy};
}

// Negative amounts shrink: with dx -2, a width of 10 becomes 6, and 3 becomes -1, which
// IsRectEmpty counts as empty.
constexpr RECT InflateRect(const RECT& rc, LONG dx, LONG dy) {
    return RECT{rc.left - dx, rc.top - dy, rc.right + dx, rc.bottom + dy};
}

constexpr LONG RectWidth(const RECT& rc) { return rc.right - rc.left; }
constexpr LONG RectHeight(const RECT& rc) { return rc.bottom - rc.top; }
