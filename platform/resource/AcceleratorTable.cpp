/*
 * Scans an accelerator table entry by entry and returns the command of the first match.
 */
#include "platform/resource/AcceleratorTable.h"

#include "platform/resource/ByteReader.h"

std::optional<WORD> FindAccelerator(std::span<const BYTE> table, UINT nVirtKey, BYTE fModifiers) {
    for (std::size_t nAt = 0; nAt + ACCEL_ENTRY_SIZE <= table.size(); nAt += ACCEL_ENTRY_SIZE) {
        CByteReader entry(table.subspan(nAt, ACCEL_ENTRY_SIZE));
        const WORD fFlags = entry.Word();
        const WORD wKey = entry.Word();
        const WORD wCommand = entry.Word();
        if ((fFlags & FVIRTKEY) && wKey == nVirtKey && (fFlags & ACCEL_MODIFIERS) == fModifiers)
            return wCommand;
        // Tested after the match, so the entry carrying ACCEL_LAST can still match; anything
        // behind it is ignored.
        if (fFlags & ACCEL_LAST) break;
    }
    return std::nullopt;
}
