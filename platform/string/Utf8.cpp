// UTF-16 to UTF-8 and back, one code point at a time.
#include "platform/string/Utf8.h"

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr char32_t LAST_CODE_POINT = 0x10FFFF;
constexpr char32_t FIRST_SUPPLEMENTARY = 0x10000;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A well-formed UTF-8 sequence, by its lead byte: how many bytes follow it, the bits the
// lead gives, and the range its second byte must lie in. Narrowing the second byte is
// what rules out overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4);
// every later byte is a plain continuation, 80 to BF.
struct UTF8_LEAD {
    int nTrail{-1}; // -1: the byte starts no sequence (80-C1, F5-FF)
    char32_t bits{0};
    unsigned char secondLow{0x80}, secondHigh{0xBF};
};

UTF8_LEAD LeadOf(unsigned char b) {
    if (b < 0x80) return {0, b};
    if (b >= 0xC2 && b <= 0xDF) return {1, char32_t(b & 0x1F)};
    if (b == 0xE0) return {2, 0, 0xA0, 0xBF};
    if (b == 0xED) return {2, 0xD, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {2, char32_t(b & 0x0F)};
    if (b == 0xF0) return {3, 0, 0x90, 0xBF};
    if (b == 0xF4) return {3, 4, 0x80, 0x8F};
    if (b >= 0xF1 && b <= 0xF3) return {3, char32_t(b & 0x07)};
    return {};
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < FIRST_SUPPLEMENTARY) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= FIRST_SUPPLEMENTARY;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > LAST_CODE_POINT || IsHighSurrogate(cp) || IsLowSurrogate(cp)) cp = REPLACEMENT_CHARACTER;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, c); // an unpaired surrogate comes out as U+FFFD
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const UTF8_LEAD lead = LeadOf(static_cast<unsigned char>(text[i++]));
        char32_t cp = lead.bits;
        int nRead = 0;
        for (; nRead < lead.nTrail && i < text.size(); ++nRead) {
            const unsigned char b = static_cast<unsigned char>(text[i]);
            const unsigned char low = nRead == 0 ? lead.secondLow : 0x80;
            const unsigned char high = nRead == 0 ? lead.secondHigh : 0xBF;
            if (b < low || b > high) break;
            cp = (cp << 6) | (b & 0x3F);
            ++i;
        }
        // A bad sequence ends at the first byte that does not fit; that byte is read again
        // as the start of what follows.
        AppendUtf16(out, nRead == lead.nTrail ? cp : REPLACEMENT_CHARACTER);
    }
    return out;
}
