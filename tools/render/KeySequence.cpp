// Key sequences; see KeySequence.h.
#include "tools/render/KeySequence.h"

#include "tone/DtmfPlayer.h"

#include <cerrno>
#include <cstring>

namespace {
// Turns a text or file into key and pause symbols, reading it twice through the same parser. Scan
// opens the input and runs Read with checking on, only counting symbols; Replay rewinds and runs
// Read again, handing each symbol to the caller. CReader supplies the bytes and, while Scan drains
// an unseekable input, copies them to a temporary file that Replay then reads. Scan has to succeed
// first, because its counts are the limit Replay holds the second reading to.
constexpr std::size_t READ_CHUNK = 64 * 1024;
constexpr int SYMBOL_SKIP = -1;
constexpr int SYMBOL_REFUSED = -2;
constexpr int END_OF_INPUT = -1;
constexpr const char* KEY_RULES = "0-9 * # A-D; spaces - . ( ) / are skipped, ',' is a pause";
constexpr unsigned char COMMENT = ';';

// The two special results are negative, so they cannot be mistaken for a symbol, which is 0 to 16.
int Classify(unsigned char ch) {
    switch (ch) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '-':
    case '.':
    case '(':
    case ')':
    case '/':
        return SYMBOL_SKIP;
    case ',':
        return KEY_SYMBOL_PAUSE;
    default:
        break;
    }
    const int nKey = CDtmfPlayer::KeyIndex(static_cast<char>(ch));
    return nKey >= 0 ? nKey : SYMBOL_REFUSED;
}

// How many bytes a UTF-8 sequence that starts with lead has, or 0 if lead starts none.
int Utf8Length(unsigned char lead) {
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would pass U+10FFFF, so
    // none of them counts as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether second may follow lead in well-formed UTF-8 (no overlong form, no surrogate,
// nothing past U+10FFFF).
bool Utf8SecondFits(unsigned char lead, unsigned char second) {
    // After 0xE0 a lower second byte would be overlong; after 0xED a higher one would be a
    // surrogate, as ED A0 80 is U+D800. 0xF0 and 0xF4 are bounded likewise at U+10000 and
    // U+10FFFF.
    if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
    if (lead == 0xED) return second >= 0x80 && second <= 0x9F;
    if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
    if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
    return second >= 0x80 && second <= 0xBF;
}

std::string Hex(unsigned char ch) {
    char szHex[8];
    std::snprintf(szHex, sizeof szHex, "0x%02X", ch);
    return szHex;
}
} // namespace

// Bytes of the text or the file, one at a time.
class CKeySequence::CReader {
public:
    // Every byte read from pFile is also written to pKeep, when there is one.
    CReader(const std::string& strText, std::FILE* pFile, std::FILE* pKeep = nullptr)
        : m_strText(strText), m_pFile(pFile), m_pKeep(pKeep) {}

    // Gives the next byte as 0 to 255, so 0xFF stays distinct from END_OF_INPUT, and refills when
    // the current block is used up. A text is served as one single block, which m_bTextDone keeps
    // from being served again.
    int Next() {
        if (m_iAt < m_nHave) return m_pBytes[m_iAt++];
        if (!m_pFile) {
            if (m_bTextDone) return END_OF_INPUT;
            m_bTextDone = true;
            m_pBytes = reinterpret_cast<const unsigned char*>(m_strText.data());
            m_nHave = m_strText.size();
        } else {
            m_buffer.resize(READ_CHUNK);
            m_nHave = std::fread(m_buffer.data(), 1, m_buffer.size(), m_pFile);
            m_pBytes = m_buffer.data();
            // Looked at only when nothing arrived, so bytes read before a failure are still handed
            // out. The caller sees END_OF_INPUT either way and must ask ReadError.
            if (m_nHave == 0 && std::ferror(m_pFile)) m_nError = errno ? errno : EIO;
            if (m_pKeep && m_nHave && std::fwrite(m_pBytes, 1, m_nHave, m_pKeep) != m_nHave && !m_nKeepError)
                m_nKeepError = errno ? errno : EIO;
        }
        m_iAt = 0;
        return m_iAt < m_nHave ? m_pBytes[m_iAt++] : END_OF_INPUT;
    }
    // Skips a byte order mark at the very start of a file.
    void SkipByteOrderMark() {
        if (!m_pFile) return;
        // Next loads the first block but takes one byte of it, so the mark can be checked in place
        // and, if absent, the byte given back by resetting m_iAt.
        const int b0 = Next();
        if (b0 == END_OF_INPUT) return;
        if (b0 == 0xEF && m_nHave >= 3 && m_pBytes[1] == 0xBB && m_pBytes[2] == 0xBF) {
            m_iAt = 3;
            return;
        }
        m_iAt = 0;
    }
    int ReadError() const { return m_nError; }
    int KeepError() const { return m_nKeepError; }

private:
    const std::string& m_strText;
    std::FILE* m_pFile;
    std::FILE* m_pKeep;
    int m_nKeepError{0};
    std::vector<unsigned char> m_buffer;
    const unsigned char* m_pBytes{nullptr};
    std::size_t m_nHave{0};
    std::size_t m_iAt{0};
    bool m_bTextDone{false};
    int m_nError{0};
};

// The refused character as a message shows it: quoted when it can be shown, in hex when it
// is a control character or not UTF-8.
std::string CKeySequence::Refusal(CReader& reader, unsigned char lead) {
    // Takes the rest of a multi-byte character from the reader, so parsing cannot go on
    // afterwards. C3 A9 is shown as one quoted character, but C3 followed by 'a' as 0xC3.
    if (lead >= 0x20 && lead < 0x7F) return std::string("'") + static_cast<char>(lead) + "'";
    const int nLength = Utf8Length(lead);
    if (nLength == 0) return Hex(lead);
    std::string strChar(1, static_cast<char>(lead));
    for (int i = 1; i < nLength; ++i) {
        const int b = reader.Next();
        const bool bFits = b != END_OF_INPUT && (i == 1 ? Utf8SecondFits(lead, static_cast<unsigned char>(b))
                                                        : b >= 0x80 && b <= 0xBF);
        if (!bFits) return Hex(lead);
        strChar += static_cast<char>(b);
    }
    return "'" + strChar + "'";
}

CKeySequence::~CKeySequence() {
    // Standard input is not opened here, so it is not closed here. Closing the temporary file also
    // deletes it.
    if (m_pFile && m_pFile != stdin) std::fclose(m_pFile);
    if (m_pKept) std::fclose(m_pKept);
}

void CKeySequence::SetText(std::string strText) {
    m_strText = std::move(strText);
    m_bFromFile = false;
}

void CKeySequence::SetFile(std::string strPath) {
    m_strPath = std::move(strPath);
    m_bFromFile = true;
}

std::string CKeySequence::SourceName() const {
    if (!m_bFromFile) return "KEYS";
    return m_strPath == "-" ? "standard input" : "'" + m_strPath + "'";
}

std::string CKeySequence::Where(std::uint64_t nLine, std::uint64_t nColumn) const {
    if (!m_bFromFile) return "at position " + std::to_string(nColumn);
    return "at line " + std::to_string(nLine) + ", column " + std::to_string(nColumn);
}

bool CKeySequence::Open() {
    if (!m_bFromFile || m_pFile) return true;
    m_pFile = m_strPath == "-" ? stdin : std::fopen(m_strPath.c_str(), "rb");
    if (!m_pFile) {
        m_strError = "cannot read " + SourceName() + ": " + std::strerror(errno);
        return false;
    }
    // A pipe cannot be read twice; its symbols are kept instead.
    m_bSeekable = std::fseek(m_pFile, 0, SEEK_CUR) == 0;
    return true;
}

bool CKeySequence::Scan() {
    m_nKeys = m_nPauses = 0;
    if (!Open()) return false;
    // The file must exist before reading starts, since the bytes are copied into it as they pass.
    if (m_bFromFile && !m_bSeekable && !m_pKept) {
        m_pKept = std::tmpfile();
        if (!m_pKept) {
            m_strError = "cannot keep " + SourceName() + " to read it again: " + std::strerror(errno);
            return false;
        }
    }
    // The counting callback never stops the reading, so false here means a refused character or a
    // failed read or copy. Pauses between lines count too: a file of "12" and "34" on two lines
    // gives 4 keys and 1 pause.
    const bool bRead = Read(
        [&](int nSymbol) {
            ++(nSymbol == KEY_SYMBOL_PAUSE ? m_nPauses : m_nKeys);
            return true;
        },
        true);
    if (!bRead) return false;
    // Pauses alone are not enough: ",," is refused just as an empty input is.
    if (m_nKeys == 0) {
        m_strError = "no keys in " + SourceName() + " (" + KEY_RULES + ")";
        m_bInputError = true;
        return false;
    }
    return true;
}

bool CKeySequence::Replay(const std::function<bool(int nSymbol)>& fnSymbol) {
    // A pipe is read again from what was kept of it.
    if (m_pKept) {
        // From here the temporary file is the input, and clearing m_pKept keeps the destructor
        // from closing it twice. Messages still name the original source, because SourceName goes
        // by the path.
        if (m_pFile != stdin) std::fclose(m_pFile);
        m_pFile = m_pKept;
        m_pKept = nullptr;
    }
    // For a kept pipe this also flushes what Scan wrote and allows the stream to change from
    // writing to reading.
    if (m_bFromFile && std::fseek(m_pFile, 0, SEEK_SET) != 0) {
        m_strError = "cannot read " + SourceName() + " again: " + std::strerror(errno);
        return false;
    }
    std::uint64_t nSymbols = 0;
    bool bStopped = false;
    const bool bRead = Read(
        [&](int nSymbol) {
            // What the first reading did not see is not rendered.
            if (++nSymbols > m_nKeys + m_nPauses) return false;
            bStopped = !fnSymbol(nSymbol);
            return !bStopped;
        },
        false);
    // The caller stopped on its own account, so no error text is set.
    if (bStopped) return false;
    // If Scan counted 5 symbols and a sixth turns up, the callback refuses it with nSymbols at 6;
    // if only 4 come, the counts differ as well. A read error keeps the message Read gave it.
    if (!bRead || nSymbols != m_nKeys + m_nPauses) {
        if (bRead || m_strError.empty()) m_strError = SourceName() + " changed while it was read";
        return false;
    }
    return true;
}

// Both passes share this parser so that they yield the same symbols for the same bytes. bCheck
// adds the refusal message and the copy to m_pKept. False also results when fnSymbol returns
// false.
bool CKeySequence::Read(const std::function<bool(int nSymbol)>& fnSymbol, bool bCheck) {
    CReader reader(m_strText, m_pFile, bCheck ? m_pKept : nullptr);
    reader.SkipByteOrderMark();
    std::uint64_t nLine = 1;
    std::uint64_t nColumn = 0;
    bool bLineStart = true;     // nothing but spaces yet on this line
    bool bComment = false;      // the rest of this line is a comment
    bool bNumberOnLine = false; // this line holds a number
    bool bNumberBefore = false; // an earlier line held one: a pause comes first
    for (int b = reader.Next(); b != END_OF_INPUT; b = reader.Next()) {
        ++nColumn;
        if (b == '\n') {
            ++nLine;
            nColumn = 0;
            bLineStart = true;
            bComment = false;
            // The pause is only noted here and sent at the next line's first symbol, so blank and
            // comment lines add none and the last line is not followed by one. "12", an empty line
            // and "34" give 1 2 pause 3 4.
            bNumberBefore = bNumberBefore || bNumberOnLine;
            bNumberOnLine = false;
            continue;
        }
        if (bComment) continue;
        const bool bBlank = b == ' ' || b == '\t' || b == '\r';
        // Comments exist only in files, and only where ';' comes first on the line; in an
        // argument, or after a digit, it goes to Classify like any other character.
        if (m_bFromFile && bLineStart && !bBlank) {
            bLineStart = false;
            if (b == COMMENT) {
                bComment = true;
                continue;
            }
        }
        const int nSymbol = Classify(static_cast<unsigned char>(b));
        if (nSymbol == SYMBOL_SKIP) continue;
        if (nSymbol == SYMBOL_REFUSED) {
            // Scan accepted the whole input, so a refusal now means it has changed. No text is
            // set, and Replay supplies that message.
            if (!bCheck) return false;
            m_strError = Refusal(reader, static_cast<unsigned char>(b)) + " " + Where(nLine, nColumn) +
                         (m_bFromFile ? " of " + SourceName() : "") + " is not a key (" + KEY_RULES +
                         (m_bFromFile ? "; a line that begins with ';' is a comment" : "") + ")";
            m_bInputError = true;
            return false;
        }
        // Skipped characters never get here, so a line of dashes holds no number, while a line
        // with just a comma does.
        if (m_bFromFile && !bNumberOnLine) {
            bNumberOnLine = true;
            if (bNumberBefore && !fnSymbol(KEY_SYMBOL_PAUSE)) return false;
        }
        if (!fnSymbol(nSymbol)) return false;
    }
    // The loop ends alike on a failed read and a true end, so the two are told apart here;
    // otherwise a cut-off input would pass as complete.
    if (const int nError = reader.ReadError()) {
        m_strError = "cannot read " + SourceName() + ": " + std::strerror(nError);
        return false;
    }
    if (const int nError = reader.KeepError()) {
        m_strError = "cannot keep " + SourceName() + " to read it again: " + std::strerror(nError);
        return false;
    }
    return true;
}
