#include "platform/drivers/terminal/CellPainter.h"
#include "platform/window/CenterLines.h"

#include "platform/drivers/terminal/CodePoints.h"
#include "platform/resource/Dib.h"
#include "platform/window/Rect.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr char32_t UPPER_HALF = U'\u2580';
constexpr char32_t LOWER_HALF = U'\u2584';
constexpr char32_t FULL_BLOCK = U'\u2588';
constexpr char32_t ASCII_INK = U'#';
// What an icon shows in a terminal.
constexpr std::u16string_view ICON_SIGN = u"\u260E";
constexpr std::u16string_view ICON_SIGN_ASCII = u"[#]";
// A clip rectangle larger than any grid.
constexpr LONG EVERYWHERE = 1 << 24;

constexpr CELL_RANGE Intersect(const CELL_RANGE& a, const CELL_RANGE& b) {
    return CELL_RANGE{std::max(a.nFirst, b.nFirst), std::min(a.nEnd, b.nEnd)};
}

constexpr CELL_RECT Intersect(const CELL_RECT& a, const CELL_RECT& b) {
    return CELL_RECT{Intersect(a.cols, b.cols), Intersect(a.rows, b.rows)};
}

constexpr bool Within(const CELL_RANGE& inner, const CELL_RANGE& outer) {
    return inner.nFirst >= outer.nFirst && inner.nEnd <= outer.nEnd;
}

constexpr CELL_RECT InteriorOf(const CELL_RECT& box) {
    return CELL_RECT{CELL_RANGE{box.cols.nFirst + 1, box.cols.nEnd - 1},
                     CELL_RANGE{box.rows.nFirst + 1, box.rows.nEnd - 1}};
}

// A rectangle's cells, or, when it is thinner than a cell, the cell at its middle.
CELL_RECT CellsOf(const RECT& rc) {
    CELL_RECT cells = CellScale::CoveredRect(rc);
    if (cells.cols.IsEmpty() && rc.right > rc.left) {
        const int nCol = CellScale::CellOfTwice(COLUMN_RATIO, LONG(rc.left) + rc.right);
        cells.cols = CELL_RANGE{nCol, nCol + 1};
    }
    if (cells.rows.IsEmpty() && rc.bottom > rc.top) {
        const int nRow = CellScale::CellOfTwice(ROW_RATIO, LONG(rc.top) + rc.bottom);
        cells.rows = CELL_RANGE{nRow, nRow + 1};
    }
    return cells;
}

// Narrower or lower than a cell, whatever cells its pixels happen to cover.
bool IsThin(const RECT& rc) {
    return 1LL * RectWidth(rc) * COLUMN_RATIO.nCells < COLUMN_RATIO.nPixels ||
           1LL * RectHeight(rc) * ROW_RATIO.nCells < ROW_RATIO.nPixels;
}

int Luminance(COLOR c) { return 299 * c.r + 587 * c.g + 114 * c.b; }

// How many cells a character takes: control characters none, wide ones two.
int CellWidth(char32_t ch) {
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return 0;
    if (ch < 0x7F) return 1;
    const int nWidth = ::wcwidth(static_cast<wchar_t>(ch));
    return nWidth < 0 ? 1 : nWidth;
}

// The arms of a box's edge cell at (nCol, nRow).
BYTE BoxArms(const CELL_RECT& box, int nCol, int nRow) {
    const bool bTop = nRow == box.rows.nFirst, bBottom = nRow == box.rows.nEnd - 1;
    const bool bLeft = nCol == box.cols.nFirst, bRight = nCol == box.cols.nEnd - 1;
    BYTE nArms = 0;
    if (bTop || bBottom) {
        if (!bLeft) nArms |= CellLine::Left;
        if (!bRight) nArms |= CellLine::Right;
    }
    if (bLeft || bRight) {
        if (!bTop) nArms |= CellLine::Up;
        if (!bBottom) nArms |= CellLine::Down;
    }
    return nArms;
}

} // namespace

void CCellPainter::Begin(CCellGrid* pGrid) {
    m_pGrid = pGrid;
    m_boxes.clear();
    m_lastBevel.reset();
    m_journal.clear();
    SetClip(RECT{0, 0, EVERYWHERE, EVERYWHERE});
}

void CCellPainter::Undo() {
    for (auto it = m_journal.rbegin(); it != m_journal.rend(); ++it)
        m_pGrid->At(it->first.x, it->first.y) = it->second;
    m_journal.clear();
}

void CCellPainter::SetClip(const RECT& rc) {
    m_rcClip = rc;
    const CELL_RECT grid{CELL_RANGE{0, m_pGrid ? m_pGrid->Cols() : 0},
                         CELL_RANGE{0, m_pGrid ? m_pGrid->Rows() : 0}};
    m_clipCells = Intersect(CellScale::CoveredRect(rc), grid);
}

CELL* CCellPainter::Put(int nCol, int nRow) {
    if (!m_pGrid || !m_clipCells.cols.Contains(nCol) || !m_clipCells.rows.Contains(nRow)) return nullptr;
    CELL& cell = m_pGrid->At(nCol, nRow);
    m_journal.emplace_back(POINT{nCol, nRow}, cell);
    return &cell;
}

// A line lies on a cell its own pixels are in, so it is clipped by them, not by the
// cell's centre: a bar's rule along its bottom pixel shows below the bar's last row.
CELL* CCellPainter::PutLine(int nCol, int nRow, const RECT& rcLine) {
    if (!m_pGrid || !m_pGrid->Contains(nCol, nRow)) return nullptr;
    if (IsRectEmpty(IntersectRect(rcLine, m_rcClip))) return nullptr;
    CELL& cell = m_pGrid->At(nCol, nRow);
    m_journal.emplace_back(POINT{nCol, nRow}, cell);
    return &cell;
}

void CCellPainter::Fill(const RECT& rc, COLOR color) {
    if (IsThin(rc)) return Line(rc, color);
    const CELL_RECT cells = CellScale::CoveredRect(rc);
    for (int nRow = cells.rows.nFirst; nRow < cells.rows.nEnd; ++nRow)
        for (int nCol = cells.cols.nFirst; nCol < cells.cols.nEnd; ++nCol)
            if (CELL* pCell = Put(nCol, nRow)) *pCell = CELL{U' ', Colors::Text, color, 0, 0};
}

// A fill thinner than a cell: a rule across the cells it passes, in the cell its middle
// is in. A dot is too small to show.
void CCellPainter::Line(const RECT& rc, COLOR color) {
    if (IsRectEmpty(rc)) return;
    const CELL_RECT cells = CellsOf(rc);
    const bool bAcross = RectWidth(rc) >= RectHeight(rc);
    if ((bAcross ? cells.cols : cells.rows).Count() < 1 || (bAcross ? cells.rows : cells.cols).Count() != 1)
        return;
    const BYTE nArms = bAcross ? CellLine::Left | CellLine::Right : CellLine::Up | CellLine::Down;
    for (int nRow = cells.rows.nFirst; nRow < cells.rows.nEnd; ++nRow)
        for (int nCol = cells.cols.nFirst; nCol < cells.cols.nEnd; ++nCol)
            if (CELL* pCell = PutLine(nCol, nRow, rc)) {
                pCell->nLines |= nArms;
                pCell->fg = Luminance(color) > Luminance(pCell->bg) ? Colors::Shadow : color;
            }
}

void CCellPainter::Box(const CELL_RECT& cells, COLOR color, bool bHeavy) {
    for (int nRow = cells.rows.nFirst; nRow < cells.rows.nEnd; ++nRow)
        for (int nCol = cells.cols.nFirst; nCol < cells.cols.nEnd; ++nCol) {
            const BYTE nArms = BoxArms(cells, nCol, nRow);
            if (!nArms) continue;
            CELL* pCell = Put(nCol, nRow);
            if (!pCell) continue;
            pCell->nLines =
                static_cast<BYTE>((pCell->nLines & CellLine::Arms) | nArms | (bHeavy ? CellLine::Heavy : 0));
            pCell->fg = color;
        }
    m_boxes.push_back(cells);
}

void CCellPainter::Mark(const CELL_RECT& cells, BYTE nFlags) {
    for (int nRow = cells.rows.nFirst; nRow < cells.rows.nEnd; ++nRow)
        for (int nCol = cells.cols.nFirst; nCol < cells.cols.nEnd; ++nCol)
            if (CELL* pCell = Put(nCol, nRow)) pCell->nFlags |= nFlags;
}

CELL_RECT CCellPainter::Inside(const CELL_RECT& cells) const {
    const CELL_RECT* pBest = nullptr;
    for (const CELL_RECT& box : m_boxes) {
        if (!Within(cells.cols, box.cols) || !Within(cells.rows, box.rows)) continue;
        if (!pBest || box.cols.Count() * box.rows.Count() < pBest->cols.Count() * pBest->rows.Count())
            pBest = &box;
    }
    return pBest ? Intersect(cells, InteriorOf(*pBest)) : cells;
}

void CCellPainter::Frame(const RECT& rc, COLOR color) {
    const CELL_RECT cells = CellScale::CoveredRect(rc);
    if (cells.cols.Count() >= 3 && cells.rows.Count() >= 3) Box(cells, color, false);
}

void CCellPainter::DottedFrame(const RECT& rc, COLOR) { Mark(Inside(CellsOf(rc)), CellFlag::Reverse); }

void CCellPainter::Bevel(const RECT& rc, COLOR a, COLOR b, LONG) {
    if (IsRectEmpty(rc)) return;
    // The inner line of a two-pixel edge lies within a cell of the outer one.
    const bool bInner = m_lastBevel && rc.left >= m_lastBevel->left && rc.top >= m_lastBevel->top &&
                        rc.right <= m_lastBevel->right && rc.bottom <= m_lastBevel->bottom &&
                        rc.left - m_lastBevel->left < COLUMN_RATIO.nPixels / COLUMN_RATIO.nCells &&
                        rc.top - m_lastBevel->top < ROW_RATIO.nPixels / ROW_RATIO.nCells;
    m_lastBevel = rc;
    if (bInner) return;
    const bool bPressed = Luminance(a) < Luminance(b);
    const CELL_RECT cells = CellScale::CoveredRect(rc);
    if (cells.cols.Count() >= 3 && cells.rows.Count() >= 3) {
        Box(cells, Colors::DarkShadow, bPressed);
        if (bPressed) Mark(cells, CellFlag::Reverse);
        return;
    }
    if (bPressed) return Mark(cells, CellFlag::Reverse);
    Mark(cells, CellFlag::Bold);
    Mark(CELL_RECT{cells.cols, CELL_RANGE{cells.rows.nEnd - 1, cells.rows.nEnd}}, CellFlag::Underline);
}

void CCellPainter::Text(const RECT& rc, std::u16string_view text, TEXT_ALIGN align, const FONT_SPEC&,
                        COLOR color) {
    const CELL_RECT area = Inside(CellsOf(rc));
    if (area.IsEmpty()) return;
    if (align == TEXT_ALIGN::CenterLines) {
        int nRow = area.rows.nFirst;
        for (std::u16string_view line : SplitCenterLines(text)) {
            if (!area.rows.Contains(nRow)) break;
            TextLine(nRow++, area.cols, line, true, color);
        }
        return;
    }
    const int nRow = area.rows.nFirst + (area.rows.Count() - 1) / 2;
    TextLine(nRow, area.cols, text, align == TEXT_ALIGN::CenterOneLine, color);
}

// One line of text in the cells cols of nRow: centred if asked and it fits, else from
// the left, cut at the right edge.
void CCellPainter::TextLine(int nRow, const CELL_RANGE& cols, std::u16string_view line, bool bCentred,
                            COLOR color) {
    const std::u32string chars = CodePoints(line);
    int nWidth = 0;
    for (char32_t ch : chars)
        nWidth += CellWidth(ch);
    int nCol = cols.nFirst;
    if (bCentred && nWidth < cols.Count()) nCol += (cols.Count() - nWidth) / 2;
    for (char32_t ch : chars) {
        const int nCells = CellWidth(ch);
        if (nCells == 0) continue;
        if (nCol + nCells > cols.nEnd) break;
        for (int k = 0; k < nCells; ++k) {
            CELL* pCell = Put(nCol + k, nRow);
            if (!pCell) continue;
            // The second cell of a wide character holds nothing of its own.
            pCell->ch = k == 0 ? ch : U'\0';
            pCell->fg = color;
            pCell->nLines = 0;
        }
        nCol += nCells;
    }
}

void CCellPainter::Bitmap(int x, int y, std::span<const BYTE> dib, const RECT& src) {
    Sampled(RECT{x, y, x + RectWidth(src), y + RectHeight(src)}, x, y, dib, src);
}

void CCellPainter::LabelledBitmap(int x, int y, std::span<const BYTE> dib, const RECT& src,
                                  const PICTURE_LABEL& label) {
    if (m_caps.bPlain && !label.words.empty())
        return Words(RECT{x, y, x + RectWidth(src), y + RectHeight(src)}, label.words);
    const std::u16string_view text = m_caps.bUnicode && !label.symbol.empty() ? label.symbol : label.ascii;
    if (text.empty()) return Bitmap(x, y, dib, src);
    Label(RECT{x, y, x + RectWidth(src), y + RectHeight(src)}, text);
}

// A label centred on the middle of the picture it stands for.
void CCellPainter::Label(const RECT& rcPicture, std::u16string_view label, BYTE nFlags) {
    const int nRow = CellScale::CellOfTwice(ROW_RATIO, LONG(rcPicture.top) + rcPicture.bottom);
    const long long nTwiceMiddle = LONG(rcPicture.left) + rcPicture.right;
    const int nLength = static_cast<int>(CodePoints(label).size());
    // The first cell is the middle, in cells, less half the length, rounded.
    const int nFirst = CellScale::FloorDiv(nTwiceMiddle * COLUMN_RATIO.nCells -
                                               1LL * nLength * COLUMN_RATIO.nPixels + COLUMN_RATIO.nPixels,
                                           2LL * COLUMN_RATIO.nPixels);
    const CELL_RANGE cols{nFirst, nFirst + nLength};
    TextLine(nRow, cols, label, false, Colors::Text);
    if (nFlags) Mark(CELL_RECT{cols, CELL_RANGE{nRow, nRow + 1}}, nFlags);
}

// A picture's word, centred as a label is, but never against the word before it on
// its row (pictures a few cells apart have words longer than that): it moves right
// until a blank cell parts them.
void CCellPainter::Words(const RECT& rcPicture, std::u16string_view words) {
    if (!m_pGrid) return;
    const int nRow = CellScale::CellOfTwice(ROW_RATIO, LONG(rcPicture.top) + rcPicture.bottom);
    const long long nTwiceMiddle = LONG(rcPicture.left) + rcPicture.right;
    const int nLength = static_cast<int>(words.size());
    int nFirst = CellScale::FloorDiv(nTwiceMiddle * COLUMN_RATIO.nCells -
                                         1LL * nLength * COLUMN_RATIO.nPixels + COLUMN_RATIO.nPixels,
                                     2LL * COLUMN_RATIO.nPixels);
    auto IsWord = [&](int nCol) {
        if (!m_pGrid->Contains(nCol, nRow)) return false;
        const CELL& cell = m_pGrid->At(nCol, nRow);
        return cell.nLines == 0 && cell.ch != U' ';
    };
    while (IsWord(nFirst - 1))
        ++nFirst;
    TextLine(nRow, CELL_RANGE{nFirst, nFirst + nLength}, words, false, Colors::Text);
    // The word is wider than its picture: a press on any of its letters presses it.
    m_pGrid->Link(nRow, nFirst, nFirst + nLength,
                  POINT{LONG(nTwiceMiddle / 2), LONG((LONG(rcPicture.top) + rcPicture.bottom) / 2)});
}

// Any other bitmap: two samples per cell it covers, drawn as half blocks.
void CCellPainter::Sampled(const RECT& rcPicture, int x, int y, std::span<const BYTE> dib, const RECT& src) {
    CDib image;
    if (!image.Parse(dib, false)) return;
    const CELL_RECT cells = CellScale::CoveredRect(rcPicture);
    auto Sample = [&](int nCol, int nTwiceRowQuarters) -> std::optional<COLOR> {
        const int px = CellScale::CentreOf(COLUMN_RATIO, nCol) - x + src.left;
        const int py =
            CellScale::FloorDiv(1LL * nTwiceRowQuarters * ROW_RATIO.nPixels, 4LL * ROW_RATIO.nCells) - y +
            src.top;
        if (px < src.left || px >= src.right || py < src.top || py >= src.bottom) return std::nullopt;
        if (px >= image.Width() || py >= image.Height() || px < 0 || py < 0) return std::nullopt;
        return image.PixelAt(px, py);
    };
    for (int nRow = cells.rows.nFirst; nRow < cells.rows.nEnd; ++nRow)
        for (int nCol = cells.cols.nFirst; nCol < cells.cols.nEnd; ++nCol)
            HalfBlock(nCol, nRow, Sample(nCol, 4 * nRow + 1), Sample(nCol, 4 * nRow + 3));
}

// An icon's few cells cannot hold its picture: a telephone sign stands in its middle.
void CCellPainter::Icon(int x, int y, std::span<const BYTE> iconImage) {
    CDib image;
    if (!image.Parse(iconImage, true)) return;
    const RECT rcIcon{x, y, x + image.Width(), y + image.Height()};
    const std::u16string_view sign = m_caps.bUnicode ? ICON_SIGN : ICON_SIGN_ASCII;
    Label(rcIcon, sign, CellFlag::Bold);
}

void CCellPainter::HalfBlock(int nCol, int nRow, std::optional<COLOR> top, std::optional<COLOR> bottom) {
    if (!top && !bottom) return;
    CELL* pCell = Put(nCol, nRow);
    if (!pCell) return;
    pCell->nLines = 0;
    if (!m_caps.bUnicode) {
        pCell->ch = ASCII_INK;
        pCell->fg = top ? *top : *bottom;
        return;
    }
    if (top && bottom) {
        // Without colour the two halves cannot differ: the whole cell is ink.
        pCell->ch = *top == *bottom || !m_caps.bColour ? FULL_BLOCK : UPPER_HALF;
        pCell->fg = *top;
        pCell->bg = *bottom;
        return;
    }
    pCell->ch = top ? UPPER_HALF : LOWER_HALF;
    pCell->fg = top ? *top : *bottom;
}
