// The fields in file order, each big-endian.
#include "tools/render/AuHeader.h"

namespace {
// Builds the fixed 28-byte header that goes before Sun audio samples. MakeAuHeader works out the
// data length, has EncodingOf turn the sample encoding into the format's number, and lays six
// 32-bit fields into a zeroed array.
constexpr std::uint32_t AU_MAGIC = 0x2E736E64; // ".snd"
constexpr std::uint32_t AU_ENCODING_MULAW = 1;
constexpr std::uint32_t AU_ENCODING_LINEAR_16 = 3;
constexpr std::uint32_t AU_ENCODING_ALAW = 27;
constexpr std::uint32_t AU_UNKNOWN_LENGTH = 0xFFFFFFFF;
constexpr std::uint32_t MONO = 1;

std::uint32_t EncodingOf(ESampleEncoding eEncoding) {
    switch (eEncoding) {
    case ESampleEncoding::ALAW:
        return AU_ENCODING_ALAW;
    case ESampleEncoding::ULAW:
        return AU_ENCODING_MULAW;
    case ESampleEncoding::S16:
        break;
    }
    return AU_ENCODING_LINEAR_16;
}
} // namespace

std::array<unsigned char, AU_HEADER_BYTES> MakeAuHeader(std::uint32_t nSampleRate, ESampleEncoding eEncoding,
                                                        std::uint64_t nSamples) {
    // The product is taken in 64 bits so a long sequence cannot wrap before it is compared with
    // the 32-bit limit.
    const std::uint64_t nDataBytes = nSamples * SampleBytes(eEncoding);
    const std::uint32_t fields[] = {
        AU_MAGIC,
        static_cast<std::uint32_t>(AU_HEADER_BYTES), // where the samples start
        nDataBytes < AU_UNKNOWN_LENGTH ? static_cast<std::uint32_t>(nDataBytes) : AU_UNKNOWN_LENGTH,
        EncodingOf(eEncoding),
        nSampleRate,
        MONO,
    };
    std::array<unsigned char, AU_HEADER_BYTES> header{}; // the annotation stays zero
    std::size_t nAt = 0;
    // The high byte goes first whatever the machine's byte order: 28 becomes 00 00 00 1C. Six
    // fields fill bytes 0 to 23.
    for (std::uint32_t nField : fields)
        for (int nShift = 24; nShift >= 0; nShift -= 8)
            header[nAt++] = static_cast<unsigned char>(nField >> nShift);
    return header;
}
