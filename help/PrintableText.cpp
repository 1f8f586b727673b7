#include "help/PrintableText.h"

#include <cstdio>

namespace {

// Tab, line feed, form feed and carriage return: white space the text writer turns
// into spaces and line ends of its own.
bool IsWhiteSpace(unsigned char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The length of the well-formed UTF-8 sequence at the start of sv (1 to 4), or 0 when
// its first byte starts none: no overlong form, no surrogate, nothing past U+10FFFF.
std::size_t SequenceLength(std::string_view sv) {
    const auto byte = [&](std::size_t i) { return i < sv.size() ? static_cast<unsigned char>(sv[i]) : 0; };
    const unsigned char c = byte(0);
    auto follows = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return byte(i) >= lo && byte(i) <= hi;
    };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return follows(1) ? 2 : 0;
    if (c == 0xE0) return follows(1, 0xA0) && follows(2) ? 3 : 0;
    if (c == 0xED) return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;
    if (c >= 0xE1 && c <= 0xEF) return follows(1) && follows(2) ? 3 : 0;
    if (c == 0xF0) return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return follows(1) && follows(2) && follows(3) ? 4 : 0;
    if (c == 0xF4) return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
    return 0;
}

void AppendHex(std::string& out, const char* pszFormat, unsigned n) {
    char sz[16];
    std::snprintf(sz, sizeof sz, pszFormat, n);
    out += sz;
}

} // namespace

std::string PrintableText(std::string_view svUtf8) {
    std::string out;
    out.reserve(svUtf8.size());
    while (!svUtf8.empty()) {
        const std::size_t nLength = SequenceLength(svUtf8);
        const unsigned char c = static_cast<unsigned char>(svUtf8[0]);
        if (nLength == 0) {
            AppendHex(out, "<%02X>", c);
            svUtf8.remove_prefix(1);
            continue;
        }
        if (nLength == 1 && (c < 0x20 || c == 0x7F) && !IsWhiteSpace(c)) {
            out += '^';
            out += static_cast<char>(c ^ 0x40); // ESC (0x1B) is ^[, DEL (0x7F) is ^?
        } else if (nLength == 2 && c == 0xC2 && static_cast<unsigned char>(svUtf8[1]) <= 0x9F) {
            AppendHex(out, "<U+%04X>", static_cast<unsigned char>(svUtf8[1]));
        } else {
            out.append(svUtf8.substr(0, nLength));
        }
        svUtf8.remove_prefix(nLength);
    }
    return out;
}
