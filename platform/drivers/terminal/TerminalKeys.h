// What a key from the terminal means to the window system.
#pragma once

#include "platform/base/Types.h"
#include "platform/drivers/terminal/TerminalSession.h"

#include <optional>

struct KEY_MEANING {
    UINT nVirtKey{0};
    bool bShift{false};
};

// The virtual key of one of the keys the dialogs act on (Tab, Shift+Tab, Space, Enter,
// Escape, F1), or nothing.
std::optional<KEY_MEANING> MeaningOf(const TERMINAL_KEY& key);
