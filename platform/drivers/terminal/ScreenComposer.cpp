#include "platform/drivers/terminal/ScreenComposer.h"

#include <algorithm>
#include <string>

namespace {

constexpr int FRAME_CELLS = 2;   // one each side
constexpr int STATUS_ROWS = 1;   // the last row
constexpr int STATUS_INDENT = 1; // cells before the status text
constexpr COLOR FRAME_COLOR = Colors::DarkShadow;

constexpr CELL PLAIN_CELL{U' ', Colors::Text, Colors::Dialog, 0, CellFlag::Plain};

std::u16string Number(int n) {
    std::u16string text;
    const std::string digits = std::to_string(n);
    text.assign(digits.begin(), digits.end());
    return text;
}

// Text across the screen row nRow from nCol, as far as nEnd, in the cell style given.
void Write(CCellGrid& screen, int nCol, int nEnd, int nRow, std::u16string_view text, const CELL& style) {
    for (char16_t ch : text) {
        if (nCol >= std::min(nEnd, screen.Cols())) return;
        if (nCol >= 0 && screen.Contains(nCol, nRow)) {
            CELL& cell = screen.At(nCol, nRow);
            cell = style;
            // One cell per UTF-16 unit: captions and status texts are the window system's
            // short texts; a character outside the first plane shows as a replacement.
            cell.ch = ch >= 0xD800 && ch < 0xE000 ? U'\uFFFD' : char32_t(ch);
        }
        ++nCol;
    }
}

void FrameCell(CCellGrid& screen, int nCol, int nRow, BYTE nArms) {
    if (!screen.Contains(nCol, nRow)) return;
    screen.At(nCol, nRow) = CELL{U' ', FRAME_COLOR, Colors::Dialog, nArms, 0};
}

// The frame round a surface whose cells start at (nCol, nRow), with the caption centred
// in its top edge and tees where the surface's own lines meet it.
void DrawFrame(CCellGrid& screen, const SURFACE_PLACE& place, const CCellGrid& cells, std::u16string_view caption) {
    const int nLeft = place.nCol - 1, nTop = place.nRow - 1;
    const int nRight = place.nCol + place.nCols, nBottom = place.nRow + place.nRows;
    using namespace CellLine;
    FrameCell(screen, nLeft, nTop, Right | Down);
    FrameCell(screen, nRight, nTop, Left | Down);
    FrameCell(screen, nLeft, nBottom, Right | Up);
    FrameCell(screen, nRight, nBottom, Left | Up);
    for (int nCol = 0; nCol < place.nCols; ++nCol) {
        FrameCell(screen, place.nCol + nCol, nTop, BYTE(Left | Right | (cells.At(nCol, 0).nLines & Up ? Down : 0)));
        FrameCell(screen, place.nCol + nCol, nBottom,
                  BYTE(Left | Right | (cells.At(nCol, place.nRows - 1).nLines & Down ? Up : 0)));
    }
    for (int nRow = 0; nRow < place.nRows; ++nRow) {
        FrameCell(screen, nLeft, place.nRow + nRow, BYTE(Up | Down | (cells.At(0, nRow).nLines & Left ? Right : 0)));
        FrameCell(screen, nRight, place.nRow + nRow,
                  BYTE(Up | Down | (cells.At(place.nCols - 1, nRow).nLines & Right ? Left : 0)));
    }
    if (caption.empty()) return;
    const std::u16string title = u" " + std::u16string(caption) + u" ";
    const int nWidth = std::min<int>(static_cast<int>(title.size()), place.nCols);
    const int nStart = place.nCol + (place.nCols - nWidth) / 2;
    Write(screen, nStart, nStart + nWidth, nTop, title, CELL{U' ', Colors::Text, Colors::Dialog, 0, CellFlag::Bold});
}

void CopyCells(CCellGrid& screen, const SURFACE_PLACE& place, const CCellGrid& cells) {
    for (int nRow = 0; nRow < place.nRows; ++nRow)
        for (int nCol = 0; nCol < place.nCols; ++nCol)
            if (screen.Contains(place.nCol + nCol, place.nRow + nRow))
                screen.At(place.nCol + nCol, place.nRow + nRow) = cells.At(nCol, nRow);
}

void TooSmall(COMPOSED_SCREEN& screen, int nCols, int nRows, const SHOWN_SURFACE& first) {
    std::u16string text = std::u16string(first.caption.empty() ? u"This program" : first.caption) +
                          u" needs a terminal of " + Number(FramedCols(*first.pCells)) + u" x " +
                          Number(FramedRows(*first.pCells)) + u"; this one is " + Number(nCols) + u" x " +
                          Number(nRows) + u".";
    const int nWidth = std::min<int>(static_cast<int>(text.size()), nCols);
    Write(screen.cells, (nCols - nWidth) / 2, nCols, nRows / 2, text, PLAIN_CELL);
    screen.bTooSmall = true;
}

} // namespace

int FramedCols(const CCellGrid& cells) { return cells.Cols() + FRAME_CELLS; }
int FramedRows(const CCellGrid& cells) { return cells.Rows() + FRAME_CELLS; }

COMPOSED_SCREEN ComposeScreen(int nCols, int nRows, const std::vector<SHOWN_SURFACE>& surfaces,
                              std::u16string_view status) {
    COMPOSED_SCREEN screen;
    screen.cells.Resize(std::max(0, nCols), std::max(0, nRows), PLAIN_CELL);
    if (surfaces.empty()) return screen;
    const CCellGrid& first = *surfaces.front().pCells;
    if (FramedCols(first) > nCols || FramedRows(first) > nRows) {
        TooSmall(screen, nCols, nRows, surfaces.front());
        return screen;
    }
    // Centred in the rows above the status line when there is room for one.
    const bool bStatus = FramedRows(first) + STATUS_ROWS <= nRows;
    const int nUsableRows = bStatus ? nRows - STATUS_ROWS : nRows;
    int nLowestRow = 0;
    for (const SHOWN_SURFACE& surface : surfaces) {
        const CCellGrid& cells = *surface.pCells;
        SURFACE_PLACE place{surface.id, (nCols - cells.Cols()) / 2, (nUsableRows - cells.Rows()) / 2, cells.Cols(),
                            cells.Rows()};
        screen.places.push_back(place);
        if (cells.Cols() == 0 || cells.Rows() == 0) continue;
        DrawFrame(screen.cells, place, cells, surface.caption);
        CopyCells(screen.cells, place, cells);
        nLowestRow = std::max(nLowestRow, place.nRow + place.nRows + 1);
    }
    if (bStatus && nLowestRow < nRows - 1)
        Write(screen.cells, STATUS_INDENT, nCols, nRows - 1, status, PLAIN_CELL);
    return screen;
}
