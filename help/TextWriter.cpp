// The text writer. A break is only a request until the next word arrives, so runs of
// block tags never leave runs of empty lines, and trailing spaces are trimmed as each
// line is written. The line's width in columns is kept as it grows, so a table row
// thousands of cells long costs no more than its length.
#include "help/TextWriter.h"

#include "help/PrintableText.h"

#include <algorithm>

namespace {

constexpr int MIN_WIDTH = 20;
constexpr int TABLE_CELL_WIDTH = 10;
constexpr std::string_view LIST_BULLET = "  - ";
constexpr std::string_view LIST_INDENT = "    ";

// Columns a UTF-8 text takes: one per code point.
int Columns(std::string_view sv) {
    return static_cast<int>(std::count_if(sv.begin(), sv.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

} // namespace

CTextWriter::CTextWriter(int nWidth) : m_nWidth(std::max(nWidth, MIN_WIDTH)) {}

void CTextWriter::Break(BREAK_KIND eBreak) { m_eBreak = std::max(m_eBreak, eBreak); }

void CTextWriter::StartListItem() {
    Break(BREAK_KIND::Line);
    m_strPrefix = LIST_BULLET;
    m_strIndent = LIST_INDENT;
}

void CTextWriter::EndList() {
    m_strPrefix.clear();
    m_strIndent.clear();
}

void CTextWriter::Text(std::string_view svPageText) {
    // Nothing from the page reaches the terminal as a command.
    const std::string strText = PrintableText(svPageText);
    const std::string_view svText = strText;
    std::size_t i = 0;
    while (i < svText.size()) {
        if (IsSpace(svText[i])) {
            m_bSpacePending = true;
            ++i;
            continue;
        }
        const auto itEnd =
            std::find_if(svText.begin() + static_cast<std::ptrdiff_t>(i), svText.end(), IsSpace);
        const std::size_t nEnd = static_cast<std::size_t>(itEnd - svText.begin());
        Word(svText.substr(i, nEnd - i));
        i = nEnd;
    }
}

std::string CTextWriter::Finish() {
    FlushLine();
    return std::move(m_strOut);
}

void CTextWriter::Word(std::string_view svWord) {
    StartLineIfBroken();
    if (m_bCellPending) PadToCell();
    const bool bLineStart = m_strLine.empty() || m_strLine == m_strIndent;
    if (bLineStart) {
        m_bSpacePending = false;
    } else if (m_bSpacePending && m_nCells == 0 && m_nLineColumns + 1 + Columns(svWord) > m_nWidth) {
        // Table rows stay on one line; running text wraps.
        FlushLine();
        SetLine(m_strIndent);
        m_bSpacePending = false;
    }
    if (m_bSpacePending) Append(" ");
    m_bSpacePending = false;
    Append(svWord);
}

void CTextWriter::PadToCell() {
    m_bCellPending = false;
    m_bSpacePending = false;
    if (!m_strLine.empty())
        Append(std::string(std::max(m_nCells * TABLE_CELL_WIDTH - m_nLineColumns, 1), ' '));
    ++m_nCells;
}

void CTextWriter::StartLineIfBroken() {
    if (m_eBreak == BREAK_KIND::None) return;
    const bool bHadText = !m_strOut.empty() || !m_strLine.empty();
    FlushLine();
    if (m_eBreak == BREAK_KIND::Paragraph && bHadText) m_strOut += '\n';
    m_eBreak = BREAK_KIND::None;
    m_nCells = 0;
    m_bSpacePending = false;
    SetLine(m_strPrefix.empty() ? m_strIndent : m_strPrefix);
    m_strPrefix.clear();
}

void CTextWriter::FlushLine() {
    while (!m_strLine.empty() && m_strLine.back() == ' ')
        m_strLine.pop_back();
    if (!m_strLine.empty()) m_strOut += m_strLine + '\n';
    SetLine({});
}

void CTextWriter::Append(std::string_view sv) {
    m_strLine += sv;
    m_nLineColumns += Columns(sv);
}

void CTextWriter::SetLine(std::string_view sv) {
    m_strLine = sv;
    m_nLineColumns = Columns(sv);
}
