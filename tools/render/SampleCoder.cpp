// Sample storage; see SampleCoder.h.
#include "tools/render/SampleCoder.h"

#include "tools/render/G711.h"

#include <cstdint>

// Turns 16-bit samples into the bytes an output stores. EncodeSamples writes one byte a sample for
// the G.711 laws and two for linear, the counts SampleBytes returns for sizing the buffer.
std::size_t SampleBytes(ESampleEncoding eEncoding) { return eEncoding == ESampleEncoding::S16 ? 2 : 1; }

void EncodeSamples(const short* pSamples, std::size_t nSamples, ESampleEncoding eEncoding, EByteOrder eOrder,
                   unsigned char* pOut) {
    switch (eEncoding) {
    case ESampleEncoding::ALAW:
        for (std::size_t i = 0; i < nSamples; ++i)
            pOut[i] = LinearToALaw(pSamples[i]);
        return;
    case ESampleEncoding::ULAW:
        for (std::size_t i = 0; i < nSamples; ++i)
            pOut[i] = LinearToMuLaw(pSamples[i]);
        return;
    case ESampleEncoding::S16:
        break;
    }
    // The sample 0x1234 is stored as 34 12 for LITTLE and 12 34 for BIG, whatever the machine's
    // own order.
    const int nLowByte = eOrder == EByteOrder::LITTLE ? 0 : 1;
    for (std::size_t i = 0; i < nSamples; ++i) {
        const auto n = static_cast<std::uint16_t>(pSamples[i]);
        pOut[2 * i + nLowByte] = static_cast<unsigned char>(n);
        pOut[2 * i + 1 - nLowByte] = static_cast<unsigned char>(n >> 8);
    }
}
