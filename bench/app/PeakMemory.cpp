// Peak memory (VmHWM) of a running windowed program against an empty SDL window, measured
// in the same run under the same X and sound servers.
//
//     app_peak_memory PROGRAM BASELINE
//
// Each program is started with TONQUIL_FIRST_FRAME_FD naming a pipe, on which its
// display driver reports its first presented frame; it is then left running for
// SETTLE_MS, long enough for the keypad's tone engine to have synthesised its waveforms
// and opened the audio device, before its high-water mark is read from /proc and it is
// ended.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int PROBE_FD = 3;
constexpr int FIRST_FRAME_TIMEOUT_MS = 20000;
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
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    std::vector<std::string> env{"TONQUIL_FIRST_FRAME_FD=" + std::to_string(PROBE_FD)};
    for (char** p = environ; *p; ++p)
        if (std::strncmp(*p, "TONQUIL_FIRST_FRAME_FD=", 23) != 0) env.emplace_back(*p);
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(pszProgram), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], PROBE_FD);
    if (fds[1] != PROBE_FD) posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t nPid = -1;
    const int nError = posix_spawn(&nPid, pszProgram, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (nError != 0) {
        close(fds[0]);
        std::fprintf(stderr, "app_peak_memory: cannot start %s: %s\n", pszProgram, std::strerror(nError));
        return std::nullopt;
    }
    pollfd wait{fds[0], POLLIN, 0};
    char line[64] = {};
    const bool bShown =
        poll(&wait, 1, FIRST_FRAME_TIMEOUT_MS) == 1 && read(fds[0], line, sizeof line - 1) > 0;
    close(fds[0]);
    std::optional<long> nPeak;
    if (bShown) {
        usleep(SETTLE_MS * 1000);
        nPeak = PeakKiB(nPid);
    } else {
        std::fprintf(stderr, "app_peak_memory: %s presented no frame\n", pszProgram);
    }
    kill(nPid, SIGTERM);
    int nStatus = 0;
    waitpid(nPid, &nStatus, 0);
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
