// The canonical 44-byte header of a 16-bit mono PCM WAV file.
#pragma once

#include <array>
#include <cstdint>

constexpr std::size_t WAV_HEADER_BYTES = 44;
// The RIFF length field (the data, plus 36 bytes of header) is 32 bits, and the data is
// whole samples: the most sample bytes a WAV file can say it holds.
constexpr std::uint64_t WAV_MAX_DATA_BYTES = (0xFFFFFFFFull - 36) & ~1ull;

// The header for nDataBytes (at most WAV_MAX_DATA_BYTES) of samples at nSampleRate.
std::array<unsigned char, WAV_HEADER_BYTES> MakeWavHeader(std::uint32_t nSampleRate,
                                                          std::uint32_t nDataBytes);
