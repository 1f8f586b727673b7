/*
 * Turns UTF-16 into code points in one forward pass, so the result never has more elements than
 * the input.
 */
#include "platform/drivers/terminal/CodePoints.h"

namespace {
constexpr char32_t REPLACEMENT = U'\uFFFD';
constexpr bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
constexpr bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }
} // namespace

std::u32string CodePoints(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
            // 0xD83D, 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            out.push_back(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
            continue;
        }
        // A high unit lands here when no low one follows; that next unit is still read by itself.
        out.push_back(IsHigh(unit) || IsLow(unit) ? REPLACEMENT : char32_t(unit));
    }
    return out;
}
