// The framework's string: a counted sequence of UTF-16 code units.
//
// Every count and index is clamped to the string, so no operation reads or writes out
// of bounds. Format is type-checked: each conversion takes the next argument, and a
// conversion with no argument left, or of the wrong kind, prints nothing for it.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

class CString {
public:
    CString() = default;
    CString(const char16_t* psz);              // zero-terminated; nullptr is the empty string
    CString(const char16_t* pch, int nLength); // nLength code units
    CString(std::u16string_view sv);
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char16_t* psz);

    CString& operator+=(char16_t ch);
    CString& operator+=(const CString& str);
    CString& operator+=(const char16_t* psz);
    friend CString operator+(const CString& a, const CString& b);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    // The code unit at nIndex; 0 for an index outside the string.
    char16_t GetAt(int nIndex) const;
    char16_t operator[](int nIndex) const { return GetAt(nIndex); }

    CString Left(int nCount) const;            // first nCount
    CString Mid(int nFirst, int nCount) const; // nCount from nFirst
    CString Mid(int nFirst) const;             // from nFirst to the end
    CString Right(int nCount) const;           // last nCount

    // Zero-terminated text, valid until the string next changes.
    const char16_t* GetString() const { return m_str.c_str(); }
    operator const char16_t*() const { return m_str.c_str(); }

    // Replaces the text with string resource nID. FALSE, and the string unchanged, when
    // there is no such resource.
    BOOL LoadString(UINT nID);

    // printf-style: %d %i %u %x %X %c %s %% with optional flags, width and precision.
    // %s takes a const char16_t* or a CString; %c a char16_t or an int.
    using FormatArg = std::variant<std::int64_t, std::uint64_t, const char16_t*, char16_t>;
    template <typename... Args> void Format(const char16_t* pszFormat, const Args&... args) {
        const FormatArg argv[] = {ToFormatArg(args)..., FormatArg{std::int64_t{0}}};
        FormatV(pszFormat, argv, sizeof...(Args));
    }

    bool operator==(const CString& other) const = default;
    bool operator==(const char16_t* psz) const { return m_str == std::u16string_view(psz ? psz : u""); }
    const std::u16string& Str() const { return m_str; }

private:
    static FormatArg ToFormatArg(const CString& s) { return s.GetString(); }
    static FormatArg ToFormatArg(const char16_t* s) { return s; }
    static FormatArg ToFormatArg(char16_t c) { return c; }
    template <typename T> static FormatArg ToFormatArg(T v) {
        static_assert(std::is_integral_v<T>, "Format takes integers, char16_t and UTF-16 text only");
        if constexpr (std::is_signed_v<T>)
            return std::int64_t{v};
        else
            return std::uint64_t{v};
    }
    void FormatV(const char16_t* pszFormat, const FormatArg* pArgs, int nArgs);

    std::u16string m_str;
};
