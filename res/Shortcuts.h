// The keypad's shortcuts: the accelerator table of the same number as its template.
//
// Each sends the command that its command-bar button sends (or, for the two closing
// keys, the cancel that Escape sends), so the routing table needs no row for a key.
// None is a key character: typed characters press the keypad's buttons by caption.
#pragma once

#include "platform/base/Messages.h"
#include "platform/resource/AcceleratorTable.h"
#include "res/ByteWriter.h"
#include "res/Resource.h"

struct SHORTCUT {
    BYTE fModifiers; // FSHIFT, FCONTROL, FALT held with the key
    UINT nVirtKey;
    UINT nCommand;
};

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

inline constexpr auto WRITE_SHORTCUTS = [](auto& w) {
    for (std::size_t i = 0; i < std::size(TONQUIL_SHORTCUTS); ++i) {
        const SHORTCUT& shortcut = TONQUIL_SHORTCUTS[i];
        const bool bLast = i + 1 == std::size(TONQUIL_SHORTCUTS);
        w.Word(static_cast<WORD>(FVIRTKEY | shortcut.fModifiers | (bLast ? ACCEL_LAST : 0)));
        w.Word(static_cast<WORD>(shortcut.nVirtKey));
        w.Word(static_cast<WORD>(shortcut.nCommand));
        w.Word(0);
    }
};

alignas(4) inline constexpr auto g_tonquilShortcuts =
    MakeBytes<MeasureBytes(WRITE_SHORTCUTS)>(WRITE_SHORTCUTS);

static_assert(g_tonquilShortcuts.size() == ACCEL_ENTRY_SIZE * std::size(TONQUIL_SHORTCUTS));
