// Start-up and idle cost of a windowed program against an empty SDL window, measured in
// the same run under the same X server.
//
//     ui_startup_harness [--runs N] [--idle-seconds S] PROGRAM [ARGS...]
//
// Each run starts the program watched from outside (WatchedStart.h): start-up is the time
// from just before the spawn to the first pixels the X server sees put into one of its
// windows, for the program and the baseline alike. Runs of the baseline
// (ui_empty_window, beside this harness) and of the program alternate, so all see the
// same machine; each figure is printed as its median, minimum and maximum, and the
// medians are compared. The program runs three ways, by where its
// fonts' match cache is (a folder of the harness's own as XDG_CACHE_HOME):
//   warm   the cache the first, unmeasured start wrote: every start after the first;
//   cold   the cache file removed before each start: the first start after the fonts or
//          their configuration changed, which writes it anew once the window is up;
//   none   a cache folder that cannot be made: fontconfig at every start.
// Then one instance of the baseline and one of the program (warm) stay open and idle,
// and the processor ticks each uses (user + system, from /proc/PID/stat) are counted.
#include "bench/ui/Spread.h"
#include "bench/ui/WatchedStart.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int DEFAULT_RUNS = 15;
constexpr int DEFAULT_IDLE_SECONDS = 10;
// Lets the program settle before idle counting: its first expose and the server's
// replies, and the sound device it opened at start, which it releases after a second
// of silence. An idle program is one that has been left alone.
constexpr int SETTLE_MS = 2000;
constexpr int WARM_UP_MS = 5000;
constexpr int POLL_MS = 10;
constexpr const char* BASELINE_NAME = "ui_empty_window";

void SleepMs(int nMs) {
    timespec delay{nMs / 1000, (nMs % 1000) * 1000000L};
    while (nanosleep(&delay, &delay) != 0 && errno == EINTR) {}
}

// User plus system ticks of a running process.
long CpuTicks(pid_t nPid) {
    std::ifstream stat("/proc/" + std::to_string(nPid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name is in parentheses and may hold spaces: count fields after it.
    std::size_t nClose = text.rfind(')');
    if (nClose == std::string::npos) return -1;
    std::istringstream fields(text.substr(nClose + 2));
    std::string field;
    long nUser = 0, nSystem = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) nUser = std::atol(field.c_str());
        if (i == 15) {
            nSystem = std::atol(field.c_str());
            return nUser + nSystem;
        }
    }
    return -1;
}

struct START_UP {
    double dWallMs{0}; // spawn to first frame
    double dCpuMs{0};  // processor time of the whole run, ended right after its first frame
};

std::optional<START_UP> StartUpOnce(const std::vector<std::string>& argv,
                                    const std::vector<std::string>& variables = {}) {
    std::optional<WATCHED_START> child = StartWatched(argv, variables);
    if (!child) return std::nullopt;
    double dCpuMs = StopWatched(child->nPid);
    return START_UP{child->dStartUpMs, dCpuMs};
}

enum class FONT_CACHE { Warm, Cold, None };

struct PROGRAM_MODE {
    FONT_CACHE cache;
    const char* pszLabel;
    double dGoalRatio; // the most the start may take, times the empty window's
};

// The usual start, with the cache an earlier one wrote, is to be no slower than an empty
// window; one without it (the first start, or a cache that cannot be kept) a little.
constexpr PROGRAM_MODE MODES[] = {
    {FONT_CACHE::Warm, "warm font cache", 1.0},
    {FONT_CACHE::Cold, "cold font cache", 1.15},
    {FONT_CACHE::None, "no font cache", 1.15},
};

// The harness's own folder, holding each mode's cache folder; removed at the end.
class CCacheFolders {
public:
    CCacheFolders() {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "ui-bench-XXXXXX").string();
        if (!mkdtemp(strTemplate.data())) return;
        m_root = strTemplate;
        std::ofstream(m_root / "plain-file") << "a file where the cache folder would be\n";
    }
    ~CCacheFolders() {
        std::error_code error;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, error);
    }
    bool Made() const { return !m_root.empty(); }

    // Whether a program has written its match cache in the warm mode's folder yet.
    bool WarmWritten() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_root / "warm" / "tonquil", error))
            if (entry.is_regular_file(error)) return true;
        return false;
    }

    // The variables for a start in mode, the cold one's file removed first.
    std::vector<std::string> Prepare(FONT_CACHE cache) const {
        switch (cache) {
        case FONT_CACHE::Warm:
            return {"XDG_CACHE_HOME=" + (m_root / "warm").string()};
        case FONT_CACHE::Cold: {
            std::error_code error;
            std::filesystem::remove_all(m_root / "cold", error);
            return {"XDG_CACHE_HOME=" + (m_root / "cold").string()};
        }
        case FONT_CACHE::None:
            return {"XDG_CACHE_HOME=" + (m_root / "plain-file" / "cache").string()};
        }
        return {};
    }

private:
    std::filesystem::path m_root;
};

bool WarmUp(const std::vector<std::string>& program, const CCacheFolders& caches) {
    std::optional<WATCHED_START> child = StartWatched(program, caches.Prepare(FONT_CACHE::Warm));
    if (!child) return false;
    for (int nWaited = 0; nWaited < WARM_UP_MS && !caches.WarmWritten(); nWaited += POLL_MS)
        SleepMs(POLL_MS);
    StopWatched(child->nPid);
    return true;
}

struct SERIES {
    std::vector<double> wall, cpu;
    void Add(const START_UP& start) {
        wall.push_back(start.dWallMs);
        cpu.push_back(start.dCpuMs);
    }
};

std::optional<long> IdleTicks(const std::vector<std::string>& argv, int nSeconds,
                              const std::vector<std::string>& variables = {}) {
    std::optional<WATCHED_START> child = StartWatched(argv, variables);
    if (!child) return std::nullopt;
    SleepMs(SETTLE_MS);
    long nBefore = CpuTicks(child->nPid);
    SleepMs(nSeconds * 1000);
    long nAfter = CpuTicks(child->nPid);
    StopWatched(child->nPid);
    if (nBefore < 0 || nAfter < 0) return std::nullopt;
    return nAfter - nBefore;
}

int Usage() {
    std::fprintf(stderr, "usage: ui_startup_harness [--runs N] [--idle-seconds S] PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int nRuns = DEFAULT_RUNS, nIdleSeconds = DEFAULT_IDLE_SECONDS;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            nRuns = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--idle-seconds") == 0)
            nIdleSeconds = std::max(0, std::atoi(argv[i + 1]));
        else
            return Usage();
    }
    if (i >= argc) return Usage();
    std::vector<std::string> program(argv + i, argv + argc);
    program[0] = std::filesystem::absolute(program[0]).string();
    std::vector<std::string> baseline{
        (std::filesystem::canonical("/proc/self/exe").parent_path() / BASELINE_NAME).string()};
    std::string name = std::filesystem::path(program[0]).filename().string();

    const CCacheFolders caches;
    if (!caches.Made()) return 1;

    // One unmeasured start of each fills the page cache and fontconfig's caches; the
    // program's is left running until it has written the warm mode's match cache (once
    // idle after its first frame), or for a while if it never does.
    if (!StartUpOnce(baseline) || !WarmUp(program, caches)) return 1;
    SERIES base, runs[std::size(MODES)];
    for (int n = 0; n < nRuns; ++n) {
        const std::optional<START_UP> start = StartUpOnce(baseline);
        if (!start) return 1;
        base.Add(*start);
        for (std::size_t m = 0; m < std::size(MODES); ++m) {
            const std::optional<START_UP> run = StartUpOnce(program, caches.Prepare(MODES[m].cache));
            if (!run) return 1;
            runs[m].Add(*run);
        }
    }
    const SPREAD baseWall = SpreadOf(base.wall), baseCpu = SpreadOf(base.cpu);
    std::printf("start-up to first frame, %d runs each: empty SDL window %s\n", nRuns,
                Describe(baseWall, "ms").c_str());
    for (std::size_t m = 0; m < std::size(MODES); ++m) {
        const SPREAD wall = SpreadOf(runs[m].wall);
        const double dRatio = wall.dMedian / baseWall.dMedian;
        std::printf("  %s, %s: %s, ratio %.2f (%s)\n", name.c_str(), MODES[m].pszLabel,
                    Describe(wall, "ms").c_str(), dRatio,
                    DescribeGoal(dRatio, MODES[m].dGoalRatio, "").c_str());
    }
    std::printf("processor time of those starts: empty SDL window %s\n", Describe(baseCpu, "ms").c_str());
    for (std::size_t m = 0; m < std::size(MODES); ++m) {
        const SPREAD cpu = SpreadOf(runs[m].cpu);
        std::printf("  %s, %s: %s, ratio %.2f\n", name.c_str(), MODES[m].pszLabel,
                    Describe(cpu, "ms").c_str(), cpu.dMedian / baseCpu.dMedian);
    }
    std::fflush(stdout);
    if (nIdleSeconds == 0) return 0;

    std::optional<long> baseTicks = IdleTicks(baseline, nIdleSeconds);
    std::optional<long> programTicks = IdleTicks(program, nIdleSeconds, caches.Prepare(FONT_CACHE::Warm));
    if (!baseTicks || !programTicks) return 1;
    std::printf("processor ticks while idle for %d s: %s %ld, empty SDL window %ld (goal 0: %s)\n",
                nIdleSeconds, name.c_str(), *programTicks, *baseTicks, *programTicks == 0 ? "met" : "missed");
    return 0;
}
