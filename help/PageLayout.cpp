// The layout: blocks one under another; within a block, words poured into lines that
// wrap at the column's edge; tables as a grid of framed cells, each column as wide as
// its widest cell. The looks are tables too: each run style's font, each block kind's
// font and spacing.
#include "help/PageLayout.h"

#include <algorithm>

namespace {

// The program's own dialog face, so the page reads like the keypad; code in the
// desktop's fixed-width face.
constexpr std::u16string_view BODY_FACE = u"Tahoma";
constexpr std::u16string_view CODE_FACE = u"Monospace";
constexpr int BODY_POINTS = 10;

constexpr char16_t BULLET[] = u"\u2022";

// The colours of the page: black on white like the keypad's display, table frames and
// key caps in the controls' shadow grey, table headings on the button face.
constexpr COLOR PAGE_TEXT = Colors::Text;
constexpr COLOR PAGE_LINES = Colors::Shadow;
constexpr COLOR HEADER_FACE = Colors::Face;

struct BLOCK_LOOK {
    BLOCK_KIND eKind;
    int nPointSize;
    int nWeight;
    int nSpaceAboveEighths; // of a body line, before the block (none at the top of the page)
    int nSpaceBelowEighths; // of a body line, after it
    bool bRuleBelow;        // a line across the column under the text
};

// clang-format off
constexpr BLOCK_LOOK BLOCK_LOOKS[] = {
    // kind                 points       weight     above below rule
    {BLOCK_KIND::Heading1,  16,          FW_BOLD,   4,    4,    true},
    {BLOCK_KIND::Heading2,  12,          FW_BOLD,   8,    2,    false},
    {BLOCK_KIND::Heading3,  BODY_POINTS, FW_BOLD,   6,    1,    false},
    {BLOCK_KIND::Paragraph, BODY_POINTS, FW_NORMAL, 0,    4,    false},
    {BLOCK_KIND::ListItem,  BODY_POINTS, FW_NORMAL, 0,    1,    false},
    {BLOCK_KIND::Rule,      BODY_POINTS, FW_NORMAL, 2,    4,    true},
    {BLOCK_KIND::Table,     BODY_POINTS, FW_NORMAL, 0,    4,    false},
};
// clang-format on

// The space after a list, beyond its last item's.
constexpr int LIST_END_EIGHTHS = 3;

// Characters a text is measured for first when it may be wider than the whole view
// (CPageLayout::MeasureUpTo).
constexpr std::size_t FIRST_MEASURED = 64;

const BLOCK_LOOK& LookOf(BLOCK_KIND eKind) {
    for (const BLOCK_LOOK& look : BLOCK_LOOKS)
        if (look.eKind == eKind) return look;
    return BLOCK_LOOKS[3];
}

bool IsSpace(char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f'; }

// A word and how it stands to the one before it.
struct WORD_PIECE {
    std::u16string text;
    RUN_STYLE eStyle{RUN_STYLE::Plain};
    bool bSpaceBefore{false};
    bool bBreakBefore{false};
};

// The runs' words, each knowing whether a space or a forced break stood before it. A
// key is one piece however many words it holds: it is drawn as one key cap.
std::vector<WORD_PIECE> SplitWords(const std::vector<PAGE_RUN>& runs) {
    std::vector<WORD_PIECE> words;
    bool bSpace = false, bBreak = false; // what stands before the next word
    auto push = [&](std::u16string text, RUN_STYLE eStyle) {
        words.push_back(WORD_PIECE{std::move(text), eStyle, bSpace, bBreak});
        bSpace = bBreak = false;
    };
    for (const PAGE_RUN& run : runs) {
        if (run.bLineBreak) bBreak = true;
        const std::u16string_view text = run.text;
        if (run.eStyle == RUN_STYLE::Key) {
            const std::size_t nFirst = text.find_first_not_of(u" \t\n\r\f");
            if (nFirst == std::u16string_view::npos) {
                bSpace = bSpace || !text.empty();
                continue;
            }
            const std::size_t nLast = text.find_last_not_of(u" \t\n\r\f");
            bSpace = bSpace || nFirst > 0;
            push(std::u16string(text.substr(nFirst, nLast - nFirst + 1)), run.eStyle);
            bSpace = nLast + 1 < text.size();
            continue;
        }
        std::u16string word;
        for (char16_t ch : text) {
            if (!IsSpace(ch)) {
                word += ch;
                continue;
            }
            if (!word.empty()) push(std::move(word), run.eStyle);
            word.clear();
            bSpace = true;
        }
        if (!word.empty()) push(std::move(word), run.eStyle);
    }
    return words;
}

class CPageLayout {
public:
    CPageLayout(LONG nWidth, CTextMeasure& measure) : m_measure(measure), m_nWidth(nWidth) {
        const FONT_METRICS body = measure.Metrics(BodyFont());
        m_nChar = std::max(body.nAveCharWidth, 1);
        m_nLine = std::max(body.nHeight, 1);
        m_nMargin = 2 * m_nChar;
        m_nPixel = std::max(measure.PixelScale(), 1);
        m_layout.nLineHeight = m_nLine;
    }

    PAGE_LAYOUT LayOut(const HELP_PAGE& page) {
        m_y = m_nLine / 2;
        for (const PAGE_BLOCK& block : page.blocks)
            Block(block);
        m_layout.nHeight = m_y + m_nLine / 2;
        return std::move(m_layout);
    }

private:
    static FONT_SPEC FontOf(RUN_STYLE eStyle, const BLOCK_LOOK& look) {
        if (eStyle == RUN_STYLE::Code) return FONT_SPEC{CODE_FACE, look.nPointSize, look.nWeight};
        if (eStyle == RUN_STYLE::Strong) return FONT_SPEC{BODY_FACE, look.nPointSize, FW_BOLD};
        return FONT_SPEC{BODY_FACE, look.nPointSize, look.nWeight};
    }

    void Block(const PAGE_BLOCK& block) {
        const BLOCK_LOOK& look = LookOf(block.eKind);
        if (m_bStarted) m_y += Eighths(look.nSpaceAboveEighths);
        // A list ends with a paragraph's space after its last item.
        if (m_eLast == BLOCK_KIND::ListItem && block.eKind != BLOCK_KIND::ListItem)
            m_y += Eighths(LIST_END_EIGHTHS);
        m_bStarted = true;
        m_eLast = block.eKind;
        const LONG nLeft = m_nMargin, nRight = std::max(m_nWidth - m_nMargin, nLeft + m_nChar);
        if (block.eKind == BLOCK_KIND::Table) {
            Table(block, nLeft + m_nChar);
        } else if (block.eKind == BLOCK_KIND::ListItem) {
            AddText(RECT{nLeft + m_nChar, m_y, nLeft + 3 * m_nChar, m_y + m_nLine}, BULLET, BodyFont(),
                    TEXT_ALIGN::LeftOneLine);
            Lines(block.runs, nLeft + 3 * m_nChar, nRight, look);
        } else if (block.eKind != BLOCK_KIND::Rule) {
            Lines(block.runs, nLeft, nRight, look);
        }
        if (look.bRuleBelow) {
            m_y += m_nLine / 4;
            Add(PAGE_ITEM_KIND::Fill, RECT{nLeft, m_y, nRight, m_y + m_nPixel}, PAGE_LINES);
            m_y += m_nPixel;
        }
        m_y += Eighths(look.nSpaceBelowEighths);
    }

    LONG Eighths(int n) const { return (m_nLine * n + 4) / 8; }

    // One piece of a line waiting for the line's height.
    struct LINE_PIECE {
        LONG x{0}, nWidth{0};
        std::u16string text;
        RUN_STYLE eStyle{RUN_STYLE::Plain};
        FONT_SPEC font;
        bool bWider{false}; // wider than the view: measured only that far
    };

    // A text's width, measured no further than the view's right edge. Past it, a text
    // changes nothing but how much of it is cut off there (a word that wide stands on a
    // line of its own), so a page with a word of millions of letters is measured, and
    // drawn, as far as it shows. Prefixes are measured doubling, which costs at most
    // twice what shows.
    struct TEXT_WIDTH {
        LONG nWidth{0};
        bool bWider{false}; // wider than the view: nWidth only says by how far at least
    };
    TEXT_WIDTH MeasureUpTo(const FONT_SPEC& font, std::u16string_view text) const {
        for (std::size_t nLength = FIRST_MEASURED; nLength < text.size(); nLength *= 2) {
            const LONG nPrefix = m_measure.Width(font, text.substr(0, nLength));
            if (nPrefix > m_nWidth) return TEXT_WIDTH{nPrefix, true};
        }
        return TEXT_WIDTH{m_measure.Width(font, text), false};
    }

    void Lines(const std::vector<PAGE_RUN>& runs, LONG nLeft, LONG nRight, const BLOCK_LOOK& look) {
        std::vector<LINE_PIECE> line;
        LONG x = nLeft;
        for (const WORD_PIECE& word : SplitWords(runs)) {
            const FONT_SPEC font = FontOf(word.eStyle, look);
            const TEXT_WIDTH width = WordWidth(word, font);
            const LONG nWord = width.nWidth;
            // A space between two styles is the plain text's.
            const bool bSameStyle = !line.empty() && line.back().eStyle == word.eStyle;
            const FONT_SPEC spaceFont = bSameStyle ? font : FontOf(RUN_STYLE::Plain, look);
            LONG nSpace = word.bSpaceBefore && !line.empty() ? m_measure.Width(spaceFont, u" ") : 0;
            if (!line.empty() && (word.bBreakBefore || x + nSpace + nWord > nRight)) {
                FlushLine(line);
                x = nLeft;
                nSpace = 0;
            }
            const bool bJoin =
                !line.empty() && line.back().eStyle == word.eStyle && word.eStyle != RUN_STYLE::Key;
            if (bJoin) {
                line.back().text += (nSpace ? u" " : u"") + word.text;
                line.back().nWidth = x + nSpace + nWord - line.back().x;
            } else {
                line.push_back(LINE_PIECE{x + nSpace, nWord, word.text, word.eStyle, font, width.bWider});
            }
            x += nSpace + nWord;
        }
        FlushLine(line);
    }

    TEXT_WIDTH WordWidth(const WORD_PIECE& word, const FONT_SPEC& font) const {
        TEXT_WIDTH width = MeasureUpTo(font, word.text);
        if (word.eStyle == RUN_STYLE::Key) width.nWidth += 2 * (KeyPadding() + m_nPixel);
        return width;
    }

    LONG KeyPadding() const { return std::max(m_nChar / 2, 2); }

    void FlushLine(std::vector<LINE_PIECE>& line) {
        if (line.empty()) return;
        LONG nHeight = 0;
        for (const LINE_PIECE& piece : line)
            nHeight = std::max<LONG>(nHeight, m_measure.Metrics(piece.font).nHeight);
        for (const LINE_PIECE& piece : line) {
            const RECT rc{piece.x, m_y, piece.x + piece.nWidth, m_y + nHeight};
            if (piece.eStyle == RUN_STYLE::Key) {
                Add(PAGE_ITEM_KIND::Frame, RECT{rc.left, rc.top + m_nPixel, rc.right, rc.bottom - m_nPixel},
                    PAGE_LINES);
                // A key cap is as wide as its text, so its text starts past the padding,
                // where centring puts it; one wider than the view is not centred, which
                // would take measuring it whole at every paint.
                if (piece.bWider)
                    AddText(RECT{rc.left + KeyPadding() + m_nPixel, rc.top, rc.right, rc.bottom}, piece.text,
                            piece.font, TEXT_ALIGN::LeftOneLine);
                else
                    AddText(rc, piece.text, piece.font, TEXT_ALIGN::CenterOneLine);
                continue;
            }
            // Text is cut at its rectangle: a little room on the right keeps the last
            // glyph's overhang.
            AddText(RECT{rc.left, rc.top, rc.right + m_nChar, rc.bottom}, piece.text, piece.font,
                    TEXT_ALIGN::LeftOneLine);
        }
        m_y += nHeight;
        line.clear();
    }

    void Table(const PAGE_BLOCK& block, LONG nLeft) {
        const FONT_SPEC font = BodyFont(), headerFont{BODY_FACE, BODY_POINTS, FW_BOLD};
        const LONG nPadX = m_nChar, nPadY = std::max(m_nLine / 6, 2);
        const LONG nRowHeight = m_nLine + 2 * nPadY;
        std::vector<LONG> columns;
        std::vector<std::vector<bool>> wider; // cells wider than the view
        for (const std::vector<PAGE_CELL>& row : block.rows) {
            if (columns.size() < row.size()) columns.resize(row.size(), 0);
            wider.emplace_back(row.size(), false);
            for (std::size_t i = 0; i < row.size(); ++i) {
                const TEXT_WIDTH width = MeasureUpTo(row[i].bHeader ? headerFont : font, row[i].text);
                columns[i] = std::max<LONG>(columns[i], width.nWidth + 2 * nPadX);
                wider.back()[i] = width.bWider;
            }
        }
        for (std::size_t nRow = 0; nRow < block.rows.size(); ++nRow) {
            const std::vector<PAGE_CELL>& row = block.rows[nRow];
            LONG x = nLeft;
            for (std::size_t i = 0; i < row.size(); ++i) {
                // Neighbouring cells share their frame lines.
                const RECT rc{x, m_y, x + columns[i] + m_nPixel, m_y + nRowHeight + m_nPixel};
                const FONT_SPEC& cellFont = row[i].bHeader ? headerFont : font;
                if (row[i].bHeader) Add(PAGE_ITEM_KIND::Fill, rc, HEADER_FACE);
                Add(PAGE_ITEM_KIND::Frame, rc, PAGE_LINES);
                // A cell wider than the view starts where centring in its column puts it.
                if (wider[nRow][i])
                    AddText(RECT{rc.left + (2 * nPadX + m_nPixel) / 2, rc.top, rc.right, rc.bottom},
                            row[i].text, cellFont, TEXT_ALIGN::LeftOneLine);
                else
                    AddText(rc, row[i].text, cellFont, TEXT_ALIGN::CenterOneLine);
                x += columns[i];
            }
            m_y += nRowHeight;
        }
        m_y += m_nPixel;
    }

    void Add(PAGE_ITEM_KIND eKind, const RECT& rc, COLOR color) {
        m_layout.items.push_back(PAGE_ITEM{eKind, rc, color, {}, {}, TEXT_ALIGN::LeftOneLine});
    }

    void AddText(const RECT& rc, std::u16string_view text, const FONT_SPEC& font, TEXT_ALIGN eAlign) {
        if (text.empty()) return;
        m_layout.items.push_back(
            PAGE_ITEM{PAGE_ITEM_KIND::Text, rc, PAGE_TEXT, std::u16string(text), font, eAlign});
    }

    CTextMeasure& m_measure;
    LONG m_nWidth;
    LONG m_nChar{1};
    LONG m_nLine{1};
    LONG m_nMargin{0};
    LONG m_nPixel{1}; // a line's width
    LONG m_y{0};
    bool m_bStarted{false};
    BLOCK_KIND m_eLast{BLOCK_KIND::Paragraph};
    PAGE_LAYOUT m_layout;
};

} // namespace

FONT_SPEC BodyFont() { return FONT_SPEC{BODY_FACE, BODY_POINTS}; }

PAGE_LAYOUT LayOutPage(const HELP_PAGE& page, LONG nWidth, CTextMeasure& measure) {
    return CPageLayout(nWidth, measure).LayOut(page);
}
