/*
 * Looks a key up by linear scan, comparing the modifier byte whole: FCONTROL | FSHIFT misses an
 * FCONTROL entry.
 */
#include "platform/window/Shortcuts.h"

std::optional<UINT> FindShortcut(std::span<const SHORTCUT> table, UINT nVirtKey, BYTE fModifiers) {
    for (const SHORTCUT& shortcut : table)
        if (shortcut.nVirtKey == nVirtKey && shortcut.fModifiers == fModifiers) return shortcut.nCommand;
    return std::nullopt;
}
