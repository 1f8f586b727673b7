// The terminal's painter: the controls' drawing calls, made in character cells.
//
// Every rectangle covers the cells whose centres it holds (CellScale.h). A fill paints
// their background; a fill thinner than a cell is a line (a separator, a bar's rule).
// A frame or bevel round at least 3 x 3 cells becomes a box of line-drawing characters
// on its edge cells, and text and focus marks inside a box keep to the cells within it;
// a bevel too small for a box marks its cells instead (bold for raised, reverse for
// pressed). A button's edge is two bevels a pixel apart: the inner one, less than a
// cell inside the outer, falls on the same cells and is not drawn again. A pressed
// button's box is heavy and its cells reversed; the focus mark reverses the cells inside.
//
// Pictures are too big for their cells: one that comes with a label (a command-bar
// button's) is shown as its label, an icon as a telephone sign, any other bitmap sampled
// into the cells it covers in half-block characters.
//
// Every cell written since the last Commit can be put back with Undo, so the driver can
// take a window's drawing off again (a tool tip, which the terminal shows in its status
// line instead).
#pragma once

#include "platform/drivers/terminal/CellGrid.h"
#include "platform/drivers/terminal/CellScale.h"
#include "platform/drivers/terminal/TerminalCaps.h"
#include "platform/window/Painter.h"

#include <optional>
#include <utility>
#include <vector>

class CCellPainter final : public CPainter {
public:
    explicit CCellPainter(TERMINAL_CAPS caps = {}) : m_caps(caps) {}
    void SetCaps(TERMINAL_CAPS caps) { m_caps = caps; }

    // Starts painting pGrid (not owned; nullptr draws nothing), clipped to all of it.
    void Begin(CCellGrid* pGrid);
    void Commit() { m_journal.clear(); }
    void Undo();

    void SetClip(const RECT& rc) override;
    void Fill(const RECT& rc, COLOR color) override;
    void Frame(const RECT& rc, COLOR color) override;
    void DottedFrame(const RECT& rc, COLOR color) override;
    void Bevel(const RECT& rc, COLOR a, COLOR b, LONG nWidth) override;
    void Text(const RECT& rc, std::u16string_view text, TEXT_ALIGN align, const FONT_SPEC& font,
              COLOR color) override;
    void Bitmap(int x, int y, std::span<const BYTE> dib, const RECT& src) override;
    void LabelledBitmap(int x, int y, std::span<const BYTE> dib, const RECT& src,
                        const PICTURE_LABEL& label) override;
    void Icon(int x, int y, std::span<const BYTE> iconImage) override;

private:
    // The cell at (nCol, nRow) if it may be written (in the grid and the clip), its old
    // value kept for Undo.
    CELL* Put(int nCol, int nRow);
    CELL* PutLine(int nCol, int nRow, const RECT& rcLine);
    void Line(const RECT& rc, COLOR color);
    void Box(const CELL_RECT& cells, COLOR color, bool bHeavy);
    void Mark(const CELL_RECT& cells, BYTE nFlags);
    // Where text or a mark covering `cells` may go: inside the smallest box around them.
    CELL_RECT Inside(const CELL_RECT& cells) const;
    void TextLine(int nRow, const CELL_RANGE& cols, std::u16string_view line, bool bCentred, COLOR color);
    void Label(const RECT& rcPicture, std::u16string_view label, BYTE nFlags = 0);
    void Words(const RECT& rcPicture, std::u16string_view words);
    void Sampled(const RECT& rcPicture, int x, int y, std::span<const BYTE> dib, const RECT& src);
    void HalfBlock(int nCol, int nRow, std::optional<COLOR> top, std::optional<COLOR> bottom);

    CCellGrid* m_pGrid{nullptr};
    RECT m_rcClip{};
    CELL_RECT m_clipCells{};
    std::vector<CELL_RECT> m_boxes;                // drawn since Begin
    std::optional<RECT> m_lastBevel;               // the last bevel's pixels
    std::vector<std::pair<POINT, CELL>> m_journal; // (cell, value before)
    TERMINAL_CAPS m_caps;
};
