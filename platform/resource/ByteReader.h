// Little-endian fields of the platform's binary formats (dialog templates, toolbars,
// bitmaps, icon directories, string blocks, version records), read in order or at an
// offset.
//
// Every read is checked against the bytes given: a field that runs past the end reads
// as 0 and marks the reader failed, so a parser reads a whole structure and asks
// Failed() once, and a short or damaged resource is never read past its end.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>
#include <span>
#include <string>

class CByteReader {
public:
    explicit CByteReader(std::span<const BYTE> bytes, std::size_t nPos = 0);

    // In order, from the current position.
    BYTE Byte();
    WORD Word();
    DWORD DWord();
    short Short() { return static_cast<short>(Word()); }
    // UTF-16 code units up to the terminating zero, which is read and not kept.
    std::u16string Text();
    // On to the next multiple of four bytes from the start, as templates pad their items.
    void AlignDWord();
    void Skip(std::size_t nBytes);

    // At an offset from the start, leaving the position where it is.
    WORD WordAt(std::size_t nAt);
    DWORD DWordAt(std::size_t nAt);

    std::size_t Pos() const { return m_nPos; }
    std::size_t Size() const { return m_bytes.size(); }
    bool Failed() const { return m_bFailed; }

private:
    // Whether nCount bytes from nAt lie inside the bytes; marks the reader failed if not.
    bool Has(std::size_t nAt, std::size_t nCount);

    std::span<const BYTE> m_bytes;
    std::size_t m_nPos{0};
    bool m_bFailed{false};
};
