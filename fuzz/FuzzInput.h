// A fuzzer's input taken apart in order: fixed fields first, then parts, each a 16-bit
// little-endian length followed by that many bytes (cut short at the input's end), then
// whatever is left. Reading past the end gives zeros and empty parts, so every input,
// however short, is a valid one. The seed writer puts seeds together the same way.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CFuzzInput {
public:
    CFuzzInput(const std::uint8_t* pData, std::size_t nSize) : m_bytes(pData, nSize) {}

    BYTE Byte() { return m_nPos < m_bytes.size() ? m_bytes[m_nPos++] : 0; }
    WORD Word() { return static_cast<WORD>(Byte() | (Byte() << 8)); }
    DWORD DWord() { return Word() | (static_cast<DWORD>(Word()) << 16); }

    // A part: its length, then its bytes.
    std::span<const BYTE> Part() {
        const std::size_t nLength = Word();
        return Take(nLength);
    }
    std::span<const BYTE> Rest() { return Take(m_bytes.size() - m_nPos); }

    // A part as UTF-16 text: pairs of bytes, little-endian.
    std::u16string Text16(std::span<const BYTE> bytes) const {
        std::u16string text;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        return text;
    }

private:
    std::span<const BYTE> Take(std::size_t nLength) {
        const std::size_t nTaken = std::min(nLength, m_bytes.size() - m_nPos);
        const std::span<const BYTE> part = m_bytes.subspan(m_nPos, nTaken);
        m_nPos += nTaken;
        return part;
    }

    std::span<const BYTE> m_bytes;
    std::size_t m_nPos{0};
};

// The writer's side, for seeds: the same fields and parts, in the same order.
class CFuzzSeed {
public:
    CFuzzSeed& Byte(BYTE b) {
        m_bytes.push_back(b);
        return *this;
    }
    CFuzzSeed& Word(WORD w) { return Byte(static_cast<BYTE>(w)).Byte(static_cast<BYTE>(w >> 8)); }
    CFuzzSeed& DWord(DWORD d) { return Word(static_cast<WORD>(d)).Word(static_cast<WORD>(d >> 16)); }
    CFuzzSeed& Part(std::span<const BYTE> bytes) {
        Word(static_cast<WORD>(bytes.size()));
        return Bytes(bytes.first(std::min<std::size_t>(bytes.size(), 0xFFFF)));
    }
    CFuzzSeed& Bytes(std::span<const BYTE> bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};
