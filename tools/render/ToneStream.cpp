// The tone stream; see ToneStream.h.
#include "tools/render/ToneStream.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {
// Makes a sequence of tones and silences as 16-bit samples in one fixed block, and sends each full
// block to the sink. Key and Pause append to the block; MakeRoom empties it through Flush, which
// converts the samples first if the output stores them differently. What is left in a part-filled
// block goes out only with a further Flush, so a sequence must end with one.
constexpr std::size_t BLOCK_SAMPLES = 64 * 1024; // 128 KiB a write at 16 bits
constexpr double PI = 3.14159265358979323846;
} // namespace

// The length is known before a sample is made; empty when it overflows 64 bits. Each key counts
// its gap, the last one too: at 8000 Hz two keys of 2400 + 200 samples and one pause of 16000 make
// 21200.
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

CToneStream::CToneStream(const CKeySynth& synth, const TONE_TIMING& timing, SAMPLE_STORAGE storage,
                         CByteSink& sink)
    : m_synth(synth), m_timing(timing), m_storage(storage), m_sink(sink), m_block(BLOCK_SAMPLES) {
    // The second buffer is needed only when Flush has to convert.
    if (!StoredAsMade()) m_bytes.resize(BLOCK_SAMPLES * SampleBytes(storage.eEncoding));
    // Gain n of the rise is 0.5 - 0.5 cos(pi n / R): from 0, one step short of 1.
    const std::size_t nRamp =
        static_cast<std::size_t>(std::min(timing.nRampSamples, timing.nToneSamples / 2));
    // Cut to half the tone so that rise and fall never share a sample: in a tone of 5 samples each
    // gets 2 and the middle one keeps its full value.
    m_ramp.resize(nRamp);
    for (std::size_t n = 0; n < nRamp; ++n)
        m_ramp[n] = static_cast<float>(0.5 - 0.5 * std::cos(PI * static_cast<double>(n) / nRamp));
}

// Samples already stored as the output asks go out as they are made.
bool CToneStream::StoredAsMade() const {
    // The two comparisons also agree when both are false, which is BIG order on a big-endian
    // machine.
    return m_storage.eEncoding == ESampleEncoding::S16 &&
           (m_storage.eOrder == EByteOrder::LITTLE) == (std::endian::native == std::endian::little);
}

bool CToneStream::MakeRoom() {
    if (m_nUsed < m_block.size()) return true;
    return Flush();
}

// Applies the rise and the fall to nSamples samples of a tone, the first of them sample
// nFirst of the tone.
void CToneStream::Shape(short* pSamples, std::size_t nSamples, std::uint64_t nFirst) const {
    // With a ramp of 80 in a tone of 2400, samples 79 and 2320 both get gain 79, and the first and
    // last get 0. Every n must be below nTone, or the unsigned subtraction would wrap.
    const std::uint64_t nRamp = m_ramp.size();
    if (nRamp == 0) return;
    const std::uint64_t nTone = m_timing.nToneSamples;
    for (std::size_t i = 0; i < nSamples; ++i) {
        const std::uint64_t n = nFirst + i;
        const std::uint64_t nFromEdge = std::min(n, nTone - 1 - n);
        if (nFromEdge < nRamp) pSamples[i] = static_cast<short>(std::lround(pSamples[i] * m_ramp[nFromEdge]));
    }
}

bool CToneStream::Key(int nKey) {
    CKeyCursor cursor(m_synth, nKey, EKeyOnset::ZERO_CROSSING);
    // A tone may span many blocks: 10 s at 192000 Hz is 1920000 samples, over 29 of them. MakeRoom
    // leaves at least one free place, so each pass advances, and nDone tells Shape where in the
    // tone the piece begins.
    for (std::uint64_t nDone = 0; nDone < m_timing.nToneSamples;) {
        if (!MakeRoom()) return false;
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::uint64_t>(m_timing.nToneSamples - nDone, m_block.size() - m_nUsed));
        cursor.Mix(m_block.data() + m_nUsed, n);
        Shape(m_block.data() + m_nUsed, n, nDone);
        m_nUsed += n;
        nDone += n;
    }
    return Silence(m_timing.nGapSamples);
}

bool CToneStream::Pause() { return Silence(m_timing.nPauseSamples); }

bool CToneStream::Silence(std::uint64_t nSamples) {
    for (std::uint64_t nLeft = nSamples; nLeft > 0;) {
        if (!MakeRoom()) return false;
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(nLeft, m_block.size() - m_nUsed));
        // Silence is written as linear zeros here; Flush encodes it with the rest.
        std::memset(m_block.data() + m_nUsed, 0, n * sizeof(short));
        m_nUsed += n;
        nLeft -= n;
    }
    return true;
}

bool CToneStream::Flush() {
    if (m_bFailed) return false;
    const void* pOut = m_block.data();
    if (!StoredAsMade()) {
        EncodeSamples(m_block.data(), m_nUsed, m_storage.eEncoding, m_storage.eOrder, m_bytes.data());
        pOut = m_bytes.data();
    }
    // An empty block counts as success without calling the sink. After a failed write, further
    // calls return false at the top and send nothing.
    m_bFailed = m_nUsed > 0 && !m_sink.Write(pOut, m_nUsed * SampleBytes(m_storage.eEncoding));
    m_nUsed = 0;
    return !m_bFailed;
}
