#include "platform/drivers/terminal/ScreenComposer.h"

#include <algorithm>
#include <iterator>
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
// in its top edge.
void DrawFrame(CCellGrid& screen, const SURFACE_PLACE& place, std::u16string_view caption) {
    const int nLeft = place.nCol - 1, nTop = place.nRow - 1;
    const int nRight = place.nCol + place.nCols, nBottom = place.nRow + place.nRows;
    using namespace CellLine;
    FrameCell(screen, nLeft, nTop, Right | Down);
    FrameCell(screen, nRight, nTop, Left | Down);
    FrameCell(screen, nLeft, nBottom, Right | Up);
    FrameCell(screen, nRight, nBottom, Left | Up);
    for (int nCol = 0; nCol < place.nCols; ++nCol) {
        FrameCell(screen, place.nCol + nCol, nTop, Left | Right);
        FrameCell(screen, place.nCol + nCol, nBottom, Left | Right);
    }
    for (int nRow = 0; nRow < place.nRows; ++nRow) {
        FrameCell(screen, nLeft, place.nRow + nRow, Up | Down);
        FrameCell(screen, nRight, place.nRow + nRow, Up | Down);
    }
    if (caption.empty()) return;
    const std::u16string title = u" " + std::u16string(caption) + u" ";
    const int nWidth = std::min<int>(static_cast<int>(title.size()), place.nCols);
    const int nStart = place.nCol + (place.nCols - nWidth) / 2;
    Write(screen, nStart, nStart + nWidth, nTop, title,
          CELL{U' ', Colors::Text, Colors::Dialog, 0, CellFlag::Bold});
}

// A dialog over another stands clear of it: a cell of bare face all round, inside the
// frame of the dialog below, whose caption stays in view.
void ClearMargin(CCellGrid& screen, const SURFACE_PLACE& place, const SURFACE_PLACE& below) {
    for (int nRow = place.nRow - 2; nRow < place.nRow + place.nRows + 2; ++nRow)
        for (int nCol = place.nCol - 2; nCol < place.nCol + place.nCols + 2; ++nCol) {
            const bool bInside = nRow >= below.nRow && nRow < below.nRow + below.nRows &&
                                 nCol >= below.nCol && nCol < below.nCol + below.nCols;
            if (bInside && screen.Contains(nCol, nRow)) screen.At(nCol, nRow) = CELL{};
        }
}

// Where a rule on the screen runs into a frame's side from inside, the side becomes a
// tee. Done once everything is on screen, so a rule a dialog above has covered makes none.
void JoinFrames(CCellGrid& screen, const std::vector<SURFACE_PLACE>& places) {
    using namespace CellLine;
    auto Join = [&](int nFrameCol, int nInsideCol, int nRow, BYTE nFrom, BYTE nArm) {
        if (!screen.Contains(nFrameCol, nRow) || !screen.Contains(nInsideCol, nRow)) return;
        CELL& frame = screen.At(nFrameCol, nRow);
        if ((frame.nLines & Arms) == (Up | Down) && (screen.At(nInsideCol, nRow).nLines & nFrom))
            frame.nLines |= nArm;
    };
    for (const SURFACE_PLACE& place : places)
        for (int nRow = place.nRow; nRow < place.nRow + place.nRows; ++nRow) {
            Join(place.nCol - 1, place.nCol, nRow, Left, Right);
            Join(place.nCol + place.nCols, place.nCol + place.nCols - 1, nRow, Right, Left);
        }
}

void CopyCells(CCellGrid& screen, const SURFACE_PLACE& place, const CCellGrid& cells) {
    for (int nRow = 0; nRow < place.nRows; ++nRow)
        for (int nCol = 0; nCol < place.nCols; ++nCol)
            if (screen.Contains(place.nCol + nCol, place.nRow + nRow))
                screen.At(place.nCol + nCol, place.nRow + nRow) = cells.At(nCol, nRow);
}

// The longest of the messages that fits: the size needed, the size there is.
void TooSmall(COMPOSED_SCREEN& screen, int nCols, int nRows, const SHOWN_SURFACE& first) {
    const std::u16string strName(first.caption.empty() ? u"The program" : first.caption);
    const std::u16string strNeeded =
        Number(FramedCols(*first.pCells)) + u" x " + Number(FramedRows(*first.pCells));
    const std::u16string messages[] = {
        strName + u" needs a terminal of " + strNeeded + u"; this one is " + Number(nCols) + u" x " +
            Number(nRows) + u".",
        strName + u" needs " + strNeeded + u".",
        u"Needs " + strNeeded,
    };
    std::u16string_view text = messages[std::size(messages) - 1];
    for (const std::u16string& message : messages)
        if (static_cast<int>(message.size()) <= nCols) {
            text = message;
            break;
        }
    const int nWidth = std::min<int>(static_cast<int>(text.size()), nCols);
    Write(screen.cells, (nCols - nWidth) / 2, nCols, nRows / 2, text, PLAIN_CELL);
    screen.bTooSmall = true;
}

} // namespace

int FramedCols(const CCellGrid& cells) { return cells.Cols() + FRAME_CELLS; }
int FramedRows(const CCellGrid& cells) { return cells.Rows() + FRAME_CELLS; }

std::u16string_view FittingStatus(std::span<const std::u16string_view> texts, int nCols) {
    for (std::u16string_view text : texts)
        if (static_cast<int>(text.size()) + STATUS_INDENT <= nCols) return text;
    return texts.empty() ? std::u16string_view() : texts.back();
}

COMPOSED_SCREEN ComposeScreen(int nCols, int nRows, const std::vector<SHOWN_SURFACE>& surfaces,
                              std::u16string_view status) {
    COMPOSED_SCREEN screen;
    screen.cells.Resize(std::max(0, nCols), std::max(0, nRows), PLAIN_CELL);
    if (surfaces.empty()) return screen;
    const CCellGrid& first = *surfaces.front().pCells;
    if (FramedCols(first) > nCols || FramedRows(first) > nRows) {
        TooSmall(screen, nCols, nRows, surfaces.front());
        // The keys still work: the status line says how to leave.
        if (nRows > 2) Write(screen.cells, STATUS_INDENT, nCols, nRows - 1, status, PLAIN_CELL);
        return screen;
    }
    // Centred in the rows above the status line when there is room for one.
    const bool bStatus = FramedRows(first) + STATUS_ROWS <= nRows;
    const int nUsableRows = bStatus ? nRows - STATUS_ROWS : nRows;
    int nLowestRow = 0;
    for (const SHOWN_SURFACE& surface : surfaces) {
        const CCellGrid& cells = *surface.pCells;
        SURFACE_PLACE place{surface.id, (nCols - cells.Cols()) / 2, (nUsableRows - cells.Rows()) / 2,
                            cells.Cols(), cells.Rows()};
        screen.places.push_back(place);
        if (cells.Cols() == 0 || cells.Rows() == 0) continue;
        if (screen.places.size() > 1)
            ClearMargin(screen.cells, place, screen.places[screen.places.size() - 2]);
        DrawFrame(screen.cells, place, surface.caption);
        CopyCells(screen.cells, place, cells);
        nLowestRow = std::max(nLowestRow, place.nRow + place.nRows + 1);
    }
    JoinFrames(screen.cells, screen.places);
    if (bStatus && nLowestRow < nRows - 1)
        Write(screen.cells, STATUS_INDENT, nCols, nRows - 1, status, PLAIN_CELL);
    return screen;
}
