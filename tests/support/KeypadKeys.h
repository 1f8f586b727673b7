// The keypad's sixteen buttons for the tests: each key character of DTMF_KEYS with its
// command identifier and its place in the four-by-four grid, which is also the tab order.
#pragma once

#include "res/Resource.h"
#include "tone/DtmfKeys.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The buttons' identifiers in the order of DTMF_KEYS, four to a row as on the keypad.
// clang-format off
inline constexpr UINT KEYPAD_IDS[] = {
    IDC_KEY_1,    IDC_KEY_2, IDC_KEY_3,     IDC_KEY_A,
    IDC_KEY_4,    IDC_KEY_5, IDC_KEY_6,     IDC_KEY_B,
    IDC_KEY_7,    IDC_KEY_8, IDC_KEY_9,     IDC_KEY_C,
    IDC_KEY_STAR, IDC_KEY_0, IDC_KEY_POUND, IDC_KEY_D,
};
// clang-format on
static_assert(std::size(KEYPAD_IDS) == DTMF_KEYS.size());

struct KEYPAD_KEY {
    char key{0};
    UINT nId{0};
    int nRow{0};
    int nColumn{0};
    std::u16string Caption() const { return std::u16string(1, static_cast<char16_t>(key)); }
};

inline constexpr std::array<KEYPAD_KEY, std::size(KEYPAD_IDS)> KEYPAD = [] {
    std::array<KEYPAD_KEY, std::size(KEYPAD_IDS)> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int n = static_cast<int>(i);
        keys[i] = {DTMF_KEYS[i], KEYPAD_IDS[i], n / DTMF_COLUMNS, n % DTMF_COLUMNS};
    }
    return keys;
}();

// The identifier of the button of a key character ("0"-"9", "*", "#", "A"-"D"), or 0.
constexpr UINT KeypadID(char key) {
    const std::size_t nIndex = DTMF_KEYS.find(key);
    return nIndex == std::string_view::npos ? 0 : KEYPAD_IDS[nIndex];
}
