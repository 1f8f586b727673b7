// One pass over the page: comments and skipped elements are stepped over, a tag is cut
// down to its name, and text runs up to the next tag with its entities decoded.
#include "help/HtmlReader.h"

#include "platform/string/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// Elements whose content is not part of the text. <head> holds the title, which is
// read out of it first.
constexpr std::string_view SKIPPED_ELEMENTS[] = {"head", "script", "style"};
constexpr std::string_view HEAD = "head";
constexpr std::string_view TITLE_OPEN = "<title";
constexpr std::string_view TITLE_CLOSE = "</title";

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

bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f'; }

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

// Finds svWanted in svText from nFrom, whatever the case of svText's letters
// (svWanted is lower case); npos when it is not there.
std::size_t FindNoCase(std::string_view svText, std::string_view svWanted, std::size_t nFrom) {
    for (std::size_t i = nFrom; i + svWanted.size() <= svText.size(); ++i) {
        std::size_t n = 0;
        while (n < svWanted.size() && ToLower(svText[i + n]) == svWanted[n])
            ++n;
        if (n == svWanted.size()) return i;
    }
    return std::string_view::npos;
}

class CHtmlReader {
public:
    CHtmlReader(std::string_view svHtml, CHtmlSink& sink) : m_svHtml(svHtml), m_sink(sink) {}

    void Read() {
        while (m_nPos < m_svHtml.size()) {
            if (m_svHtml.compare(m_nPos, 4, "<!--") == 0)
                SkipPast("-->");
            else if (m_svHtml[m_nPos] == '<')
                Tag();
            else
                Text();
        }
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
            if (IsSpace(ch) || ch == '/' || ch == '>') break;
            strName += ToLower(ch);
        }
        if (!bClosing && IsSkipped(strName)) return SkipElement(strName);
        m_sink.Tag(strName, bClosing);
    }

    static bool IsSkipped(std::string_view svName) {
        return std::find(std::begin(SKIPPED_ELEMENTS), std::end(SKIPPED_ELEMENTS), svName) !=
               std::end(SKIPPED_ELEMENTS);
    }

    void SkipElement(const std::string& strName) {
        // Find the closing tag, whatever its case.
        const std::string strClose = "</" + strName;
        const std::size_t nStart = m_nPos;
        while (m_nPos < m_svHtml.size()) {
            SkipPast("<");
            std::string strFound = "<";
            for (std::size_t i = m_nPos; i < m_svHtml.size() && strFound.size() < strClose.size(); ++i)
                strFound += ToLower(m_svHtml[i]);
            if (strFound == strClose) {
                const std::size_t nClose = m_nPos - 1;
                SkipPast(">");
                if (strName == HEAD) Title(m_svHtml.substr(nStart, nClose - nStart));
                return;
            }
        }
        if (strName == HEAD) Title(m_svHtml.substr(nStart));
    }

    // The head's <title>, if it has one.
    void Title(std::string_view svHead) {
        const std::size_t nOpen = FindNoCase(svHead, TITLE_OPEN, 0);
        if (nOpen == std::string_view::npos) return;
        const std::size_t nStart = svHead.find('>', nOpen);
        if (nStart == std::string_view::npos) return;
        const std::size_t nEnd = std::min(FindNoCase(svHead, TITLE_CLOSE, nStart), svHead.size());
        m_sink.Title(Decode(svHead.substr(nStart + 1, nEnd - nStart - 1)));
    }

    void Text() {
        const std::size_t nEnd = std::min(m_svHtml.find('<', m_nPos), m_svHtml.size());
        const std::string strText = Decode(m_svHtml.substr(m_nPos, nEnd - m_nPos));
        m_nPos = nEnd;
        m_sink.Text(strText);
    }

    // Text with its entities decoded; an '&' that starts none stays as it is.
    static std::string Decode(std::string_view svText) {
        std::string strText;
        for (std::size_t i = 0; i < svText.size(); ++i) {
            if (svText[i] == '&')
                i = Entity(svText, i, strText);
            else
                strText += svText[i];
        }
        return strText;
    }

    // Decodes the entity at nAmp into out; returns the index of its last character.
    static std::size_t Entity(std::string_view svText, std::size_t nAmp, std::string& out) {
        const std::size_t nSemi = svText.find(';', nAmp);
        if (nSemi != std::string_view::npos && nSemi - nAmp - 1 <= MAX_ENTITY_LENGTH) {
            const char32_t cp = DecodeEntity(svText.substr(nAmp + 1, nSemi - nAmp - 1));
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
    CHtmlSink& m_sink;
};

} // namespace

void ReadHtml(std::string_view svHtml, CHtmlSink& sink) { CHtmlReader(svHtml, sink).Read(); }
