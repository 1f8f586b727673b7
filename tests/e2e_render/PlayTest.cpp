// tonquil-render --play as a person runs it: every key sounds through the desktop's sound
// server (a private one, recorded from its null sink's monitor), whole, before the
// command ends, and a receiver decodes them all.
//
// A loaded machine can starve the sound server for a few milliseconds: a short silence
// inside a tone, which a decoder may hear as two presses. When the decode fails and the
// capture shows such a dropout, the run is made once more and the dropout reported.
#include "tests/support/DtmfDecoders.h"
#include "tests/support/RenderRun.h"
#include "tests/support/SinkCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>

namespace {
namespace fs = std::filesystem;

const char ALL_KEYS[] = "123A456B789C*0#D";
constexpr int CAPTURE_RATE = 44200;
constexpr double KEY_MS = 160 + 25; // fast
constexpr int FRAME_SAMPLES = 88;   // 2 ms
constexpr double TONE_RMS = 1000.0; // a key tone's RMS is about 10000, the sink's silence 0
constexpr int QUIET_LEVEL = 300;
constexpr int DROPOUT_SAMPLES = 44; // 1 ms: two summed sines are never that quiet
constexpr int ATTEMPTS = 2;

struct TONE {
    std::size_t nStart{0};
    std::size_t nLength{0};
    std::size_t nLongestQuiet{0};
};

// The runs of loud 2 ms frames, with the longest near-silence inside each.
std::vector<TONE> Tones(const std::vector<short>& samples) {
    std::vector<TONE> tones;
    bool bIn = false;
    for (std::size_t nAt = 0; nAt + FRAME_SAMPLES <= samples.size(); nAt += FRAME_SAMPLES) {
        double dSum = 0.0;
        for (int i = 0; i < FRAME_SAMPLES; ++i)
            dSum += static_cast<double>(samples[nAt + i]) * samples[nAt + i];
        const bool bLoud = std::sqrt(dSum / FRAME_SAMPLES) > TONE_RMS;
        if (bLoud && !bIn) tones.push_back({nAt, 0, 0});
        if (bLoud) tones.back().nLength = nAt + FRAME_SAMPLES - tones.back().nStart;
        bIn = bLoud;
    }
    for (TONE& tone : tones) {
        std::size_t nQuiet = 0;
        for (std::size_t i = tone.nStart; i < tone.nStart + tone.nLength; ++i) {
            nQuiet = std::abs(samples[i]) < QUIET_LEVEL ? nQuiet + 1 : 0;
            tone.nLongestQuiet = std::max(tone.nLongestQuiet, nQuiet);
        }
    }
    return tones;
}

std::string Decode(const fs::path& raw, const fs::path& wav) {
    CommandOutput("sox -t raw -r 44200 -e signed -b 16 -c 1 " + raw.string() + " " + wav.string());
    return MultimonWavKeys(wav);
}
} // namespace

TEST(RenderPlay, EveryKeySoundsWholeBeforeTheCommandEnds) {
    CTempFolder temp;
    for (int nAttempt = 1; nAttempt <= ATTEMPTS; ++nAttempt) {
        const fs::path raw = temp.Path() / "capture.raw";
        CCapture capture;
        ASSERT_TRUE(capture.Start(raw.string())) << "cannot record the sink";
        const auto start = std::chrono::steady_clock::now();
        const RENDER_RESULT result = RunRender({.args = {"--play", "--speed", "fast", ALL_KEYS}});
        const double dElapsedMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        capture.Stop(); // at once: what was not played by now was not played before the end
        ASSERT_EQ(result.nStatus, 0) << result.strErr;
        EXPECT_EQ(result.strErr, "");
        EXPECT_GE(dElapsedMs, 16 * KEY_MS);

        const std::vector<short> samples = ReadSamples(raw.string());
        const std::vector<TONE> tones = Tones(samples);
        const std::string strHeard = Decode(raw, temp.Path() / "capture.wav");
        std::size_t nLongestQuiet = 0;
        for (const TONE& tone : tones)
            nLongestQuiet = std::max(nLongestQuiet, tone.nLongestQuiet);
        if (strHeard != ALL_KEYS && nLongestQuiet >= DROPOUT_SAMPLES && nAttempt < ATTEMPTS) {
            std::printf("attempt %d: the server was starved (%.1f ms of silence inside a tone); once more\n",
                        nAttempt, nLongestQuiet * 1000.0 / CAPTURE_RATE);
            continue;
        }
        EXPECT_EQ(strHeard, ALL_KEYS);
        ASSERT_FALSE(tones.empty());
        // The last tone was played out whole before the command ended.
        EXPECT_NEAR(tones.back().nLength * 1000.0 / CAPTURE_RATE, 160.0, 10.0);
        return;
    }
}
