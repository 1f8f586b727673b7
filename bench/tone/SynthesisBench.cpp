// Synthesis of the sixteen key waveforms against the cheapest thing that touches the same
// memory: a memset of their 1,414,400 bytes. Goal: at most 3 times the memset.
//
// Both run on memory the process already has: the heap is told to keep what is freed, so
// each synthesis reuses the previous one's pages as the memset reuses its buffer. (The
// program synthesises once, so its one real run also pays for first touching the pages,
// as any first write of 1.4 MB would.)
#include "tone/DtmfPlayer.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr std::size_t ALL_KEY_BYTES = std::size_t{DTMF_KEY_COUNT} * DTMF_KEY_BYTES; // 1,414,400
constexpr double GOAL_RATIO = 3.0;

void BM_MemsetBaseline(benchmark::State& state) {
    std::vector<char> buffer(ALL_KEY_BYTES);
    char nFill = 0;
    for (auto _ : state) {
        std::memset(buffer.data(), ++nFill, buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * ALL_KEY_BYTES);
}
BENCHMARK(BM_MemsetBaseline)->Unit(benchmark::kMicrosecond);

void BM_SynthesizeKeys(benchmark::State& state) {
    for (auto _ : state) {
        CDtmfPlayer player;
        player.SynthesizeKeys();
        benchmark::DoNotOptimize(player.GetKeyWave(DTMF_KEY_COUNT - 1));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * ALL_KEY_BYTES);
}
BENCHMARK(BM_SynthesizeKeys)->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps each benchmark's time per iteration for the ratio.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> m_times;
};
} // namespace

int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double dBaseline = reporter.m_times["BM_MemsetBaseline"];
    const double dSynthesis = reporter.m_times["BM_SynthesizeKeys"];
    if (dBaseline <= 0.0 || dSynthesis <= 0.0) return 0;
    const double dRatio = dSynthesis / dBaseline;
    std::printf("synthesis of 16 key waveforms: %.1f us, memset of %zu bytes: %.1f us, ratio %.2f (goal <= "
                "%.0f): %s\n",
                dSynthesis, ALL_KEY_BYTES, dBaseline, dRatio, GOAL_RATIO,
                dRatio <= GOAL_RATIO ? "met" : "NOT MET");
    return 0;
}
