// The framework's string.
//
// The text lives in a std::u16string, so copies, appends and the zero terminator come
// from the standard library; this file adds what the framework asks on top: clamped
// substrings, string resources and a printf-style formatter that takes its arguments
// from a typed array instead of a va_list, so a format can never read past them or
// read one as the wrong type.
#include "platform/string/CString.h"

#include "platform/resource/ByteReader.h"
#include "platform/resource/Resources.h"

#include <algorithm>
#include <span>

namespace {

// String resources are stored sixteen to a block: block nID / 16 + 1 holds strings
// nID & ~15 to nID | 15, each as a WORD length followed by that many UTF-16 units.
constexpr UINT STRINGS_PER_BLOCK = 16;
constexpr UINT MAX_BLOCK_ID = 0xFFFF;

// Widths and precisions above this are taken as this, so a stray huge number in a
// format cannot overflow the parser or ask for gigabytes of padding.
constexpr int MAX_FIELD_WIDTH = 65536;

std::size_t Clamp(int n, std::size_t nMax) {
    if (n <= 0) return 0;
    return std::min(static_cast<std::size_t>(n), nMax);
}

// One conversion as parsed from the format: %[flags][width][.precision][length]type.
struct FORMAT_FIELD {
    bool bLeft{false};
    bool bPlus{false};
    bool bSpace{false};
    bool bZero{false};
    bool bAlternate{false};
    int nWidth{0};
    int nPrecision{-1};
    char16_t chType{0};
};

bool IsDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

int ParseNumber(const char16_t*& p) {
    int n = 0;
    for (; IsDigit(*p); ++p)
        n = std::min(n * 10 + (*p - u'0'), MAX_FIELD_WIDTH);
    return n;
}

// Parses the conversion after its '%'; p is left on the type character (or the terminator).
FORMAT_FIELD ParseField(const char16_t*& p) {
    FORMAT_FIELD field;
    for (;; ++p) {
        if (*p == u'-')
            field.bLeft = true;
        else if (*p == u'+')
            field.bPlus = true;
        else if (*p == u' ')
            field.bSpace = true;
        else if (*p == u'0')
            field.bZero = true;
        else if (*p == u'#')
            field.bAlternate = true;
        else
            break;
    }
    field.nWidth = ParseNumber(p);
    if (*p == u'.') {
        ++p;
        field.nPrecision = ParseNumber(p);
    }
    // Length modifiers say nothing here: the argument carries its own type.
    while (*p == u'h' || *p == u'l' || *p == u'L' || *p == u'z' || *p == u'j' || *p == u't')
        ++p;
    field.chType = *p;
    return field;
}

void Pad(std::u16string& out, std::size_t nCount, char16_t ch) { out.append(nCount, ch); }

// Appends body with its sign/prefix, honouring width, '-' and '0'.
void AppendField(std::u16string& out, const FORMAT_FIELD& field, std::u16string_view prefix,
                 std::u16string_view body, bool bZeroAllowed) {
    const std::size_t nWidth = Clamp(field.nWidth, SIZE_MAX);
    const std::size_t nLength = prefix.size() + body.size();
    const std::size_t nPad = nWidth > nLength ? nWidth - nLength : 0;
    if (field.bLeft) {
        out += prefix;
        out += body;
        Pad(out, nPad, u' ');
        return;
    }
    if (field.bZero && bZeroAllowed) {
        out += prefix;
        Pad(out, nPad, u'0');
        out += body;
        return;
    }
    Pad(out, nPad, u' ');
    out += prefix;
    out += body;
}

std::u16string Digits(std::uint64_t u, unsigned nBase, bool bUpper) {
    const char16_t* const pszDigits = bUpper ? u"0123456789ABCDEF" : u"0123456789abcdef";
    std::u16string digits;
    do {
        digits += pszDigits[u % nBase];
        u /= nBase;
    } while (u != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// The argument as an integer, if it is one. Characters count as their code.
bool GetInteger(const CString::FormatArg& arg, std::uint64_t& uValue, bool& bNegative) {
    if (const auto* p = std::get_if<std::int64_t>(&arg)) {
        bNegative = *p < 0;
        uValue = bNegative ? 0 - static_cast<std::uint64_t>(*p) : static_cast<std::uint64_t>(*p);
        return true;
    }
    bNegative = false;
    if (const auto* p = std::get_if<std::uint64_t>(&arg)) {
        uValue = *p;
        return true;
    }
    if (const auto* p = std::get_if<char16_t>(&arg)) {
        uValue = *p;
        return true;
    }
    return false;
}

void AppendInteger(std::u16string& out, const FORMAT_FIELD& field, const CString::FormatArg& arg) {
    std::uint64_t uValue = 0;
    bool bNegative = false;
    if (!GetInteger(arg, uValue, bNegative)) return;
    const bool bSigned = field.chType == u'd' || field.chType == u'i';
    if (!bSigned && bNegative) {
        // %u and %x show a negative number as its two's-complement bit pattern.
        uValue = 0 - uValue;
        bNegative = false;
    }
    const bool bHex = field.chType == u'x' || field.chType == u'X';
    std::u16string body = Digits(uValue, bHex ? 16 : 10, field.chType == u'X');
    if (field.nPrecision == 0 && uValue == 0) body.clear();
    const std::size_t nPrecision = Clamp(field.nPrecision, SIZE_MAX);
    if (body.size() < nPrecision) body.insert(0, nPrecision - body.size(), u'0');

    std::u16string prefix;
    if (bNegative)
        prefix = u"-";
    else if (bSigned && field.bPlus)
        prefix = u"+";
    else if (bSigned && field.bSpace)
        prefix = u" ";
    if (bHex && field.bAlternate && uValue != 0) prefix = field.chType == u'X' ? u"0X" : u"0x";
    AppendField(out, field, prefix, body, field.nPrecision < 0);
}

void AppendChar(std::u16string& out, const FORMAT_FIELD& field, const CString::FormatArg& arg) {
    std::uint64_t uValue = 0;
    bool bNegative = false;
    if (!GetInteger(arg, uValue, bNegative)) return;
    const char16_t ch = static_cast<char16_t>(uValue);
    AppendField(out, field, {}, std::u16string_view(&ch, 1), false);
}

void AppendText(std::u16string& out, const FORMAT_FIELD& field, const CString::FormatArg& arg) {
    const auto* ppsz = std::get_if<const char16_t*>(&arg);
    if (!ppsz) return;
    std::u16string_view text = *ppsz ? std::u16string_view(*ppsz) : std::u16string_view();
    if (field.nPrecision >= 0) text = text.substr(0, Clamp(field.nPrecision, text.size()));
    AppendField(out, field, {}, text, false);
}

bool IsKnownType(char16_t ch) {
    return ch == u'd' || ch == u'i' || ch == u'u' || ch == u'x' || ch == u'X' || ch == u'c' || ch == u's';
}

} // namespace

CString::CString(const char16_t* psz) : m_str(psz ? psz : u"") {}

CString::CString(const char16_t* pch, int nLength) {
    if (pch && nLength > 0) m_str.assign(pch, static_cast<std::size_t>(nLength));
}

CString::CString(std::u16string_view sv) : m_str(sv) {}

CString& CString::operator=(const char16_t* psz) {
    // Assigning the string's own text (or a part of it) is safe: assign copies first.
    m_str.assign(psz ? std::u16string_view(psz) : std::u16string_view());
    return *this;
}

CString& CString::operator+=(char16_t ch) {
    m_str += ch;
    return *this;
}

CString& CString::operator+=(const CString& str) {
    m_str += str.m_str;
    return *this;
}

CString& CString::operator+=(const char16_t* psz) {
    if (psz) m_str.append(psz);
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

char16_t CString::GetAt(int nIndex) const {
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_str.size()) return 0;
    return m_str[static_cast<std::size_t>(nIndex)];
}

CString CString::Left(int nCount) const {
    return CString(std::u16string_view(m_str).substr(0, Clamp(nCount, m_str.size())));
}

CString CString::Mid(int nFirst, int nCount) const {
    const std::size_t nStart = Clamp(nFirst, m_str.size());
    return CString(std::u16string_view(m_str).substr(nStart, Clamp(nCount, m_str.size() - nStart)));
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Right(int nCount) const {
    const std::size_t n = Clamp(nCount, m_str.size());
    return CString(std::u16string_view(m_str).substr(m_str.size() - n));
}

BOOL CString::LoadString(UINT nID) {
    const UINT nBlock = nID / STRINGS_PER_BLOCK + 1;
    if (nBlock > MAX_BLOCK_ID) return FALSE;
    CByteReader block(FindResource(RT_STRING, static_cast<WORD>(nBlock)));
    for (UINT nEntry = 0; nEntry < nID % STRINGS_PER_BLOCK; ++nEntry)
        block.Skip(block.Word() * sizeof(WORD));
    const std::size_t nUnits = block.Word();
    // An empty entry is how a block says "no string with this number".
    if (block.Failed() || nUnits == 0 || nUnits * sizeof(WORD) > block.Size() - block.Pos()) return FALSE;
    std::u16string text(nUnits, u'\0');
    for (char16_t& ch : text)
        ch = static_cast<char16_t>(block.Word());
    m_str = std::move(text);
    return TRUE;
}

void CString::FormatV(const char16_t* pszFormat, const FormatArg* pArgs, int nArgs) {
    std::u16string out;
    int nNext = 0;
    for (const char16_t* p = pszFormat ? pszFormat : u""; *p; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        const char16_t* pStart = p++;
        if (*p == u'%') {
            out += u'%';
            continue;
        }
        const FORMAT_FIELD field = ParseField(p);
        if (!IsKnownType(field.chType)) {
            // Not a conversion we know: keep the text as written and take no argument.
            out.append(pStart, p + (*p ? 1 : 0));
            if (!*p) break;
            continue;
        }
        if (nNext >= nArgs) continue;
        const FormatArg& arg = pArgs[nNext++];
        if (field.chType == u's')
            AppendText(out, field, arg);
        else if (field.chType == u'c')
            AppendChar(out, field, arg);
        else
            AppendInteger(out, field, arg);
    }
    m_str = std::move(out);
}
