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

// --level and --twist as a level meter reads them: each tone's peak against 0 dBm0 (a
// sine of peak 22902), within 0.1 dB, and the keys still heard.
TEST(RenderDecode, LevelAndTwistAreMeasuredWithinATenthOfADecibel) {
    constexpr double DBM0_PEAK = 22902.0;
    const double dDefaultLevel = 20.0 * std::log10(AMPLITUDE / DBM0_PEAK);
    struct LEVEL_CASE {
        std::vector<std::string> args;
        double dLowDb, dHighDb;
    };
    const LEVEL_CASE cases[] = {
        {{"--level", "-3"}, -3.0, -3.0},
        {{"--level", "-10"}, -10.0, -10.0},
        {{"--level", "-20.5", "--twist", "+3"}, -20.5, -17.5},
        {{"--level", "-6", "--twist", "-3"}, -6.0, -9.0},
        {{"--twist", "2"}, dDefaultLevel, dDefaultLevel + 2.0},
    };
    constexpr int TONE_MS = 200, GAP_MS = 50;
    for (int nRate : {8000, 44200}) {
        for (const LEVEL_CASE& c : cases) {
            SCOPED_TRACE(std::to_string(nRate) + " " + c.args[0] + " " + c.args[1]);
            std::vector<std::string> args = {
                "--rate", std::to_string(nRate),  "--tone",   std::to_string(TONE_MS),
                "--gap",  std::to_string(GAP_MS), "--format", "raw",
                ALL_KEYS};
            args.insert(args.begin(), c.args.begin(), c.args.end());
            const std::vector<short> samples = Samples(RunRender({.args = args}).strOut);
            const std::size_t nTone = static_cast<std::size_t>(TONE_MS * nRate / 1000);
            const std::size_t nKeySamples = nTone + static_cast<std::size_t>(GAP_MS * nRate / 1000);
            ASSERT_EQ(samples.size(), 16 * nKeySamples);
            for (int nKey = 0; nKey < 16; ++nKey) {
                const TONE_READING reading = ReadTone(samples, nKey * nKeySamples, nTone, nRate);
                EXPECT_EQ(reading.nKey, nKey);
                const double dLow = 20.0 * std::log10(reading.dLevel[nKey / 4] / DBM0_PEAK);
                const double dHigh = 20.0 * std::log10(reading.dLevel[4 + nKey % 4] / DBM0_PEAK);
                EXPECT_NEAR(dLow, c.dLowDb, 0.1) << ALL_KEYS[nKey];
                EXPECT_NEAR(dHigh, c.dHighDb, 0.1) << ALL_KEYS[nKey];
            }
            if (nRate == 8000) {
                EXPECT_EQ(SpandspKeys(samples.data(), samples.size()), ALL_KEYS);
            }
        }
    }
}

// Every tone rises from a zero crossing; --ramp shapes its first and last samples along a
// raised cosine and leaves the rest as it was.
TEST(RenderDecode, ToneOnsetsStartAtZeroAndRampsShapeOnlyTheEdges) {
    constexpr int TONE = 800, RAMP = 40; // at 8000 Hz: 100 ms tones, 5 ms ramps
    const auto Render = [](std::vector<std::string> extra) {
        std::vector<std::string> args = {"--rate", "8000",     "--tone", "100",   "--gap",
                                         "50",     "--format", "raw",    ALL_KEYS};
        args.insert(args.begin(), extra.begin(), extra.end());
        return Samples(RunRender({.args = args}).strOut);
    };
    const std::vector<short> plain = Render({});
    const std::vector<short> ramped = Render({"--ramp", "5"});
    ASSERT_EQ(plain.size(), ramped.size());
    const std::size_t nKeySamples = TONE + 400;
    for (int nKey = 0; nKey < 16; ++nKey) {
        SCOPED_TRACE(ALL_KEYS[nKey]);
        const std::size_t nStart = nKey * nKeySamples;
        EXPECT_EQ(plain[nStart], 0);
        int nWrong = 0;
        for (int n = 0; n < TONE; ++n) {
            const int nFromEdge = std::min(n, TONE - 1 - n);
            const double dGain = nFromEdge < RAMP ? 0.5 - 0.5 * std::cos(M_PI * nFromEdge / RAMP) : 1.0;
            nWrong += std::abs(ramped[nStart + n] - plain[nStart + n] * dGain) > 0.5 + 1e-9;
        }
        EXPECT_EQ(nWrong, 0);
    }
}
