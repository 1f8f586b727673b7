// A dialog's shortcuts: a key held with modifiers that sends the dialog a command, as the
// command-bar button for it would. The application hands its table to the dialog
// (CDialog::SetShortcuts); the dialog keyboard looks a key up there first.
#pragma once

#include "platform/base/Types.h"

#include <optional>
#include <span>

// The modifiers held with a key.
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct SHORTCUT {
    BYTE fModifiers; // FSHIFT, FCONTROL, FALT, all of them held as given
    UINT nVirtKey;
    UINT nCommand;
};

// The command of the first shortcut for nVirtKey with exactly fModifiers held, or nullopt.
std::optional<UINT> FindShortcut(std::span<const SHORTCUT> table, UINT nVirtKey, BYTE fModifiers);
