// Mapping the platform's program names to our helper programs.
//
// The platform's names are case-insensitive and carry ".exe"; our helpers are plain
// files in the helper folder. The table lists the platform programs we stand in for.
#include "platform/process/HelperNames.h"

#include "platform/string/Utf8.h"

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

std::string ToUtf8(const CString& str) { return Utf16ToUtf8(str.Str()); }
