// The fields in file order, each little-endian.
#include "tools/render/WavHeader.h"

#include "platform/audio/WaveOut.h"

#include <cstring>

namespace {
constexpr std::uint16_t MONO = 1;
constexpr std::uint16_t SAMPLE_BYTES = 2;
constexpr std::uint16_t SAMPLE_BITS = 16;
constexpr std::uint32_t FORMAT_CHUNK_BYTES = 16;
constexpr std::uint32_t RIFF_HEADER_REST = WAV_HEADER_BYTES - 8; // after "RIFF" and its length

class CHeaderWriter {
public:
    explicit CHeaderWriter(unsigned char* p) : m_p(p) {}
    void Tag(const char* pszTag) {
        std::memcpy(m_p, pszTag, 4);
        m_p += 4;
    }
    void Put(std::uint32_t nValue, int nBytes) {
        for (int i = 0; i < nBytes; ++i)
            *m_p++ = static_cast<unsigned char>(nValue >> (8 * i));
    }

private:
    unsigned char* m_p;
};
} // namespace

std::array<unsigned char, WAV_HEADER_BYTES> MakeWavHeader(std::uint32_t nSampleRate,
                                                          std::uint32_t nDataBytes) {
    std::array<unsigned char, WAV_HEADER_BYTES> header{};
    CHeaderWriter out(header.data());
    out.Tag("RIFF");
    out.Put(RIFF_HEADER_REST + nDataBytes, 4);
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.Put(FORMAT_CHUNK_BYTES, 4);
    out.Put(WAVE_FORMAT_PCM, 2);
    out.Put(MONO, 2);
    out.Put(nSampleRate, 4);
    out.Put(nSampleRate * SAMPLE_BYTES, 4); // bytes per second
    out.Put(SAMPLE_BYTES, 2);               // block align
    out.Put(SAMPLE_BITS, 2);
    out.Tag("data");
    out.Put(nDataBytes, 4);
    return header;
}
