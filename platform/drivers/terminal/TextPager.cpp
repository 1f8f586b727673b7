/*
 * Shows a long text a screenful at a time, between a title bar and a row of key hints, until a key
 * leaves it or the terminal hangs up. Each turn of the loop wraps the text to the current width,
 * clamps the first line shown, draws, then takes one key or waits. With the clamp in that one
 * place, key handling may push the position out of range, and a resize needs only the next turn.
 * The position counts wrapped lines, so after a width change the same number may show other words.
 */
#include "platform/drivers/terminal/TextPager.h"

#include "platform/drivers/terminal/CodePoints.h"
#include "platform/drivers/terminal/ScreenComposer.h"

#include <algorithm>
#include <curses.h>

namespace {

constexpr int TITLE_ROWS = 1;
constexpr int HINT_ROWS = 1;
constexpr int WHEEL_LINES = 3;
constexpr std::uint32_t ESCAPE = 0x1B;
// The keys to use, longest first: the first that fits.
constexpr std::u16string_view HINTS[] = {
    u"Up, Down, Page Up, Page Down, Home, End: scroll    Esc or q: back",
    u"Arrows, Page Up/Down, Home, End: scroll  Esc or q: back",
    u"Up/Down: scroll  Esc or q: back",
    u"Esc or q: back",
    u"Esc: back",
};

constexpr CELL PLAIN{U' ', Colors::Text, Colors::Dialog, 0, CellFlag::Plain};
constexpr CELL TITLE{U' ', Colors::Text, Colors::Dialog, 0,
                     CellFlag::Plain | CellFlag::Reverse | CellFlag::Bold};
constexpr CELL HINT_STYLE{U' ', Colors::Text, Colors::Dialog, 0, CellFlag::Plain | CellFlag::Reverse};

int TextRows(int nRows) { return std::max(0, nRows - TITLE_ROWS - HINT_ROWS); }

// Walks the columns rather than the text, so the style reaches the right edge and text beyond it
// is dropped.
template <class TText> void WriteRow(CCellGrid& screen, int nRow, const TText& text, const CELL& style) {
    for (int nCol = 0; nCol < screen.Cols(); ++nCol) {
        CELL& cell = screen.At(nCol, nRow);
        cell = style;
        if (std::size_t(nCol) < text.size()) cell.ch = char32_t(text[std::size_t(nCol)]);
    }
}

enum class PAGER_STEP { Stay, Leave };

// Moves nTop, the first line shown, as key asks; Leave when the key leaves the page.
PAGER_STEP Scroll(const TERMINAL_KEY& key, int& nTop, int nPage) {
    if (key.kind == TERMINAL_KEY_KIND::WheelUp) nTop -= WHEEL_LINES;
    if (key.kind == TERMINAL_KEY_KIND::WheelDown) nTop += WHEEL_LINES;
    if (key.kind == TERMINAL_KEY_KIND::Character) {
        switch (key.nCode) {
        case ESCAPE:
        case 'q':
        case 'Q':
        case '\r':
        case '\n':
            return PAGER_STEP::Leave;
        case ' ':
            nTop += nPage;
            break;
        case 'b':
            nTop -= nPage;
            break;
        default:
            break;
        }
    }
    // Characters and KEY_ codes share a number range: KEY_UP is 259, which as a character is
    // U+0103, so typing that letter must not reach the switch below.
    if (key.kind != TERMINAL_KEY_KIND::Key) return PAGER_STEP::Stay;
    switch (key.nCode) {
    case KEY_UP:
        --nTop;
        break;
    case KEY_DOWN:
        ++nTop;
        break;
    case KEY_PPAGE:
        nTop -= nPage;
        break;
    case KEY_NPAGE:
        nTop += nPage;
        break;
    case KEY_HOME:
        nTop = 0;
        break;
    case KEY_END:
        // Any line past the end will do: with 100 lines and a page of 22, RunTextPager's clamp
        // brings it to 78.
        nTop = 1 << 30;
        break;
    case KEY_ENTER:
        return PAGER_STEP::Leave;
    default:
        break;
    }
    return PAGER_STEP::Stay;
}

} // namespace

std::vector<std::u32string> WrapText(std::u32string_view text, int nWidth) {
    std::vector<std::u32string> lines;
    // At least 1, so that each pass of the inner loop takes a character off the line and the loop
    // ends.
    const std::size_t nMax = static_cast<std::size_t>(std::max(1, nWidth));
    std::size_t nStart = 0;
    // The equal case lets an empty text give one empty line.
    while (nStart <= text.size()) {
        std::size_t nEnd = text.find(U'\n', nStart);
        if (nEnd == std::u32string_view::npos) nEnd = text.size();
        std::u32string_view line = text.substr(nStart, nEnd - nStart);
        if (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
        do {
            std::size_t nCut = line.size();
            if (nCut > nMax) {
                // Looks one character past the width, so a word ending exactly at the edge stays
                // whole: "hello world" at width 5 finds the space at 5 and gives "hello" and
                // "world".
                const std::size_t nSpace = line.substr(0, nMax + 1).rfind(U' ');
                // Without a usable space the word is split at the width; a space at 0 does not
                // count, as cutting there would give an empty line.
                nCut = nSpace == std::u32string_view::npos || nSpace == 0 ? nMax : nSpace;
            }
            lines.emplace_back(line.substr(0, nCut));
            line.remove_prefix(nCut);
            // Only the space at the break goes; further ones start the next line.
            if (!line.empty() && line.front() == U' ') line.remove_prefix(1);
        } while (!line.empty());
        nStart = nEnd + 1;
    }
    // The text's own last line break makes no empty line of its own.
    if (!lines.empty() && lines.back().empty() && !text.empty() && text.back() == U'\n') lines.pop_back();
    return lines;
}

CCellGrid PagerScreen(std::u16string_view title, const std::vector<std::u32string>& lines, int nTop,
                      int nCols, int nRows) {
    CCellGrid screen(nCols, nRows, PLAIN);
    if (nRows <= 0 || nCols <= 0) return screen;
    WriteRow(screen, 0, u" " + std::u16string(title), TITLE);
    for (int nRow = 0; nRow < TextRows(nRows); ++nRow) {
        const std::size_t nLine = static_cast<std::size_t>(nTop + nRow);
        if (nLine < lines.size()) WriteRow(screen, TITLE_ROWS + nRow, lines[nLine], PLAIN);
    }
    // On a screen of one row the title keeps it and the hints are left out.
    if (nRows > TITLE_ROWS)
        WriteRow(screen, nRows - 1, u" " + std::u16string(FittingStatus(HINTS, nCols)), HINT_STYLE);
    return screen;
}

void RunTextPager(CTerminalSession& session, std::u16string_view title, std::u16string_view text) {
    const std::u32string chars = CodePoints(text);
    int nTop = 0;
    for (;;) {
        const std::vector<std::u32string> lines = WrapText(chars, session.Cols());
        // At least 1, so the paging keys still move when no text row fits.
        const int nPage = std::max(1, TextRows(session.Rows()));
        nTop = std::clamp(nTop, 0, std::max(0, static_cast<int>(lines.size()) - nPage));
        session.Show(PagerScreen(title, lines, nTop, session.Cols(), session.Rows()));
        std::optional<TERMINAL_KEY> key = session.ReadKey();
        if (!key) {
            const TERMINAL_WAIT wait = session.WaitUntil(UINT64_MAX);
            if (wait == TERMINAL_WAIT::HangUp) return;
            session.TakeNewSize();
            continue;
        }
        if (Scroll(*key, nTop, nPage) == PAGER_STEP::Leave) return;
    }
}
