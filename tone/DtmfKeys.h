// The sixteen DTMF keys by key index: the matrix read row by row, so a key's index is
// row * 4 + column (rows 697, 770, 852, 941 Hz; columns 1209, 1336, 1477, 1633 Hz). It
// is also the order the keys stand in on the keypad.
#pragma once

#include <string_view>

inline constexpr std::string_view DTMF_KEYS = "123A456B789C*0#D";
inline constexpr int DTMF_ROWS = 4;
inline constexpr int DTMF_COLUMNS = 4;
inline constexpr int DTMF_KEY_COUNT = static_cast<int>(DTMF_KEYS.size());
static_assert(DTMF_KEY_COUNT == DTMF_ROWS * DTMF_COLUMNS);
