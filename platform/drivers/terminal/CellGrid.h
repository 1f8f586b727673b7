// A rectangle of character cells: what the terminal driver paints and puts on screen.
//
// A cell holds one character with its colours and attributes, or a piece of line
// drawing: the arms of a box-drawing character (up, down, left, right), so that lines
// drawn across each other join into corners and tees when they are shown.
#pragma once

#include "platform/base/Color.h"
#include "platform/base/Types.h"
#include "platform/window/Painter.h"

#include <optional>
#include <vector>

namespace CellLine {
constexpr BYTE Up = 1;
constexpr BYTE Down = 2;
constexpr BYTE Left = 4;
constexpr BYTE Right = 8;
constexpr BYTE Arms = Up | Down | Left | Right;
constexpr BYTE Heavy = 16; // the arms are drawn heavy (a pressed button's frame)
} // namespace CellLine

namespace CellFlag {
constexpr BYTE Reverse = 1;   // foreground and background swapped
constexpr BYTE Bold = 2;      // brighter or heavier type
constexpr BYTE Underline = 4; // a line under the cell
constexpr BYTE Plain = 8;     // the terminal's own colours, not the dialog's
} // namespace CellFlag

// One cell's place: a column and a row.
struct CELL_POINT {
    int nCol{0};
    int nRow{0};
    constexpr bool operator==(const CELL_POINT&) const = default;
};

struct CELL {
    char32_t ch{U' '};
    COLOR fg{Colors::Text};
    COLOR bg{Colors::Dialog};
    BYTE nLines{0}; // CellLine arms; when any is set the arms are shown, not ch
    BYTE nFlags{0}; // CellFlag bits
    constexpr bool operator==(const CELL&) const = default;
};

class CCellGrid {
public:
    CCellGrid() = default;
    CCellGrid(int nCols, int nRows, const CELL& fill = CELL{}) { Resize(nCols, nRows, fill); }

    void Resize(int nCols, int nRows, const CELL& fill = CELL{});
    int Cols() const { return m_nCols; }
    int Rows() const { return m_nRows; }
    bool Contains(int nCol, int nRow) const {
        return nCol >= 0 && nCol < m_nCols && nRow >= 0 && nRow < m_nRows;
    }
    // Both must be inside the grid.
    CELL& At(int nCol, int nRow) { return m_cells[Index(nCol, nRow)]; }
    const CELL& At(int nCol, int nRow) const { return m_cells[Index(nCol, nRow)]; }

    // Text that stands for a picture but runs past it (a command-bar button's word): a
    // press on any of its cells is a press on the picture, at the pixel given. A new
    // link replaces those it overlaps.
    void Link(int nRow, int nFirstCol, int nEndCol, POINT target);
    // The pixel a press on the cell goes to, where the cell is linked.
    std::optional<POINT> LinkAt(int nCol, int nRow) const;

private:
    std::size_t Index(int nCol, int nRow) const {
        return static_cast<std::size_t>(nRow) * static_cast<std::size_t>(m_nCols) +
               static_cast<std::size_t>(nCol);
    }

    struct LINK {
        int nRow, nFirstCol, nEndCol;
        POINT target;
    };
    std::vector<CELL> m_cells;
    std::vector<LINK> m_links;
    int m_nCols{0};
    int m_nRows{0};
};
