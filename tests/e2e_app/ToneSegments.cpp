// Finds the tones in a capture of the program's sound and prints how long each lasted.
//
//     tone-segments FILE.raw      (signed 16-bit little-endian mono at 44200 Hz)
//
// Prints one line per tone: its start, its length and the longest dropout inside it, in
// milliseconds. A tone is a run of 2 ms frames whose level stands well above silence; a
// pause shorter than MIN_GAP_MS does not end it, and a burst shorter than MIN_TONE_MS is
// not a tone. The key tones peak near 20000, the null sink's silence is exact zeros, so
// the threshold sits far from both. A dropout is a run of near-silent samples inside a
// tone: two summed sines never stay that quiet for even a millisecond, so one means the
// sound server was starved of samples (an underrun).
#include "platform/resource/ByteReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr double SAMPLE_RATE = 44200.0;
constexpr int FRAME_SAMPLES = 88;    // 2 ms
constexpr double THRESHOLD = 1000.0; // RMS: a key tone is about 10000
constexpr double MIN_GAP_MS = 10.0;
constexpr double MIN_TONE_MS = 20.0;
constexpr int QUIET_LEVEL = 300;

double FrameRms(const std::vector<std::int16_t>& samples, std::size_t nFirst) {
    double sum = 0;
    for (std::size_t i = nFirst; i < nFirst + FRAME_SAMPLES; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / FRAME_SAMPLES);
}

// The first and last loud sample of the frame, for edges finer than a frame.
std::size_t FirstLoud(const std::vector<std::int16_t>& s, std::size_t nFirst) {
    for (std::size_t i = nFirst; i < nFirst + FRAME_SAMPLES; ++i)
        if (std::abs(s[i]) > THRESHOLD) return i;
    return nFirst;
}
std::size_t LastLoud(const std::vector<std::int16_t>& s, std::size_t nFirst) {
    for (std::size_t i = nFirst + FRAME_SAMPLES; i-- > nFirst;)
        if (std::abs(s[i]) > THRESHOLD) return i + 1;
    return nFirst + FRAME_SAMPLES;
}

double Ms(std::size_t nSamples) { return nSamples * 1000.0 / SAMPLE_RATE; }

// The longest run of near-silent samples in [nFirst, nEnd).
std::size_t LongestQuietRun(const std::vector<std::int16_t>& s, std::size_t nFirst, std::size_t nEnd) {
    std::size_t nLongest = 0, nRun = 0;
    for (std::size_t i = nFirst; i < nEnd; ++i) {
        nRun = std::abs(s[i]) < QUIET_LEVEL ? nRun + 1 : 0;
        nLongest = std::max(nLongest, nRun);
    }
    return nLongest;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.raw\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 2;
    }
    const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    CByteReader reader(bytes);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::int16_t& sample : samples)
        sample = reader.Short();

    bool bInTone = false;
    std::size_t nStart = 0, nEnd = 0;
    auto flush = [&] {
        if (bInTone && Ms(nEnd - nStart) >= MIN_TONE_MS)
            std::printf("%.1f %.1f %.1f\n", Ms(nStart), Ms(nEnd - nStart),
                        Ms(LongestQuietRun(samples, nStart, nEnd)));
        bInTone = false;
    };
    for (std::size_t nFrame = 0; nFrame + FRAME_SAMPLES <= samples.size(); nFrame += FRAME_SAMPLES) {
        if (FrameRms(samples, nFrame) < THRESHOLD) {
            if (bInTone && Ms(nFrame - nEnd) >= MIN_GAP_MS) flush();
            continue;
        }
        if (!bInTone) {
            bInTone = true;
            nStart = FirstLoud(samples, nFrame);
        }
        nEnd = LastLoud(samples, nFrame);
    }
    flush();
    return 0;
}
