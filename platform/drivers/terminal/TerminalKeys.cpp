/*
 * Turns one decoded terminal key into a window-system event. A table of exact matches is tried
 * first; a character it does not list becomes either a letter with Ctrl held or typed UTF-16 text,
 * and the rest gives no event. Nothing is kept between calls, so keys can be translated in any
 * order.
 */
#include "platform/drivers/terminal/TerminalKeys.h"

#include "platform/base/Messages.h"

#include <curses.h>

namespace {

constexpr std::uint32_t BACKSPACE = 0x08;
constexpr std::uint32_t ESCAPE = 0x1B;
constexpr std::uint32_t DELETE = 0x7F;               // what most terminals send for Backspace
constexpr std::uint32_t FIRST_CONTROL_LETTER = 0x01; // Ctrl+A
constexpr std::uint32_t LAST_CONTROL_LETTER = 0x1A;  // Ctrl+Z
constexpr std::uint32_t FIRST_PRINTABLE = 0x20;

struct KEY_ROW {
    TERMINAL_KEY_KIND kind;
    std::uint32_t nCode;
    UINT nVirtKey;
    bool bShift;
    bool bControl;
};

// clang-format off
const KEY_ROW KEY_TABLE[] = {
    // as the terminal sends it                            virtual key  Shift  Ctrl
    {TERMINAL_KEY_KIND::Character, '\t',                   VK_TAB,      false, false},
    {TERMINAL_KEY_KIND::Key,       KEY_BTAB,               VK_TAB,      true,  false},
    {TERMINAL_KEY_KIND::Character, ' ',                    VK_SPACE,    false, false},
    {TERMINAL_KEY_KIND::Character, '\r',                   VK_RETURN,   false, false},
    {TERMINAL_KEY_KIND::Character, '\n',                   VK_RETURN,   false, false},
    {TERMINAL_KEY_KIND::Key,       KEY_ENTER,              VK_RETURN,   false, false},
    {TERMINAL_KEY_KIND::Character, ESCAPE,                 VK_ESCAPE,   false, false},
    {TERMINAL_KEY_KIND::Key,       std::uint32_t(KEY_F(1)), VK_F1,      false, false},
    {TERMINAL_KEY_KIND::Character, BACKSPACE,              VK_BACK,     false, false},
    {TERMINAL_KEY_KIND::Character, DELETE,                 VK_BACK,     false, false},
    {TERMINAL_KEY_KIND::Key,       KEY_BACKSPACE,          VK_BACK,     false, false},
    {TERMINAL_KEY_KIND::Key,       KEY_DC,                 VK_DELETE,   false, false},
    {TERMINAL_KEY_KIND::Key,       KEY_IC,                 VK_INSERT,   false, false},
    {TERMINAL_KEY_KIND::Key,       KEY_SIC,                VK_INSERT,   true,  false},
    {TERMINAL_KEY_KIND::Key,       TERMINAL_KEY_CONTROL_INSERT, VK_INSERT, false, true},
};
// clang-format on

INPUT_EVENT KeyDown(UINT nVirtKey, bool bShift, bool bControl) {
    INPUT_EVENT event{INPUT_KIND::KeyDown};
    event.nVirtKey = nVirtKey;
    event.bShift = bShift;
    event.bControl = bControl;
    return event;
}

// A character as UTF-16 text.
INPUT_EVENT Typed(std::uint32_t ch) {
    INPUT_EVENT event{INPUT_KIND::Text};
    if (ch < 0x10000) {
        event.text.push_back(static_cast<char16_t>(ch));
    } else {
        // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, whose top bits 0x3D
        // give 0xD83D and low ten bits 0x200 give 0xDE00.
        ch -= 0x10000;
        event.text.push_back(static_cast<char16_t>(0xD800 + (ch >> 10)));
        event.text.push_back(static_cast<char16_t>(0xDC00 + (ch & 0x3FF)));
    }
    return event;
}

} // namespace

std::optional<INPUT_EVENT> MeaningOf(const TERMINAL_KEY& key) {
    // The table goes first because Backspace, Tab and Enter (0x08, 0x09, 0x0D) also fall in the
    // Ctrl+letter range below. The kind must match too, since curses key codes overlap characters:
    // KEY_BACKSPACE is 0x107, which as a character is a letter.
    for (const KEY_ROW& row : KEY_TABLE)
        if (row.kind == key.kind && row.nCode == key.nCode)
            return KeyDown(row.nVirtKey, row.bShift, row.bControl);
    // Keys missing from the table, such as the cursor keys, stop here; further down their codes
    // would pass for typed characters.
    if (key.kind != TERMINAL_KEY_KIND::Character) return std::nullopt;
    // Ctrl+R arrives as 0x12, and 'A' + 0x12 - 0x01 is 'R'.
    if (key.nCode >= FIRST_CONTROL_LETTER && key.nCode <= LAST_CONTROL_LETTER)
        return KeyDown(UINT('A' + key.nCode - FIRST_CONTROL_LETTER), false, true);
    if (key.nCode < FIRST_PRINTABLE || (key.nCode >= 0x7F && key.nCode < 0xA0) || key.nCode > 0x10FFFF)
        return std::nullopt;
    // Surrogate values are not characters, and Typed would pass one on as an unpaired half.
    if (key.nCode >= 0xD800 && key.nCode < 0xE000) return std::nullopt;
    return Typed(key.nCode);
}
