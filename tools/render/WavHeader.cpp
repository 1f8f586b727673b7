// The fields in file order, each little-endian.
#include "tools/render/WavHeader.h"

#include "platform/audio/WaveOut.h"

#include <cstring>

namespace {
constexpr std::uint16_t MONO = 1;
constexpr std::uint16_t WAVE_FORMAT_ALAW = 6;
constexpr std::uint16_t WAVE_FORMAT_MULAW = 7;
constexpr std::uint32_t PCM_FORMAT_CHUNK_BYTES = 16;
constexpr std::uint32_t EXTENDED_FORMAT_CHUNK_BYTES = 18; // with its cbSize field, 0
constexpr std::uint32_t FACT_CHUNK_BYTES = 4;
constexpr std::uint32_t CHUNK_HEAD_BYTES = 8; // its tag and its length
constexpr std::uint64_t RIFF_LENGTH_MAX = 0xFFFFFFFFull;

bool IsPcm(ESampleEncoding eEncoding) { return eEncoding == ESampleEncoding::S16; }

// The bytes after "RIFF" and its length, up to the samples: "WAVE" and the chunks.
std::uint32_t HeaderRest(ESampleEncoding eEncoding) {
    // The last chunk head belongs to "data". PCM gives 4 + 8 + 16 + 8 = 36, which with the 8 bytes
    // before it makes 44; the other encodings give 50, making 58.
    if (IsPcm(eEncoding)) return 4 + CHUNK_HEAD_BYTES + PCM_FORMAT_CHUNK_BYTES + CHUNK_HEAD_BYTES;
    return 4 + CHUNK_HEAD_BYTES + EXTENDED_FORMAT_CHUNK_BYTES + CHUNK_HEAD_BYTES + FACT_CHUNK_BYTES +
           CHUNK_HEAD_BYTES;
}

// Appends at nBytes, so the order of calls is the file layout. The longest header fills the array
// exactly: one more field needs a larger WAV_MAX_HEADER_BYTES.
class CHeaderWriter {
public:
    explicit CHeaderWriter(WAV_HEADER& header) : m_header(header) {}
    void Tag(const char* pszTag) {
        // Copies four characters without the terminating null, so a shorter tag needs its space,
        // as in "fmt ".
        std::memcpy(m_header.bytes.data() + m_header.nBytes, pszTag, 4);
        m_header.nBytes += 4;
    }
    void Put(std::uint32_t nValue, int nBytes) {
        // Low byte first: 44100 (0xAC44) in 2 bytes goes out as 44 AC. nBytes is at most 4, the
        // width of nValue.
        for (int i = 0; i < nBytes; ++i)
            m_header.bytes[m_header.nBytes++] = static_cast<unsigned char>(nValue >> (8 * i));
    }

private:
    WAV_HEADER& m_header;
};
} // namespace

std::uint64_t WavMaxSamples(ESampleEncoding eEncoding) {
    // Rounded down to even so that odd-length data still has room for its pad byte. For A-law,
    // 4294967295 - 50 = 4294967245 becomes 4294967244.
    const std::uint64_t nDataBytes = (RIFF_LENGTH_MAX - HeaderRest(eEncoding)) & ~1ull;
    return nDataBytes / SampleBytes(eEncoding);
}

std::size_t WavPadBytes(ESampleEncoding eEncoding, std::uint64_t nSamples) {
    return (nSamples * SampleBytes(eEncoding)) % 2;
}

WAV_HEADER MakeWavHeader(std::uint32_t nSampleRate, ESampleEncoding eEncoding, std::uint64_t nSamples) {
    const auto nSampleBytes = static_cast<std::uint16_t>(SampleBytes(eEncoding));
    // Fits 32 bits only while nSamples is within WavMaxSamples; the caller checks that first.
    const auto nDataBytes = static_cast<std::uint32_t>(nSamples * nSampleBytes);
    WAV_HEADER header;
    CHeaderWriter out(header);
    out.Tag("RIFF");
    // The pad byte counts here but not in the "data" length below: three A-law samples give 50 + 3
    // + 1 = 54 here and 3 there.
    out.Put(HeaderRest(eEncoding) + nDataBytes + static_cast<std::uint32_t>(WavPadBytes(eEncoding, nSamples)),
            4);
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.Put(IsPcm(eEncoding) ? PCM_FORMAT_CHUNK_BYTES : EXTENDED_FORMAT_CHUNK_BYTES, 4);
    out.Put(IsPcm(eEncoding)                     ? WAVE_FORMAT_PCM
            : eEncoding == ESampleEncoding::ALAW ? WAVE_FORMAT_ALAW
                                                 : WAVE_FORMAT_MULAW,
            2);
    out.Put(MONO, 2);
    out.Put(nSampleRate, 4);
    out.Put(nSampleRate * nSampleBytes, 4); // bytes per second
    out.Put(nSampleBytes, 2);               // block align
    out.Put(8u * nSampleBytes, 2);          // bits per sample
    if (!IsPcm(eEncoding)) {
        out.Put(0, 2); // no format bytes follow
        out.Tag("fact");
        out.Put(FACT_CHUNK_BYTES, 4);
        out.Put(static_cast<std::uint32_t>(nSamples), 4);
    }
    out.Tag("data");
    out.Put(nDataBytes, 4);
    return header;
}
