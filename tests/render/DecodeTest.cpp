// tonquil-render's tones as DTMF receivers hear them, at every rate it is used at: every
// key through multimon-ng (which reads WAV files through sox, resampling to its own
// 22050 Hz), through spandsp's receiver at its native 8000 Hz, and through a Goertzel
// analysis of our own at the rate itself, which also measures each tone's pitch and level.
#include "tests/support/DtmfDecoders.h"
#include "tests/support/RenderRun.h"
#include "tests/support/TempFolder.h"
#include "tone/KeySynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>

namespace {
namespace fs = std::filesystem;

const char ALL_KEYS[] = "123A456B789C*0#D";
const char ROWS_COLUMNS[] = "123A456B789C*0#D"; // row-major, as the key index counts
constexpr double AMPLITUDE = 10000.0;

std::vector<short> Samples(const std::string& raw) {
    std::vector<short> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    return samples;
}

// The Hann-windowed response at fHz of samples [nStart, nStart + nLength), its phase taken
// against absolute time, scaled so that a sine of amplitude A gives magnitude A.
std::complex<double> Response(const std::vector<short>& samples, std::size_t nStart, std::size_t nLength,
                              double dHz, int nRate) {
    std::complex<double> sum;
    double dWeights = 0.0;
    for (std::size_t n = 0; n < nLength; ++n) {
        const double dWindow = 0.5 - 0.5 * std::cos(2.0 * M_PI * n / nLength);
        const double dPhase = -2.0 * M_PI * dHz * static_cast<double>(nStart + n) / nRate;
        sum += dWindow * samples[nStart + n] * std::polar(1.0, dPhase);
        dWeights += dWindow;
    }
    return sum * (2.0 / dWeights);
}

struct TONE_READING {
    int nKey{-1};         // the strongest row and column, as a key index
    double dLevel[8]{};   // each tone's amplitude, averaged over the windows
    double dPitchHz[8]{}; // the row's and column's measured frequency (others 0)
};

// Reads one tone in windows of 40 ms: the strongest row and column, every tone's level,
// and the pitch of the two that sound, from how their phase turns from window to window.
TONE_READING ReadTone(const std::vector<short>& samples, std::size_t nStart, std::size_t nTone, int nRate) {
    const std::size_t nWindow = static_cast<std::size_t>(nRate) * 40 / 1000;
    const std::size_t nWindows = nTone / nWindow;
    TONE_READING reading;
    std::complex<double> last[8];
    double dTurn[8]{};
    for (std::size_t w = 0; w < nWindows; ++w) {
        for (int nTone = 0; nTone < 8; ++nTone) {
            const std::complex<double> x =
                Response(samples, nStart + w * nWindow, nWindow, CKeySynth::ToneHz(nTone), nRate);
            reading.dLevel[nTone] += std::abs(x) / nWindows;
            if (w > 0) dTurn[nTone] += std::arg(x * std::conj(last[nTone]));
            last[nTone] = x;
        }
    }
    int nRow = 0, nColumn = 4;
    for (int nTone = 0; nTone < 4; ++nTone)
        if (reading.dLevel[nTone] > reading.dLevel[nRow]) nRow = nTone;
    for (int nTone = 4; nTone < 8; ++nTone)
        if (reading.dLevel[nTone] > reading.dLevel[nColumn]) nColumn = nTone;
    reading.nKey = nRow * 4 + (nColumn - 4);
    const double dSpan = static_cast<double>((nWindows - 1) * nWindow) / nRate;
    for (int nTone : {nRow, nColumn})
        reading.dPitchHz[nTone] = CKeySynth::ToneHz(nTone) + dTurn[nTone] / (2.0 * M_PI * dSpan);
    return reading;
}

struct DECODE_CASE {
    const char* pszRate;
    std::vector<std::string> timing;
};
} // namespace

TEST(RenderDecode, MultimonHearsEveryKeyAtEveryRateAndSpeed) {
    CTempFolder temp;
    const DECODE_CASE cases[] = {
        {"8000", {}},
        {"16000", {}},
        {"44100", {}},
        {"48000", {}},
        {"44200", {"--speed", "slow"}},
        {"44200", {}},
        {"44200", {"--speed", "fast"}},
        {"8000", {"--tone", "40", "--gap", "40"}}, // the shortest a receiver must take
    };
    for (const DECODE_CASE& c : cases) {
        const std::string strName = std::string(c.pszRate) + (c.timing.empty() ? "" : c.timing.back());
        SCOPED_TRACE(strName);
        const fs::path wav = temp.Path() / (strName + ".wav");
        std::vector<std::string> args = {"--rate", c.pszRate, "-o", wav.string(), ALL_KEYS};
        args.insert(args.begin(), c.timing.begin(), c.timing.end());
        ASSERT_EQ(RunRender({.args = args}).nStatus, 0);
        EXPECT_EQ(MultimonWavKeys(wav), ALL_KEYS);
    }
}

TEST(RenderDecode, SpandspHearsEveryKeyAt8000Hz) {
    for (const std::vector<std::string>& timing :
         {std::vector<std::string>{}, {"--speed", "fast"}, {"--tone", "40", "--gap", "40"}}) {
        std::vector<std::string> args = {"--rate", "8000", "--format", "raw", ALL_KEYS};
        args.insert(args.begin(), timing.begin(), timing.end());
        const std::vector<short> samples = Samples(RunRender({.args = args}).strOut);
        EXPECT_EQ(SpandspKeys(samples.data(), samples.size()), ALL_KEYS);
    }
}

// Each tone sounds its two frequencies within 0.1%, at amplitude 10000, and the other six
// more than 40 dB below.
TEST(RenderDecode, GoertzelHearsEachKeysTwoTonesInPitchAtEveryRate) {
    constexpr int TONE_MS = 500, GAP_MS = 25;
    for (int nRate : {8000, 16000, 44100, 44200, 48000, 192000}) {
        SCOPED_TRACE(nRate);
        const std::vector<short> samples =
            Samples(RunRender({.args = {"--rate", std::to_string(nRate), "--tone", std::to_string(TONE_MS),
                                        "--gap", std::to_string(GAP_MS), "--format", "raw", ALL_KEYS}})
                        .strOut);
        const std::size_t nTone = static_cast<std::size_t>(std::lround(TONE_MS * nRate / 1000.0));
        const std::size_t nKeySamples =
            nTone + static_cast<std::size_t>(std::lround(GAP_MS * nRate / 1000.0));
        ASSERT_EQ(samples.size(), 16 * nKeySamples);
        std::string strHeard;
        for (int nKey = 0; nKey < 16; ++nKey) {
            const TONE_READING reading = ReadTone(samples, nKey * nKeySamples, nTone, nRate);
            strHeard += reading.nKey >= 0 ? ROWS_COLUMNS[reading.nKey] : '?';
            const int nRow = nKey / 4, nColumn = 4 + nKey % 4;
            for (int nTone = 0; nTone < 8; ++nTone) {
                const double dHz = CKeySynth::ToneHz(nTone);
                if (nTone == nRow || nTone == nColumn) {
                    EXPECT_NEAR(reading.dLevel[nTone], AMPLITUDE, 0.01 * AMPLITUDE)
                        << ALL_KEYS[nKey] << " " << dHz;
                    EXPECT_LE(std::abs(reading.dPitchHz[nTone] - dHz), 0.001 * dHz)
                        << ALL_KEYS[nKey] << " " << dHz;
                } else {
                    EXPECT_LT(reading.dLevel[nTone], 0.01 * AMPLITUDE) << ALL_KEYS[nKey] << " " << dHz;
                }
            }
        }
        EXPECT_EQ(strHeard, ALL_KEYS);
    }
}
