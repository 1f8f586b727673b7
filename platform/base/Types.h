// The integer, text and handle types that the handheld's services are written in.
// Text is UTF-16 (char16_t) throughout.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using BOOL = int;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

using TCHAR = char16_t;
using LPTSTR = char16_t*;
using LPCTSTR = const char16_t*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Handles are opaque pointers to the platform's own records.
struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

struct POINT {
    LONG x{0};
    LONG y{0};
};

struct RECT {
    LONG left{0};
    LONG top{0};
    LONG right{0};
    LONG bottom{0};
};

// A point as the framework hands it to handlers.
struct CPoint : POINT {
    CPoint() = default;
    CPoint(LONG nX, LONG nY) : POINT{nX, nY} {}
};
