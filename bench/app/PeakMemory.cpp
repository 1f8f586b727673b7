// Peak memory (VmHWM) of a running windowed program against an empty SDL window, measured
// in the same run under the same X and sound servers.
//
//     app_peak_memory PROGRAM BASELINE
//
// Each program is started and watched from outside until it paints its first frame
// (bench/ui/WatchedStart.h); it is then left running for
// SETTLE_MS, long enough for the keypad's tone engine to have synthesised its waveforms
// and opened the audio device, before its high-water mark is read from /proc and it is
// ended.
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

constexpr useconds_t SETTLE_MS = 1500;
constexpr double GOAL_MB = 20.0;
constexpr double KIB_PER_MB = 1024.0;

// VmHWM of a running process, in KiB.
std::optional<long> PeakKiB(pid_t nPid) {
    std::ifstream status("/proc/" + std::to_string(nPid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return std::nullopt;
}

std::optional<long> MeasureOnce(const char* pszProgram) {
    const std::optional<WATCHED_START> child = StartWatched({pszProgram});
    if (!child) return std::nullopt;
    usleep(SETTLE_MS * 1000);
    const std::optional<long> nPeak = PeakKiB(child->nPid);
    StopWatched(child->nPid);
    return nPeak;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: app_peak_memory PROGRAM BASELINE\n");
        return 2;
    }
    const std::optional<long> nProgram = MeasureOnce(argv[1]), nBaseline = MeasureOnce(argv[2]);
    if (!nProgram || !nBaseline) return 1;
    const double dProgram = *nProgram / KIB_PER_MB, dBaseline = *nBaseline / KIB_PER_MB;
    std::printf("peak memory (VmHWM) while running: %s %.1f MB, empty SDL window %.1f MB, ratio %.2f, "
                "beyond the empty window %.1f MB (goal under %.0f MB: %s)\n",
                argv[1], dProgram, dBaseline, dProgram / dBaseline, dProgram - dBaseline, GOAL_MB,
                dProgram < GOAL_MB ? "met" : "missed");
    return 0;
}
