#include "platform/drivers/terminal/TerminalKeys.h"

#include "platform/base/Messages.h"

#include <curses.h>

namespace {

struct KEY_ROW {
    TERMINAL_KEY_KIND kind;
    std::uint32_t nCode;
    KEY_MEANING meaning;
};

constexpr std::uint32_t ESCAPE = 0x1B;

// Characters as the terminal sends them, keys as ncurses decodes them.
const KEY_ROW KEY_TABLE[] = {
    {TERMINAL_KEY_KIND::Character, '\t', {VK_TAB, false}},
    {TERMINAL_KEY_KIND::Key, KEY_BTAB, {VK_TAB, true}},
    {TERMINAL_KEY_KIND::Character, ' ', {VK_SPACE, false}},
    {TERMINAL_KEY_KIND::Character, '\r', {VK_RETURN, false}},
    {TERMINAL_KEY_KIND::Character, '\n', {VK_RETURN, false}},
    {TERMINAL_KEY_KIND::Key, KEY_ENTER, {VK_RETURN, false}},
    {TERMINAL_KEY_KIND::Character, ESCAPE, {VK_ESCAPE, false}},
    {TERMINAL_KEY_KIND::Key, static_cast<std::uint32_t>(KEY_F(1)), {VK_F1, false}},
};

} // namespace

std::optional<KEY_MEANING> MeaningOf(const TERMINAL_KEY& key) {
    for (const KEY_ROW& row : KEY_TABLE)
        if (row.kind == key.kind && row.nCode == key.nCode) return row.meaning;
    return std::nullopt;
}
