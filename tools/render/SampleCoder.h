// Samples as an output file stores them: 16-bit linear in either byte order, or one byte
// each by one of G.711's companding laws (G711.h).
#pragma once

#include <cstddef>

enum class ESampleEncoding { S16, ALAW, ULAW };
enum class EByteOrder { LITTLE, BIG };

// The bytes one stored sample takes.
std::size_t SampleBytes(ESampleEncoding eEncoding);

// Stores nSamples samples into pOut, which has room for nSamples * SampleBytes(eEncoding).
void EncodeSamples(const short* pSamples, std::size_t nSamples, ESampleEncoding eEncoding, EByteOrder eOrder,
                   unsigned char* pOut);
