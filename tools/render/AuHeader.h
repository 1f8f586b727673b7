// The header of a Sun audio (.au) file, big-endian: six fields, then an annotation of four
// zero bytes (readers such as sox want at least that much), then mono 16-bit linear
// samples (encoding 3, themselves big-endian), or G.711 A-law (27) or mu-law (1).
#pragma once

#include "tools/render/SampleCoder.h"

#include <array>
#include <cstdint>

constexpr std::size_t AU_HEADER_BYTES = 28;

// The header for nSamples samples at nSampleRate; a length beyond the 32-bit field is
// written as unknown (all ones), which readers take as "to the end of the file".
std::array<unsigned char, AU_HEADER_BYTES> MakeAuHeader(std::uint32_t nSampleRate, ESampleEncoding eEncoding,
                                                        std::uint64_t nSamples);
