// Mapping the platform's program names to our helper programs.
//
// The platform's names are case-insensitive and carry ".exe"; our helpers are plain
// files in the helper folder. The table lists the platform programs we stand in for.
#include "platform/process/HelperNames.h"

#include <string_view>

namespace {

struct HELPER_NAME {
    std::u16string_view svPlatformName; // lower case
    const char* pszHelper;
};

constexpr HELPER_NAME HELPER_NAMES[] = {
    {u"peghelp.exe", "tonquil-help"},
};

constexpr std::u16string_view EXE_SUFFIX = u".exe";

char16_t ToLowerAscii(char16_t ch) {
    return ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
}

std::u16string ToLowerAscii(std::u16string_view sv) {
    std::u16string lower(sv);
    for (char16_t& ch : lower)
        ch = ToLowerAscii(ch);
    return lower;
}

void AppendUtf8(std::string& out, char32_t cp) {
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

bool IsHighSurrogate(char16_t ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
bool IsLowSurrogate(char16_t ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

} // namespace

bool IsPlainProgramName(const CString& strProgram) {
    const std::u16string_view sv(strProgram.Str());
    if (sv.empty()) return false;
    if (sv.find_first_of(u"/\\") != std::u16string_view::npos) return false;
    return sv.find(u"..") == std::u16string_view::npos;
}

std::string HelperFileName(const CString& strProgram) {
    const std::u16string lower = ToLowerAscii(strProgram.Str());
    for (const HELPER_NAME& name : HELPER_NAMES)
        if (lower == name.svPlatformName) return name.pszHelper;
    std::u16string_view sv(strProgram.Str());
    if (lower.size() > EXE_SUFFIX.size() && lower.ends_with(EXE_SUFFIX)) sv.remove_suffix(EXE_SUFFIX.size());
    return ToUtf8(CString(sv));
}

std::string ToUtf8(const CString& str) {
    const std::u16string& s = str.Str();
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t ch = s[i];
        if (IsHighSurrogate(ch) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t{ch} - 0xD800) << 10) + (char32_t{s[i + 1]} - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(ch) || IsLowSurrogate(ch)) {
            AppendUtf8(out, REPLACEMENT_CHARACTER);
        } else {
            AppendUtf8(out, ch);
        }
    }
    return out;
}
