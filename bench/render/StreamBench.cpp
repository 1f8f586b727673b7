// tonquil-render streaming a long sequence into a pipe, against the cheapest things that
// move the same bytes:
//   - cat of the same number of bytes from /dev/zero, through the same kind of pipe to
//     the same reader, which closes the pipe once it has them all (the cost of the pipe
//     and of a process writing it), and
//   - a memset of the same bytes, 64 MiB at a time, in this process (memory bandwidth).
// The sequence is 10^6 keys of 40 ms tones and 40 ms gaps at 8000 Hz (the shortest a
// receiver must accept), 1.28 GB of raw samples. Goal: within 2 times cat.
//
// Peak memory (the child's VmHWM, read from /proc as its output arrives; its rusage would
// count the pages of this process it was started from) for 10^3 and 10^6 keys, read from
// a key file and from a pipe: memory must not grow with the sequence, so the 10^6-key
// figure is the 10^3-key one, from a file and from a pipe (whose bytes are kept in an
// unnamed temporary file, not in memory).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr long MANY_KEYS = 1000000;
constexpr long FEW_KEYS = 1000;
constexpr std::size_t KEY_BYTES = 2 * (320 + 320); // 40 ms + 40 ms at 8000 Hz
constexpr std::size_t MEMSET_BYTES = 64 << 20;     // far beyond the caches: memory's own speed
constexpr double GOAL_RATIO = 2.0;

struct CHILD_RUN {
    std::size_t nBytes{0}; // read from its standard output
    long nPeakKiB{0};      // the highest VmHWM seen
    bool bOk{false};
};

// The peak resident set of a running process, in KiB; 0 once it has gone.
long PeakKiB(pid_t nPid) {
    std::ifstream status("/proc/" + std::to_string(nPid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

fs::path g_folder;

fs::path KeyFile(long nKeys) {
    const fs::path path = g_folder / ("keys-" + std::to_string(nKeys) + ".txt");
    if (!fs::exists(path)) {
        std::ofstream out(path);
        const std::string strKeys = "123A456B789C*0#D";
        for (long i = 0; i < nKeys; ++i)
            out << strKeys[static_cast<std::size_t>(i) % strKeys.size()];
    }
    return path;
}

// Runs argv with standard output into a pipe that is read and counted here, and standard
// input from strInput (through a pipe of its own) when it is not empty. With nLimit, the
// pipe is closed once that many bytes have come, which ends a writer like cat.
CHILD_RUN RunChild(std::vector<std::string> args, const std::string& strInput = {}, std::size_t nLimit = 0,
                   bool bWatchMemory = false) {
    int out[2], in[2] = {-1, -1};
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    if (!strInput.empty() && pipe2(in, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (in[0] >= 0) posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    std::vector<char*> argv;
    for (std::string& str : args)
        argv.push_back(str.data());
    argv.push_back(nullptr);
    pid_t nPid = -1;
    const int nError = posix_spawnp(&nPid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (in[0] >= 0) close(in[0]);
    CHILD_RUN run;
    std::thread feeder;
    if (in[1] >= 0)
        feeder = std::thread([&] {
            for (std::size_t nAt = 0; nAt < strInput.size();) {
                const ssize_t n = write(in[1], strInput.data() + nAt, strInput.size() - nAt);
                if (n <= 0) break;
                nAt += static_cast<std::size_t>(n);
            }
            close(in[1]);
        });
    std::vector<char> buffer(1 << 20);
    for (ssize_t n;
         (nLimit == 0 || run.nBytes < nLimit) && (n = read(out[0], buffer.data(), buffer.size())) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        run.nBytes += static_cast<std::size_t>(n);
        if (bWatchMemory) run.nPeakKiB = std::max(run.nPeakKiB, PeakKiB(nPid));
    }
    close(out[0]);
    if (feeder.joinable()) feeder.join();
    if (nError != 0) return run;
    int nStatus = 0;
    waitpid(nPid, &nStatus, 0);
    run.bOk = (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) || (nLimit && WIFSIGNALED(nStatus));
    return run;
}

std::vector<std::string> RenderArgs(long nKeys) {
    return {std::string(TONQUIL_BUILD_DIR) + "/bin/tonquil-render",
            "--format",
            "raw",
            "--rate",
            "8000",
            "--tone",
            "40",
            "--gap",
            "40",
            "--keys-from",
            KeyFile(nKeys).string()};
}

void BM_RenderMillionKeys(benchmark::State& state) {
    for (auto _ : state) {
        const CHILD_RUN run = RunChild(RenderArgs(MANY_KEYS));
        if (!run.bOk || run.nBytes != MANY_KEYS * KEY_BYTES) state.SkipWithError("tonquil-render failed");
    }
    state.SetBytesProcessed(state.iterations() * MANY_KEYS * KEY_BYTES);
}
BENCHMARK(BM_RenderMillionKeys)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

CHILD_RUN CatOfDevZero() { return RunChild({"cat", "/dev/zero"}, {}, MANY_KEYS * KEY_BYTES); }

void BM_CatOfDevZero(benchmark::State& state) {
    for (auto _ : state) {
        const CHILD_RUN run = CatOfDevZero();
        if (!run.bOk || run.nBytes < MANY_KEYS * KEY_BYTES) state.SkipWithError("cat failed");
    }
    state.SetBytesProcessed(state.iterations() * MANY_KEYS * KEY_BYTES);
}
BENCHMARK(BM_CatOfDevZero)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_MemsetBaseline(benchmark::State& state) {
    std::vector<char> block(MEMSET_BYTES);
    char nFill = 0;
    for (auto _ : state) {
        for (std::size_t nDone = 0; nDone < MANY_KEYS * KEY_BYTES; nDone += MEMSET_BYTES) {
            std::memset(block.data(), ++nFill, block.size());
            benchmark::DoNotOptimize(block.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * MANY_KEYS * KEY_BYTES);
}
BENCHMARK(BM_MemsetBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Prints as usual and keeps each benchmark's time per iteration for the ratios.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> m_times;
};

std::string KeysOf(long nKeys) {
    std::ifstream in(KeyFile(nKeys));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ReportMemory() {
    std::vector<std::string> fromPipeFew = RenderArgs(FEW_KEYS), fromPipeMany = RenderArgs(MANY_KEYS);
    fromPipeFew.back() = fromPipeMany.back() = "-";
    const long nFileFew = RunChild(RenderArgs(FEW_KEYS), {}, 0, true).nPeakKiB;
    const long nFileMany = RunChild(RenderArgs(MANY_KEYS), {}, 0, true).nPeakKiB;
    const long nPipeFew = RunChild(fromPipeFew, KeysOf(FEW_KEYS), 0, true).nPeakKiB;
    const long nPipeMany = RunChild(fromPipeMany, KeysOf(MANY_KEYS), 0, true).nPeakKiB;
    const long nCat = RunChild({"cat", "/dev/zero"}, {}, MANY_KEYS * KEY_BYTES, true).nPeakKiB;
    std::printf("peak memory (max RSS), keys from a file: 10^3 keys %ld KiB, 10^6 keys %ld KiB, ratio %.2f "
                "(goal 1.00, bounded: %s)\n",
                nFileFew, nFileMany, static_cast<double>(nFileMany) / nFileFew,
                nFileMany <= nFileFew + 64 ? "met" : "NOT MET");
    std::printf("peak memory (max RSS), keys from a pipe: 10^3 keys %ld KiB, 10^6 keys %ld KiB, ratio %.2f "
                "(goal 1.00, bounded: %s); cat of the same bytes %ld KiB\n",
                nPipeFew, nPipeMany, static_cast<double>(nPipeMany) / nPipeFew,
                nPipeMany <= nPipeFew + 64 ? "met" : "NOT MET", nCat);
}
} // namespace

int main(int argc, char** argv) {
    char szFolder[] = "/tmp/tonquil-render-bench-XXXXXX";
    if (!mkdtemp(szFolder)) return 1;
    g_folder = szFolder;
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double dRender = reporter.m_times["BM_RenderMillionKeys"];
    const double dCat = reporter.m_times["BM_CatOfDevZero"];
    const double dMemset = reporter.m_times["BM_MemsetBaseline"];
    if (dRender > 0.0 && dCat > 0.0 && dMemset > 0.0) {
        const double dGB = MANY_KEYS * KEY_BYTES / 1e9;
        const double dRatio = dRender / dCat;
        std::printf(
            "10^6 keys, %.2f GB of samples into a pipe: tonquil-render %.0f ms (%.2f GB/s), cat from "
            "/dev/zero %.0f ms (%.2f GB/s), ratio %.2f (goal <= %.0f: %s); memset %.0f ms (%.2f GB/s), "
            "ratio %.2f\n",
            dGB, dRender, dGB / dRender * 1e3, dCat, dGB / dCat * 1e3, dRatio, GOAL_RATIO,
            dRatio <= GOAL_RATIO ? "met" : "NOT MET", dMemset, dGB / dMemset * 1e3, dRender / dMemset);
    }
    ReportMemory();
    fs::remove_all(g_folder);
    return 0;
}
