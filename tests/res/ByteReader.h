// Reads a resource's little-endian fields in order, for checking the bytes as the
// platform would read them.
#pragma once

#include "platform/base/Types.h"

#include <span>
#include <string>

class CByteReader {
public:
    explicit CByteReader(std::span<const BYTE> bytes, std::size_t nPos = 0) : m_bytes(bytes), m_nPos(nPos) {}

    BYTE Byte() {
        if (m_nPos >= m_bytes.size()) {
            m_bOverrun = true;
            return 0;
        }
        return m_bytes[m_nPos++];
    }
    WORD Word() {
        const BYTE lo = Byte();
        return static_cast<WORD>(lo | Byte() << 8);
    }
    DWORD DWord() {
        const WORD lo = Word();
        return static_cast<DWORD>(lo) | static_cast<DWORD>(Word()) << 16;
    }
    short Short() { return static_cast<short>(Word()); }
    // UTF-16 up to and past its terminating zero.
    std::u16string Text() {
        std::u16string text;
        for (WORD w = Word(); w != 0 && !m_bOverrun; w = Word())
            text.push_back(static_cast<char16_t>(w));
        return text;
    }
    void AlignDWord() { m_nPos = (m_nPos + 3) / 4 * 4; }
    void Skip(std::size_t n) { m_nPos += n; }

    std::size_t Pos() const { return m_nPos; }
    bool Overrun() const { return m_bOverrun || m_nPos > m_bytes.size(); }

private:
    std::span<const BYTE> m_bytes;
    std::size_t m_nPos{0};
    bool m_bOverrun{false};
};
