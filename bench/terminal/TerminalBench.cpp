// The keypad in a terminal, measured on a pseudo-terminal of 80 x 24 with each figure
// beside its baseline from the same run:
//
//     terminal_bench TONQUIL EMPTY_CURSES TPUT
//
//   - start-up: from just before the spawn until the terminal has received the whole
//     first screen (the keypad's status line is the last of it), against an ncurses
//     program that shows only such a line (EMPTY_CURSES) and against tput clearing the
//     screen; runs alternate and the medians are compared;
//   - idle: processor ticks (user + system) of the keypad left alone for 10 s (goal 0);
//   - peak memory (VmHWM) of the keypad in the terminal against the same program in a
//     window (DISPLAY names the X server, as under scripts/with-x-server).
//
// The programs run with no display in their environment and TERM=xterm-256color, their
// output read as it comes, as a terminal would.
#include "bench/ui/WatchedStart.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int RUNS = 15;
constexpr int IDLE_SECONDS = 10;
constexpr int SETTLE_MS = 2000; // the tone engine has started and its device gone quiet
constexpr int START_TIMEOUT_MS = 10000;
constexpr const char* FULL_SCREEN_MARKER = "Esc: close";
constexpr double KIB_PER_MB = 1024.0;

using CLOCK = std::chrono::steady_clock;

struct RUNNING {
    pid_t nPid{-1};
    int fdMaster{-1};
    double dFirstScreenMs{0};
};

void SleepMs(int nMs) {
    timespec delay{nMs / 1000, (nMs % 1000) * 1000000L};
    while (nanosleep(&delay, &delay) != 0 && errno == EINTR) {}
}

std::vector<char*> TerminalEnvironment(std::vector<std::string>& storage) {
    for (char** pp = environ; *pp; ++pp) {
        const std::string_view entry(*pp);
        if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
            entry.starts_with("SDL_VIDEODRIVER=") || entry.starts_with("TERM=") ||
            entry.starts_with("LC_ALL="))
            continue;
        storage.emplace_back(entry);
    }
    storage.emplace_back("TERM=xterm-256color");
    storage.emplace_back("LC_ALL=C.UTF-8");
    std::vector<char*> env;
    for (std::string& entry : storage)
        env.push_back(entry.data());
    env.push_back(nullptr);
    return env;
}

// Reads the terminal until marker has come (empty: until the program has ended).
bool ReadUntil(int fdMaster, const std::string& marker, std::string& seen) {
    char buffer[8192];
    const auto deadline = CLOCK::now() + std::chrono::milliseconds(START_TIMEOUT_MS);
    while (CLOCK::now() < deadline) {
        pollfd fd{fdMaster, POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) continue;
        const ssize_t n = read(fdMaster, buffer, sizeof buffer);
        if (n <= 0) return marker.empty();
        seen.append(buffer, static_cast<std::size_t>(n));
        if (!marker.empty() && seen.find(marker) != std::string::npos) return true;
    }
    return false;
}

// Starts argv on a fresh terminal and waits for its first screen: the marker, or, for
// an empty marker, the program's end.
std::optional<RUNNING> StartOnTerminal(const std::vector<std::string>& argv, const std::string& marker) {
    winsize size{24, 80, 0, 0};
    int fdMaster = -1, fdSlave = -1;
    if (openpty(&fdMaster, &fdSlave, nullptr, nullptr, &size) != 0) return std::nullopt;
    std::vector<std::string> storage;
    std::vector<char*> env = TerminalEnvironment(storage);
    std::vector<std::string> args = argv;
    std::vector<char*> cargv;
    for (std::string& arg : args)
        cargv.push_back(arg.data());
    cargv.push_back(nullptr);
    const auto start = CLOCK::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        ioctl(fdSlave, TIOCSCTTY, 0);
        for (int fd = 0; fd < 3; ++fd)
            dup2(fdSlave, fd);
        close_range(3U, ~0U, 0);
        execve(cargv[0], cargv.data(), env.data());
        _exit(127);
    }
    close(fdSlave);
    if (pid < 0) return std::nullopt;
    std::string seen;
    if (!ReadUntil(fdMaster, marker, seen)) {
        std::fprintf(stderr, "terminal_bench: %s showed no first screen\n", argv[0].c_str());
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(fdMaster);
        return std::nullopt;
    }
    const double dMs = std::chrono::duration<double, std::milli>(CLOCK::now() - start).count();
    return RUNNING{pid, fdMaster, dMs};
}

void Stop(RUNNING& running) {
    kill(running.nPid, SIGTERM);
    // Its last output is read, so it never waits on a full terminal.
    std::string rest;
    ReadUntil(running.fdMaster, "", rest);
    waitpid(running.nPid, nullptr, 0);
    close(running.fdMaster);
}

long CpuTicks(pid_t nPid) {
    std::ifstream stat("/proc/" + std::to_string(nPid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t nClose = text.rfind(')');
    if (nClose == std::string::npos) return -1;
    std::istringstream fields(text.substr(nClose + 2));
    std::string field;
    long nUser = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) nUser = std::atol(field.c_str());
        if (i == 15) return nUser + std::atol(field.c_str());
    }
    return -1;
}

double PeakMb(pid_t nPid) {
    std::ifstream status("/proc/" + std::to_string(nPid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) / KIB_PER_MB;
    return 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Keeps the terminal drained while the program is left alone, and counts its ticks.
long IdleTicks(RUNNING& running) {
    const long nBefore = CpuTicks(running.nPid);
    const auto end = CLOCK::now() + std::chrono::seconds(IDLE_SECONDS);
    char buffer[4096];
    while (CLOCK::now() < end) {
        pollfd fd{running.fdMaster, POLLIN, 0};
        if (poll(&fd, 1, 500) > 0 && read(running.fdMaster, buffer, sizeof buffer) <= 0) break;
    }
    return CpuTicks(running.nPid) - nBefore;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: terminal_bench TONQUIL EMPTY_CURSES TPUT\n");
        return 2;
    }
    const std::string strProgram = argv[1], strEmpty = argv[2], strTput = argv[3];
    std::vector<double> program, empty, tput;
    for (int i = 0; i < RUNS; ++i) {
        std::optional<RUNNING> a = StartOnTerminal({strProgram}, FULL_SCREEN_MARKER);
        std::optional<RUNNING> b = StartOnTerminal({strEmpty}, FULL_SCREEN_MARKER);
        std::optional<RUNNING> c = StartOnTerminal({strTput, "clear"}, "");
        if (!a || !b || !c) return 1;
        program.push_back(a->dFirstScreenMs);
        empty.push_back(b->dFirstScreenMs);
        tput.push_back(c->dFirstScreenMs);
        Stop(*a);
        Stop(*b);
        waitpid(c->nPid, nullptr, 0);
        close(c->fdMaster);
    }
    const double dProgram = Median(program), dEmpty = Median(empty), dTput = Median(tput);
    std::printf(
        "start-up to the first full screen, median of %d: keypad %.1f ms, empty ncurses program %.1f ms "
        "(ratio %.2f), tput clear %.1f ms (ratio %.2f)\n",
        RUNS, dProgram, dEmpty, dProgram / dEmpty, dTput, dProgram / dTput);

    std::optional<RUNNING> idle = StartOnTerminal({strProgram}, FULL_SCREEN_MARKER);
    if (!idle) return 1;
    SleepMs(SETTLE_MS);
    const double dTerminalMb = PeakMb(idle->nPid);
    const long nTicks = IdleTicks(*idle);
    Stop(*idle);
    std::printf("idle for %d s in the terminal: %ld processor ticks (goal 0: %s)\n", IDLE_SECONDS, nTicks,
                nTicks == 0 ? "met" : "missed");

    if (!std::getenv("DISPLAY")) {
        std::printf("peak memory in the terminal: %.1f MB (no X server named: no windowed figure)\n",
                    dTerminalMb);
        return 0;
    }
    const std::optional<WATCHED_START> window = StartWatched({strProgram});
    if (!window) return 1;
    SleepMs(SETTLE_MS);
    const double dWindowMb = PeakMb(window->nPid);
    StopWatched(window->nPid);
    std::printf("peak memory (VmHWM): keypad in the terminal %.1f MB, in a window %.1f MB, ratio %.2f\n",
                dTerminalMb, dWindowMb, dTerminalMb / dWindowMb);
    return 0;
}
