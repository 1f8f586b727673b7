#include "platform/drivers/terminal/FocusCursor.h"

#include "platform/drivers/terminal/CellScale.h"
#include "platform/window/WindowSystem.h"

namespace {

// A control's cells on the screen.
CELL_RECT CellsOf(const WINDOW_RECORD& window, const SURFACE_PLACE& place) {
    const CELL_RECT cells = CellScale::CoveredRect(window.rect);
    return CELL_RECT{CELL_RANGE{cells.cols.nFirst + place.nCol, cells.cols.nEnd + place.nCol},
                     CELL_RANGE{cells.rows.nFirst + place.nRow, cells.rows.nEnd + place.nRow}};
}

bool IsShownText(const CELL& cell) { return cell.nLines == 0 && cell.ch != U' ' && cell.ch != U'\0'; }

// The dialog's text line: its first static control that shows text.
const WINDOW_RECORD* TextLine(const WINDOW_RECORD& top) {
    CWindowSystem& windows = GetWindowSystem();
    for (HWND hChild : top.children) {
        const WINDOW_RECORD* pChild = windows.Find(hChild);
        if (pChild && pChild->windowClass == WINDOW_CLASS::Static &&
            (pChild->dwStyle & SS_TYPEMASK) != SS_ICON)
            return pChild;
    }
    return nullptr;
}

// The cell after the last character the control shows, or its first cell when it
// shows none; kept inside the control.
std::optional<CELL_POINT> EndOfText(const CCellGrid& screen, const CELL_RECT& cells) {
    if (cells.IsEmpty()) return std::nullopt;
    std::optional<CELL_POINT> end;
    for (int nRow = cells.rows.nFirst; nRow < cells.rows.nEnd; ++nRow)
        for (int nCol = cells.cols.nFirst; nCol < cells.cols.nEnd; ++nCol)
            if (screen.Contains(nCol, nRow) && IsShownText(screen.At(nCol, nRow)))
                end = CELL_POINT{std::min(nCol + 1, cells.cols.nEnd - 1), nRow};
    return end ? end : CELL_POINT{cells.cols.nFirst, cells.rows.nFirst};
}

// The first character the focus mark reverses (a command bar marks only its focused
// button's label), else the cell showing the caption's first character, else the
// control's first shown cell.
std::optional<CELL_POINT> Caption(const CCellGrid& screen, const CELL_RECT& cells, std::u16string_view text) {
    if (cells.IsEmpty()) return std::nullopt;
    const std::size_t nFirst = text.find_first_not_of(u'&');
    const char32_t chCaption = nFirst == std::u16string_view::npos ? U'\0' : char32_t(text[nFirst]);
    std::optional<CELL_POINT> caption, shown;
    for (int nRow = cells.rows.nFirst; nRow < cells.rows.nEnd; ++nRow)
        for (int nCol = cells.cols.nFirst; nCol < cells.cols.nEnd; ++nCol) {
            if (!screen.Contains(nCol, nRow) || !IsShownText(screen.At(nCol, nRow))) continue;
            if (screen.At(nCol, nRow).nFlags & CellFlag::Reverse) return CELL_POINT{nCol, nRow};
            if (!caption && screen.At(nCol, nRow).ch == chCaption) caption = CELL_POINT{nCol, nRow};
            if (!shown) shown = CELL_POINT{nCol, nRow};
        }
    if (caption) return caption;
    return shown ? shown : CELL_POINT{cells.cols.nFirst, cells.rows.nFirst};
}

} // namespace

std::optional<CELL_POINT> FocusCursor(const CCellGrid& screen, const SURFACE_PLACE& place, HWND hTop,
                                      bool bTyping) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pTop = windows.Find(hTop);
    if (!pTop) return std::nullopt;
    if (bTyping)
        if (const WINDOW_RECORD* pLine = TextLine(*pTop)) return EndOfText(screen, CellsOf(*pLine, place));
    const WINDOW_RECORD* pFocus = windows.Find(windows.GetFocus(hTop));
    if (!pFocus || pFocus == pTop) return std::nullopt;
    return Caption(screen, CellsOf(*pFocus, place), pFocus->strText.Str());
}
