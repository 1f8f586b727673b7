// The samples of a key sequence as a replay sounds it, written as they are made: each
// key's tone, then its gap of silence; a pause is silence alone. Samples go out in
// blocks of a fixed size, so memory stays the same for any sequence.
#pragma once

#include "platform/file/ByteSink.h"
#include "tone/KeySynth.h"

#include <cstdint>
#include <optional>
#include <vector>

struct TONE_TIMING {
    std::uint64_t nToneSamples{0};
    std::uint64_t nGapSamples{0};
    std::uint64_t nPauseSamples{0};
};

// The samples of nKeys keys and nPauses pauses; nothing if the count overflows.
std::optional<std::uint64_t> SequenceSamples(std::uint64_t nKeys, std::uint64_t nPauses,
                                             const TONE_TIMING& timing);

class CToneStream {
public:
    CToneStream(const CKeySynth& synth, const TONE_TIMING& timing, CByteSink& sink);

    // The key of key index nKey (the synth holds it), then the gap.
    bool Key(int nKey);
    bool Pause();
    // Writes what is still buffered. False when any write failed (the sink says why).
    bool Flush();

private:
    bool Silence(std::uint64_t nSamples);
    bool MakeRoom();

    const CKeySynth& m_synth;
    TONE_TIMING m_timing;
    CByteSink& m_sink;
    std::vector<short> m_block;
    std::size_t m_nUsed{0};
    bool m_bFailed{false};
};
