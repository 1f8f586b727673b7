// Accelerator tables (RT_ACCELERATOR): a window's shortcuts, each a key, the modifiers
// held with it and the command it sends.
//
// The platform's layout: eight-byte little-endian entries of flags, key, command and a
// padding word; the last entry's flags carry ACCEL_LAST. Keys are virtual keys when the
// flags carry FVIRTKEY. Entries that name a character instead never match here: typed
// characters reach a dialog's buttons by their captions.
#pragma once

#include "platform/base/Types.h"

#include <optional>
#include <span>

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
constexpr BYTE ACCEL_LAST = 0x80;
// The modifiers an entry names; all of them must be held as it says.
constexpr BYTE ACCEL_MODIFIERS = FSHIFT | FCONTROL | FALT;

constexpr std::size_t ACCEL_ENTRY_SIZE = 8;

// The command of the first entry for nVirtKey with exactly fModifiers (FSHIFT, FCONTROL,
// FALT) held, or nullopt. A table cut short ends where its last whole entry does.
std::optional<WORD> FindAccelerator(std::span<const BYTE> table, UINT nVirtKey, BYTE fModifiers);
