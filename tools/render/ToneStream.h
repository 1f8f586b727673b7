// The samples of a key sequence as a replay sounds them, written as they are made: each
// key's tone, then its gap of silence; a pause is silence alone. Each tone starts at the
// zero crossing of its two sines and may rise and fall along a raised cosine. Samples go
// out in blocks of a fixed size, stored as the output asks (SampleCoder.h), so memory
// stays the same for any sequence.
#pragma once

#include "platform/file/ByteSink.h"
#include "tone/KeySynth.h"
#include "tools/render/SampleCoder.h"

#include <cstdint>
#include <optional>
#include <vector>

struct TONE_TIMING {
    std::uint64_t nToneSamples{0};
    std::uint64_t nGapSamples{0};
    std::uint64_t nPauseSamples{0};
    std::uint64_t nRampSamples{0}; // the rise and the fall inside each tone; at most half of it
};

struct SAMPLE_STORAGE {
    ESampleEncoding eEncoding{ESampleEncoding::S16};
    EByteOrder eOrder{EByteOrder::LITTLE};
};

// The samples of nKeys keys and nPauses pauses; nothing if the count overflows.
std::optional<std::uint64_t> SequenceSamples(std::uint64_t nKeys, std::uint64_t nPauses,
                                             const TONE_TIMING& timing);

class CToneStream {
public:
    CToneStream(const CKeySynth& synth, const TONE_TIMING& timing, SAMPLE_STORAGE storage, CByteSink& sink);

    // The key of key index nKey (the synth holds it), then the gap.
    bool Key(int nKey);
    bool Pause();
    // Writes what is still buffered. False when any write failed (the sink says why).
    bool Flush();

private:
    bool Silence(std::uint64_t nSamples);
    bool MakeRoom();
    bool StoredAsMade() const;
    void Shape(short* pSamples, std::size_t nSamples, std::uint64_t nFirst) const;

    const CKeySynth& m_synth;
    TONE_TIMING m_timing;
    SAMPLE_STORAGE m_storage;
    CByteSink& m_sink;
    std::vector<short> m_block;
    std::vector<unsigned char> m_bytes; // the block as stored
    std::vector<float> m_ramp;          // the rise's gains, 0 up towards 1
    std::size_t m_nUsed{0};
    bool m_bFailed{false};
};
