// HTML to plain text in one pass: the reader walks tags, entities and text, and tells a
// CTextWriter where lines and paragraphs break. The tags' meanings are a table: which
// ones break lines, which start paragraphs, which are skipped with all their content. Pages are our own, so
// this is a reader of plain, well-formed pages, not of the web at large; anything it does not know it drops
// without harm.
#include "help/HtmlText.h"

#include "help/TextWriter.h"
#include "platform/string/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace {

struct TAG_RULE {
    std::string_view svName;
    BREAK_KIND eBreak;
};

// Block tags and the break each one makes, opening or closing.
constexpr TAG_RULE TAG_RULES[] = {
    {"br", BREAK_KIND::Line},         {"tr", BREAK_KIND::Line},
    {"li", BREAK_KIND::Line},         {"dt", BREAK_KIND::Line},
    {"dd", BREAK_KIND::Line},         {"p", BREAK_KIND::Paragraph},
    {"div", BREAK_KIND::Paragraph},   {"h1", BREAK_KIND::Paragraph},
    {"h2", BREAK_KIND::Paragraph},    {"h3", BREAK_KIND::Paragraph},
    {"h4", BREAK_KIND::Paragraph},    {"ul", BREAK_KIND::Paragraph},
    {"ol", BREAK_KIND::Paragraph},    {"dl", BREAK_KIND::Paragraph},
    {"table", BREAK_KIND::Paragraph}, {"blockquote", BREAK_KIND::Paragraph},
    {"hr", BREAK_KIND::Paragraph},
};

// Elements whose content is not part of the text.
constexpr std::string_view SKIPPED_ELEMENTS[] = {"head", "script", "style"};

struct ENTITY {
    std::string_view svName;
    char32_t cp;
};

constexpr ENTITY ENTITIES[] = {
    {"amp", U'&'},        {"lt", U'<'},          {"gt", U'>'},         {"quot", U'"'},
    {"apos", U'\''},      {"nbsp", U'\u00A0'},   {"ndash", U'\u2013'}, {"mdash", U'\u2014'},
    {"times", U'\u00D7'}, {"hellip", U'\u2026'}, {"ldquo", U'\u201C'}, {"rdquo", U'\u201D'},
};

// Longest entity body looked at ("hellip", "#x10FFFF"); a longer run is plain text.
constexpr std::size_t MAX_ENTITY_LENGTH = 10;

char ToLower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// The code point an entity body ("amp", "#65", "#x41") stands for; 0 when unknown.
char32_t DecodeEntity(std::string_view svBody) {
    if (svBody.size() > 1 && svBody[0] == '#') {
        const bool bHex = svBody[1] == 'x' || svBody[1] == 'X';
        std::uint32_t cp = 0;
        const std::string_view svDigits = svBody.substr(bHex ? 2 : 1);
        if (svDigits.empty()) return 0;
        for (char ch : svDigits) {
            int nDigit = -1;
            if (ch >= '0' && ch <= '9')
                nDigit = ch - '0';
            else if (bHex && ToLower(ch) >= 'a' && ToLower(ch) <= 'f')
                nDigit = ToLower(ch) - 'a' + 10;
            if (nDigit < 0) return 0;
            cp =
                std::min<std::uint32_t>(cp * (bHex ? 16 : 10) + static_cast<std::uint32_t>(nDigit), 0x110000);
        }
        return cp == 0 ? 0xFFFD : cp;
    }
    for (const ENTITY& entity : ENTITIES)
        if (entity.svName == svBody) return entity.cp;
    return 0;
}

class CHtmlReader {
public:
    CHtmlReader(std::string_view svHtml, int nWidth) : m_svHtml(svHtml), m_writer(nWidth) {}

    std::string Read() {
        while (m_nPos < m_svHtml.size()) {
            if (m_svHtml.compare(m_nPos, 4, "<!--") == 0)
                SkipPast("-->");
            else if (m_svHtml[m_nPos] == '<')
                Tag();
            else
                Text();
        }
        return m_writer.Finish();
    }

private:
    void SkipPast(std::string_view svEnd) {
        const std::size_t nEnd = m_svHtml.find(svEnd, m_nPos);
        m_nPos = nEnd == std::string_view::npos ? m_svHtml.size() : nEnd + svEnd.size();
    }

    void Tag() {
        const std::size_t nStart = m_nPos + 1;
        SkipPast(">");
        const std::string_view svTag = m_svHtml.substr(nStart, m_nPos - nStart);
        const bool bClosing = !svTag.empty() && svTag[0] == '/';
        std::string strName;
        for (char ch : svTag.substr(bClosing ? 1 : 0)) {
            if (CTextWriter::IsSpace(ch) || ch == '/' || ch == '>') break;
            strName += ToLower(ch);
        }
        if (!bClosing && IsSkipped(strName)) return SkipElement(strName);
        Apply(strName, bClosing);
    }

    static bool IsSkipped(std::string_view svName) {
        return std::find(std::begin(SKIPPED_ELEMENTS), std::end(SKIPPED_ELEMENTS), svName) !=
               std::end(SKIPPED_ELEMENTS);
    }

    void SkipElement(const std::string& strName) {
        // Find the closing tag, whatever its case.
        const std::string strClose = "</" + strName;
        while (m_nPos < m_svHtml.size()) {
            SkipPast("<");
            std::string strFound = "<";
            for (std::size_t i = m_nPos; i < m_svHtml.size() && strFound.size() < strClose.size(); ++i)
                strFound += ToLower(m_svHtml[i]);
            if (strFound == strClose) {
                SkipPast(">");
                return;
            }
        }
    }

    void Apply(const std::string& strName, bool bClosing) {
        if (strName == "li" && !bClosing) m_writer.StartListItem();
        if ((strName == "ul" || strName == "ol") && bClosing) m_writer.EndList();
        if ((strName == "td" || strName == "th") && !bClosing) m_writer.StartCell();
        for (const TAG_RULE& rule : TAG_RULES)
            if (rule.svName == strName) m_writer.Break(rule.eBreak);
    }

    void Text() {
        const std::size_t nEnd = std::min(m_svHtml.find('<', m_nPos), m_svHtml.size());
        std::string strText;
        for (std::size_t i = m_nPos; i < nEnd; ++i) {
            if (m_svHtml[i] == '&')
                i = Entity(i, nEnd, strText);
            else
                strText += m_svHtml[i];
        }
        m_nPos = nEnd;
        m_writer.Text(strText);
    }

    // Decodes the entity at nAmp into out; returns the index of its last character.
    std::size_t Entity(std::size_t nAmp, std::size_t nEnd, std::string& out) {
        const std::size_t nSemi = m_svHtml.find(';', nAmp);
        if (nSemi < nEnd && nSemi - nAmp - 1 <= MAX_ENTITY_LENGTH) {
            const char32_t cp = DecodeEntity(m_svHtml.substr(nAmp + 1, nSemi - nAmp - 1));
            if (cp != 0) {
                AppendUtf8(out, cp);
                return nSemi;
            }
        }
        out += '&';
        return nAmp;
    }

    std::string_view m_svHtml;
    std::size_t m_nPos{0};
    CTextWriter m_writer;
};

} // namespace

std::string HtmlToText(std::string_view svHtml, int nWidth) { return CHtmlReader(svHtml, nWidth).Read(); }
