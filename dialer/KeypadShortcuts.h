// The keypad's shortcuts, handed to its dialog's keyboard.
//
// Each sends the command that its command-bar button sends (or, for the two closing
// keys, the cancel that Escape sends), so the routing table needs no row for a key.
// None is a key character: typed characters press the keypad's buttons by caption.
#pragma once

#include "platform/base/Messages.h"
#include "platform/window/Shortcuts.h"
#include "res/Resource.h"

// clang-format off
constexpr SHORTCUT TONQUIL_SHORTCUTS[] = {
    // held              key        command
    {FCONTROL,          'R',       IDC_REPLAY},
    {FCONTROL | FSHIFT, 'R',       ID_SLOW_REPLAY},
    {FCONTROL,          'F',       ID_FAST_REPLAY},
    {0,                 VK_DELETE, IDC_CLEAR},
    {0,                 VK_BACK,   ID_BACKSPACE},
    {FCONTROL,          'I',       ID_ABOUT},
    {FCONTROL,          'W',       IDCANCEL},
    {FCONTROL,          'Q',       IDCANCEL},
};
// clang-format on
