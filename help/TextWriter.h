// Plain text laid out for a terminal: words poured into lines of a given width, with
// line breaks, blank lines between paragraphs, list bullets and table cells.
#pragma once

#include <string>
#include <string_view>

enum class BREAK_KIND { None, Line, Paragraph };

class CTextWriter {
public:
    explicit CTextWriter(int nWidth);

    // Asks for a break before the next word; the larger of several asked is kept.
    void Break(BREAK_KIND eBreak);
    void StartListItem();
    void EndList();
    void StartCell() { m_bCellPending = true; }
    // Text between tags, entities already decoded (UTF-8); written printable only
    // (PrintableText.h).
    void Text(std::string_view svPageText);
    // The whole text, ending with a line end.
    std::string Finish();

    static bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f'; }

private:
    void Word(std::string_view svWord);
    void PadToCell();
    void StartLineIfBroken();
    void FlushLine();
    // The line's text changes only through these, which keep its width.
    void Append(std::string_view sv);
    void SetLine(std::string_view sv);

    int m_nWidth{78};
    std::string m_strOut;
    std::string m_strLine;
    int m_nLineColumns{0};   // m_strLine's width
    std::string m_strPrefix; // written before the next line's first word (a list bullet)
    std::string m_strIndent; // written before the lines that follow it
    BREAK_KIND m_eBreak{BREAK_KIND::None};
    bool m_bSpacePending{false};
    bool m_bCellPending{false};
    int m_nCells{0};
};
