// How the terminal driver's pixels become character cells.
//
// The window system lays dialogs out in pixels from dialog units and the font's
// metrics; the terminal driver picks those metrics and the size of a cell so that the
// layout lands on whole cells. A font's average character is half its point size wide
// and its point size high, so the keypad's 16-point dialog units are 2 x 2 pixels and
// an 8-point dialog's are 1 x 1: dialogs keep the sizes they have to each other in a
// window. A cell is 19/4 pixels wide and 34/3 high, which puts the keypad's keys, 19 x 17
// units apart, exactly 8 columns and 3 rows apart, and makes a 16-pixel command-bar
// picture three cells wide.
//
// A rectangle covers the cells whose centres lie inside it. That is also how a click
// comes back: the centre of the cell clicked is the pixel handed to the window system,
// so a click lands in the control whose cells were drawn there.
#pragma once

#include "platform/base/Types.h"
#include "platform/window/Painter.h"

// nPixels pixels make nCells cells.
struct CELL_RATIO {
    int nPixels{1};
    int nCells{1};
};

constexpr CELL_RATIO COLUMN_RATIO{19, 4};
constexpr CELL_RATIO ROW_RATIO{34, 3};

// A half-open range of cells, [nFirst, nEnd).
struct CELL_RANGE {
    int nFirst{0};
    int nEnd{0};
    constexpr int Count() const { return nEnd > nFirst ? nEnd - nFirst : 0; }
    constexpr bool IsEmpty() const { return nEnd <= nFirst; }
    constexpr bool Contains(int n) const { return n >= nFirst && n < nEnd; }
    constexpr bool operator==(const CELL_RANGE&) const = default;
};

// Columns and rows of cells.
struct CELL_RECT {
    CELL_RANGE cols;
    CELL_RANGE rows;
    constexpr bool IsEmpty() const { return cols.IsEmpty() || rows.IsEmpty(); }
    constexpr bool operator==(const CELL_RECT&) const = default;
};

namespace CellScale {

constexpr int FloorDiv(long long a, long long b) {
    return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b));
}
constexpr int CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

// The cells whose centres lie in the pixels [nFrom, nTo).
constexpr CELL_RANGE Covered(CELL_RATIO ratio, long long nFrom, long long nTo) {
    // The centre of cell c is (2c + 1) * nPixels / (2 * nCells).
    const long long nTwoCells = 2LL * ratio.nCells, nTwoPixels = 2LL * ratio.nPixels;
    return CELL_RANGE{CeilDiv(nTwoCells * nFrom - ratio.nPixels, nTwoPixels),
                      CeilDiv(nTwoCells * nTo - ratio.nPixels, nTwoPixels)};
}

// The cell holding the point at half a pixel times nTwicePixel: the middle of a span
// [a, b) is at a + b.
constexpr int CellOfTwice(CELL_RATIO ratio, long long nTwicePixel) {
    return FloorDiv(nTwicePixel * ratio.nCells, 2LL * ratio.nPixels);
}

// The pixel at the centre of cell nCell.
constexpr int CentreOf(CELL_RATIO ratio, int nCell) {
    return FloorDiv((2LL * nCell + 1) * ratio.nPixels, 2LL * ratio.nCells);
}

// How many whole cells nPixels pixels hold.
constexpr int WholeCells(CELL_RATIO ratio, int nPixels) {
    return FloorDiv(1LL * nPixels * ratio.nCells, ratio.nPixels);
}

constexpr CELL_RECT CoveredRect(const RECT& rc) {
    return CELL_RECT{Covered(COLUMN_RATIO, rc.left, rc.right), Covered(ROW_RATIO, rc.top, rc.bottom)};
}

// The font's measures in the driver's pixels: every font draws one character per cell,
// but a dialog's units follow its point size.
constexpr FONT_METRICS MetricsOf(const FONT_SPEC& font) {
    const int nPoints = font.nPointSize > 1 ? font.nPointSize : 2;
    return FONT_METRICS{nPoints / 2, nPoints};
}

} // namespace CellScale
