// Resource bytes made by the compiler.
//
// Each resource is written by one function template over a writer. Run once with a
// CByteWriter<0>, which only counts, it gives the size; run again with a writer of that
// size, it gives the bytes. Both runs happen at compile time, so the program carries
// finished resources as constant data and assembles nothing at start-up:
//
//     constexpr auto kWrite = [](auto& w) { w.Word(1); w.Text(u"x"); };
//     constexpr auto kBytes = MakeBytes<MeasureBytes(kWrite)>(kWrite);
//
// Every multi-byte field is little-endian, as the platform's resource formats store it.
#pragma once

#include "platform/base/Types.h"

#include <array>
#include <cstddef>
#include <string_view>

template <std::size_t N> class CByteWriter {
public:
    constexpr void Byte(BYTE b) {
        if constexpr (N != 0) m_bytes[m_nPos] = b;
        ++m_nPos;
    }
    constexpr void Word(WORD w) {
        Byte(static_cast<BYTE>(w & 0xFF));
        Byte(static_cast<BYTE>(w >> 8));
    }
    constexpr void DWord(DWORD d) {
        Word(static_cast<WORD>(d & 0xFFFF));
        Word(static_cast<WORD>(d >> 16));
    }
    // UTF-16 code units followed by a terminating zero.
    constexpr void Text(std::u16string_view text) {
        for (char16_t c : text)
            Word(static_cast<WORD>(c));
        Word(0);
    }
    // Zero bytes up to the next multiple of four from the start.
    constexpr void AlignDWord() {
        while (m_nPos % 4 != 0)
            Byte(0);
    }
    // Overwrites the word at nAt, written earlier (lengths known only once a block ends).
    constexpr void PatchWord(std::size_t nAt, WORD w) {
        if constexpr (N != 0) {
            m_bytes[nAt] = static_cast<BYTE>(w & 0xFF);
            m_bytes[nAt + 1] = static_cast<BYTE>(w >> 8);
        }
    }

    constexpr std::size_t Pos() const { return m_nPos; }
    constexpr const std::array<BYTE, N>& Bytes() const { return m_bytes; }

private:
    std::array<BYTE, N> m_bytes{};
    std::size_t m_nPos{0};
};

template <typename TWrite> consteval std::size_t MeasureBytes(TWrite write) {
    CByteWriter<0> counter;
    write(counter);
    return counter.Pos();
}

template <std::size_t N, typename TWrite> consteval std::array<BYTE, N> MakeBytes(TWrite write) {
    CByteWriter<N> writer;
    write(writer);
    return writer.Bytes();
}
