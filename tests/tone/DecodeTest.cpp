// The key waveforms as a real DTMF receiver hears them: every key at every replay speed,
// with the 25 ms gaps, through spandsp's receiver (in process, at its 8000 Hz).
#include "tone/DtmfPlayer.h"

#include "tests/support/DtmfDecoders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {
const std::string ALL_KEYS{DTMF_KEYS};
constexpr int GAP_SAMPLES = 1105; // 25 ms

struct SPEED_CASE {
    const char* pszName;
    int nToneSamples;
};
// At 44200 Hz these lengths are 500, 300 and 160 ms.
const SPEED_CASE g_speeds[] = {{"slow", 22100}, {"normal", 13260}, {"fast", 7072}};

// Each key takes nToneSamples plus the gap, so a fast key is 7072 + 1105 = 8177 samples. The tone
// length must fit within the key's waveform.
std::vector<short> Replay(const CDtmfPlayer& player, const char* pszKeys, int nToneSamples) {
    std::vector<short> samples;
    for (const char* p = pszKeys; *p; ++p) {
        const short* pWave = player.GetKeyWave(CDtmfPlayer::KeyIndex(*p));
        samples.insert(samples.end(), pWave, pWave + nToneSamples);
        samples.insert(samples.end(), GAP_SAMPLES, 0);
    }
    return samples;
}

// Windowed-sinc resampling from 44200 to 8000 Hz, band-limited below 3500 Hz.
std::vector<int16_t> To8000(const std::vector<short>& in) {
    constexpr double IN_RATE = 44200.0, OUT_RATE = 8000.0, CUTOFF = 3500.0;
    constexpr int HALF_TAPS = 64;
    // The pass band as a share of the input's half rate, about 0.158; it also scales the sum to
    // unit gain. The cutoff lies below 4000 Hz, half the output rate, so higher content does not
    // fold back onto the tones.
    const double dBand = 2.0 * CUTOFF / IN_RATE;
    std::vector<int16_t> out;
    const auto nOut = static_cast<std::size_t>(in.size() * OUT_RATE / IN_RATE);
    for (std::size_t n = 0; n < nOut; ++n) {
        // Output samples lie 5.525 inputs apart: n = 2 falls at 11.05, so the taps centre on input
        // 11.
        const double dPos = n * IN_RATE / OUT_RATE;
        const long nCentre = std::lround(dPos);
        double dSum = 0.0;
        for (long i = nCentre - HALF_TAPS; i <= nCentre + HALF_TAPS; ++i) {
            // Samples beyond either end count as silence.
            if (i < 0 || i >= static_cast<long>(in.size())) continue;
            const double d = dPos - i;
            // The sinc's limit at zero is 1; the formula would divide zero by zero there.
            const double dSinc = d == 0.0 ? 1.0 : std::sin(M_PI * dBand * d) / (M_PI * dBand * d);
            // A raised cosine fades the taps out. Dividing by 65 keeps the outermost ones, up to
            // 64.5 away, inside its half period.
            const double dWindow = 0.5 + 0.5 * std::cos(M_PI * d / (HALF_TAPS + 1));
            dSum += in[i] * dBand * dSinc * dWindow;
        }
        out.push_back(static_cast<int16_t>(std::lround(std::clamp(dSum, -32768.0, 32767.0))));
    }
    return out;
}

} // namespace

TEST(Decode, SpandspHearsEveryKeyAtEverySpeed) {
    CDtmfPlayer player;
    player.SynthesizeKeys();
    for (const SPEED_CASE& speed : g_speeds) {
        SCOPED_TRACE(speed.pszName);
        const std::vector<std::int16_t> samples =
            To8000(Replay(player, ALL_KEYS.c_str(), speed.nToneSamples));
        // Comparing the whole string also catches a key heard twice or out of order.
        EXPECT_EQ(SpandspKeys(samples.data(), samples.size()), ALL_KEYS);
    }
}
