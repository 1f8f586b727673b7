// Peak memory (VmHWM) of a running windowed program against an empty SDL window, measured
// in the same run under the same X and sound servers.
//
//     app_peak_memory PROGRAM BASELINE
//
// Each program is started and watched from outside until it paints its first frame
// (bench/ui/WatchedStart.h); it is then left running for SETTLE_MS, long enough for the
// keypad's tone engine to have synthesised its waveforms and opened the audio device,
// and for its fonts to have had their idle check, before its high-water mark is read
// from /proc and it is ended. The two alternate, RUNS times each; each figure is printed
// as its median, minimum and maximum.
#include "bench/ui/Spread.h"
#include "bench/ui/WatchedStart.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int RUNS = 5;
constexpr useconds_t SETTLE_MS = 1500;
constexpr double GOAL_MIB = 16.0;
constexpr double KIB_PER_MIB = 1024.0;

// VmHWM of a running process, in KiB.
std::optional<long> PeakKiB(pid_t nPid) {
    std::ifstream status("/proc/" + std::to_string(nPid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return std::nullopt;
}

std::optional<double> MeasureOnceMiB(const char* pszProgram) {
    const std::optional<WATCHED_START> child = StartWatched({pszProgram});
    if (!child) return std::nullopt;
    usleep(SETTLE_MS * 1000);
    const std::optional<long> nPeak = PeakKiB(child->nPid);
    StopWatched(child->nPid);
    if (!nPeak) return std::nullopt;
    return *nPeak / KIB_PER_MIB;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: app_peak_memory PROGRAM BASELINE\n");
        return 2;
    }
    std::vector<double> program, baseline;
    for (int i = 0; i < RUNS; ++i) {
        const std::optional<double> dProgram = MeasureOnceMiB(argv[1]), dBaseline = MeasureOnceMiB(argv[2]);
        if (!dProgram || !dBaseline) return 1;
        program.push_back(*dProgram);
        baseline.push_back(*dBaseline);
    }
    const SPREAD peak = SpreadOf(program), base = SpreadOf(baseline);
    std::printf("peak memory (VmHWM) while running, %d runs each: %s %s, empty SDL window %s, ratio %.2f, "
                "beyond the empty window %.1f MiB (%s)\n",
                RUNS, argv[1], Describe(peak, "MiB").c_str(), Describe(base, "MiB").c_str(),
                peak.dMedian / base.dMedian, peak.dMedian - base.dMedian,
                DescribeGoal(peak.dMedian, GOAL_MIB, " MiB", false).c_str());
    return 0;
}
