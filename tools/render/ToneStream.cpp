// Samples are 16-bit little-endian on the way out, whatever the host's order.
#include "tools/render/ToneStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
constexpr std::size_t BLOCK_SAMPLES = 64 * 1024; // 128 KiB a write

void ToLittleEndian(short* pSamples, std::size_t nSamples) {
    if constexpr (std::endian::native == std::endian::little) return;
    for (std::size_t i = 0; i < nSamples; ++i) {
        const auto n = static_cast<unsigned short>(pSamples[i]);
        pSamples[i] = static_cast<short>(static_cast<unsigned short>((n >> 8) | (n << 8)));
    }
}
} // namespace

std::optional<std::uint64_t> SequenceSamples(std::uint64_t nKeys, std::uint64_t nPauses,
                                             const TONE_TIMING& timing) {
    std::uint64_t nPerKey = 0, nKeySamples = 0, nPauseSamples = 0, nTotal = 0;
    if (__builtin_add_overflow(timing.nToneSamples, timing.nGapSamples, &nPerKey) ||
        __builtin_mul_overflow(nKeys, nPerKey, &nKeySamples) ||
        __builtin_mul_overflow(nPauses, timing.nPauseSamples, &nPauseSamples) ||
        __builtin_add_overflow(nKeySamples, nPauseSamples, &nTotal))
        return std::nullopt;
    return nTotal;
}

CToneStream::CToneStream(const CKeySynth& synth, const TONE_TIMING& timing, CByteSink& sink)
    : m_synth(synth), m_timing(timing), m_sink(sink), m_block(BLOCK_SAMPLES) {}

bool CToneStream::MakeRoom() {
    if (m_nUsed < m_block.size()) return true;
    return Flush();
}

bool CToneStream::Key(int nKey) {
    CKeyCursor cursor(m_synth, nKey);
    for (std::uint64_t nLeft = m_timing.nToneSamples; nLeft > 0;) {
        if (!MakeRoom()) return false;
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(nLeft, m_block.size() - m_nUsed));
        cursor.Mix(m_block.data() + m_nUsed, n);
        m_nUsed += n;
        nLeft -= n;
    }
    return Silence(m_timing.nGapSamples);
}

bool CToneStream::Pause() { return Silence(m_timing.nPauseSamples); }

bool CToneStream::Silence(std::uint64_t nSamples) {
    for (std::uint64_t nLeft = nSamples; nLeft > 0;) {
        if (!MakeRoom()) return false;
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(nLeft, m_block.size() - m_nUsed));
        std::memset(m_block.data() + m_nUsed, 0, n * sizeof(short));
        m_nUsed += n;
        nLeft -= n;
    }
    return true;
}

bool CToneStream::Flush() {
    if (m_bFailed) return false;
    ToLittleEndian(m_block.data(), m_nUsed);
    m_bFailed = m_nUsed > 0 && !m_sink.Write(m_block.data(), m_nUsed * sizeof(short));
    m_nUsed = 0;
    return !m_bFailed;
}
