// The whole terminal screen from the shown surfaces.
//
// Each top-level surface is centred in the terminal inside a frame with its caption in
// the top edge, the oldest first, so a modal dialog lies centred over its owner. Rules
// that run into a surface's sides join its frame as tees. The last row is a status line
// when the frame leaves it free. A terminal too small for the first surface shows one
// line saying the size it needs instead, above the status line; the surfaces come back
// when it fits.
#pragma once

#include "platform/drivers/terminal/CellGrid.h"
#include "platform/window/DisplayDriver.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SHOWN_SURFACE {
    SURFACE_ID id{0};
    const CCellGrid* pCells{nullptr};
    std::u16string_view caption;
};

// Where a surface's first cell went on the screen.
struct SURFACE_PLACE {
    SURFACE_ID id{0};
    int nCol{0};
    int nRow{0};
    int nCols{0};
    int nRows{0};
};

struct COMPOSED_SCREEN {
    CCellGrid cells;
    std::vector<SURFACE_PLACE> places; // as the surfaces were given; empty when too small
    bool bTooSmall{false};
};

// The cells a surface needs on screen, its frame included.
int FramedCols(const CCellGrid& cells);
int FramedRows(const CCellGrid& cells);

// The first of texts (longest first) that fits a status line nCols wide; the last when
// none does.
std::u16string_view FittingStatus(std::span<const std::u16string_view> texts, int nCols);

COMPOSED_SCREEN ComposeScreen(int nCols, int nRows, const std::vector<SHOWN_SURFACE>& surfaces,
                              std::u16string_view status);
