// The header of a mono WAV file: the canonical 44 bytes for 16-bit PCM; for G.711's
// A-law and mu-law (format tags 6 and 7) an 18-byte format chunk and the fact chunk,
// which every WAV file of a non-PCM format carries, giving the number of samples.
#pragma once

#include "tools/render/SampleCoder.h"

#include <array>
#include <cstdint>

// The most samples a WAV file can say it holds: its RIFF length field is 32 bits and
// counts the header after it, the data and the pad byte that ends odd-length data.
std::uint64_t WavMaxSamples(ESampleEncoding eEncoding);

constexpr std::size_t WAV_MAX_HEADER_BYTES = 58;

struct WAV_HEADER {
    std::array<unsigned char, WAV_MAX_HEADER_BYTES> bytes{};
    std::size_t nBytes{0}; // 44 for PCM, 58 with the fact chunk
};

// The header for nSamples (at most WavMaxSamples) samples at nSampleRate.
WAV_HEADER MakeWavHeader(std::uint32_t nSampleRate, ESampleEncoding eEncoding, std::uint64_t nSamples);
// The bytes that follow the samples: the pad byte that keeps RIFF chunks of odd length
// aligned, or none.
std::size_t WavPadBytes(ESampleEncoding eEncoding, std::uint64_t nSamples);
