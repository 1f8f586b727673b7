// The keypad in a terminal, measured on a pseudo-terminal of 80 x 24 with each figure
// beside its baseline from the same run:
//
//     terminal_bench TONQUIL EMPTY_CURSES TPUT ECHO_CURSES XDOTOOL CURSES_WITH_SOUND
//
//   - start-up: from just before the spawn until the terminal has received the whole
//     first screen (the keypad's status line is the last of it), against an ncurses
//     program that shows only such a line (EMPTY_CURSES), against the same that then
//     plays a tone through the programs' own sound path (CURSES_WITH_SOUND) and against
//     tput clearing the screen; runs alternate and the medians are compared (goals: 1.5
//     times the empty program at most, 1.2 times the one that plays a tone);
//   - a key: from the write of one key to the first byte the program sends back, the
//     keypad taking a digit or a Backspace, against an ncurses program that shows each
//     key it reads (ECHO_CURSES); goal: twice the echo at most;
//   - a replay: processor time (every thread, from /proc's schedstat) per second of
//     tones while ten keys are replayed, in the terminal against the same in a window
//     (the keys typed there with XDOTOOL); goal: no more than the window's;
//   - idle: processor ticks (user + system) of the keypad left alone for 10 s (goal 0);
//   - peak memory (VmHWM) of the keypad in the terminal once its tone engine has started
//     (goal under 8 MiB), against the empty ncurses program, the same once it has played
//     its tone, and the same keypad in a window (DISPLAY names the X server, as under
//     scripts/with-x-server).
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
#include <filesystem>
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
constexpr int KEYS_PER_RUN = 10;
constexpr int QUIET_MS = 30; // no output for this long: the program has answered a key
constexpr int ANSWER_TIMEOUT_MS = 2000;
constexpr int REPLAY_RUNS = 3;
constexpr const char* REPLAY_KEYS = "1234567890";
constexpr double REPLAY_SECONDS = 10 * 0.3; // ten tones at Ctrl+R's 300 ms
constexpr int REPLAY_MARGIN_MS = 700;
constexpr int TYPING_GAP_MS = 40; // keys a person types, each read on its own
constexpr char CONTROL_R = 0x12;
constexpr double START_GOAL = 1.5, KEY_GOAL = 2.0, REPLAY_GOAL = 1.0;
constexpr double START_WITH_SOUND_GOAL = 1.2;
constexpr double TERMINAL_PEAK_GOAL_MB = 8.0; // MiB, as every memory figure here
constexpr int MEMORY_RUNS = 3;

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

// "min/median/max" of values.
std::string Spread(const std::vector<double>& values) {
    if (values.empty()) return "-";
    const auto [pMin, pMax] = std::minmax_element(values.begin(), values.end());
    char text[96];
    std::snprintf(text, sizeof text, "%.2f/%.2f/%.2f", *pMin, Median(values), *pMax);
    return text;
}

// One line: the figure and its baseline as min/median/max, the ratio of the medians
// and whether it meets its goal.
void PrintAgainst(const char* pszWhat, const char* pszUnit, const std::vector<double>& program,
                  const char* pszBaseline, const std::vector<double>& baseline, double dGoal) {
    const double dRatio = Median(program) / Median(baseline);
    std::printf("%s (min/median/max %s): keypad %s, %s %s; ratio %.2f (goal <= %.2f: %s)\n", pszWhat, pszUnit,
                Spread(program).c_str(), pszBaseline, Spread(baseline).c_str(), dRatio, dGoal,
                dRatio <= dGoal ? "met" : "missed");
}

// The peak memory of program on a terminal once it has settled, in MiB.
std::optional<double> SettledPeakMb(const std::string& strProgram) {
    std::optional<RUNNING> running = StartOnTerminal({strProgram}, FULL_SCREEN_MARKER);
    if (!running) return std::nullopt;
    SleepMs(SETTLE_MS);
    const double dMb = PeakMb(running->nPid);
    Stop(*running);
    return dMb;
}

// Reads whatever the program sends until it has been quiet for QUIET_MS.
void DrainUntilQuiet(int fdMaster) {
    char buffer[8192];
    for (;;) {
        pollfd fd{fdMaster, POLLIN, 0};
        if (poll(&fd, 1, QUIET_MS) <= 0 || read(fdMaster, buffer, sizeof buffer) <= 0) return;
    }
}

// Milliseconds from writing key to the first byte that comes back.
std::optional<double> KeyToFirstByteMs(int fdMaster, char key) {
    DrainUntilQuiet(fdMaster);
    const auto start = CLOCK::now();
    if (write(fdMaster, &key, 1) != 1) return std::nullopt;
    pollfd fd{fdMaster, POLLIN, 0};
    if (poll(&fd, 1, ANSWER_TIMEOUT_MS) != 1) return std::nullopt;
    return std::chrono::duration<double, std::milli>(CLOCK::now() - start).count();
}

// Processor time of every thread of nPid so far, in milliseconds.
double ThreadsCpuMs(pid_t nPid) {
    double dNs = 0;
    const std::string strTasks = "/proc/" + std::to_string(nPid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(strTasks)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double dTaskNs = 0;
        if (schedstat >> dTaskNs) dNs += dTaskNs;
    }
    return dNs / 1e6;
}

// Runs a program to its end (XDOTOOL's commands).
bool Run(const std::vector<std::string>& argv) {
    std::vector<std::string> args = argv;
    std::vector<char*> cargv;
    for (std::string& arg : args)
        cargv.push_back(arg.data());
    cargv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    int nStatus = 0;
    return pid > 0 && waitpid(pid, &nStatus, 0) == pid && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

// Processor milliseconds per second of tones while the terminal keypad replays ten keys.
std::optional<double> TerminalReplayCpu(const std::string& strProgram) {
    std::optional<RUNNING> running = StartOnTerminal({strProgram}, FULL_SCREEN_MARKER);
    if (!running) return std::nullopt;
    SleepMs(SETTLE_MS);
    for (const char* p = REPLAY_KEYS; *p; ++p) {
        if (write(running->fdMaster, p, 1) != 1) break;
        SleepMs(TYPING_GAP_MS);
    }
    DrainUntilQuiet(running->fdMaster);
    const double dBefore = ThreadsCpuMs(running->nPid);
    const auto end = CLOCK::now() + std::chrono::milliseconds(int(REPLAY_SECONDS * 1000) + REPLAY_MARGIN_MS);
    if (write(running->fdMaster, &CONTROL_R, 1) != 1) return std::nullopt;
    char buffer[8192];
    while (CLOCK::now() < end) {
        pollfd fd{running->fdMaster, POLLIN, 0};
        if (poll(&fd, 1, 50) > 0 && read(running->fdMaster, buffer, sizeof buffer) <= 0) break;
    }
    const double dCpu = ThreadsCpuMs(running->nPid) - dBefore;
    Stop(*running);
    return dCpu / REPLAY_SECONDS;
}

// The same in a window, the keys typed by xdotool into the focused window.
std::optional<double> WindowReplayCpu(const std::string& strProgram, const std::string& strXdotool) {
    const std::optional<WATCHED_START> window = StartWatched({strProgram});
    if (!window) return std::nullopt;
    SleepMs(SETTLE_MS);
    const bool bTyped = Run({strXdotool, "type", "--delay", std::to_string(TYPING_GAP_MS), REPLAY_KEYS});
    SleepMs(QUIET_MS * 10);
    const double dBefore = ThreadsCpuMs(window->nPid);
    const bool bReplayed = bTyped && Run({strXdotool, "key", "ctrl+r"});
    SleepMs(int(REPLAY_SECONDS * 1000) + REPLAY_MARGIN_MS);
    const double dCpu = ThreadsCpuMs(window->nPid) - dBefore;
    StopWatched(window->nPid);
    if (!bReplayed) return std::nullopt;
    return dCpu / REPLAY_SECONDS;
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
    if (argc != 7) {
        std::fprintf(
            stderr,
            "usage: terminal_bench TONQUIL EMPTY_CURSES TPUT ECHO_CURSES XDOTOOL CURSES_WITH_SOUND\n");
        return 2;
    }
    const std::string strProgram = argv[1], strEmpty = argv[2], strTput = argv[3], strEcho = argv[4],
                      strXdotool = argv[5], strSound = argv[6];
    std::vector<double> program, empty, sound, tput, keypadKey, echoKey;
    for (int i = 0; i < RUNS; ++i) {
        std::optional<RUNNING> a = StartOnTerminal({strProgram}, FULL_SCREEN_MARKER);
        std::optional<RUNNING> b = StartOnTerminal({strEmpty}, FULL_SCREEN_MARKER);
        std::optional<RUNNING> s = StartOnTerminal({strSound}, FULL_SCREEN_MARKER);
        std::optional<RUNNING> c = StartOnTerminal({strTput, "clear"}, "");
        if (!a || !b || !s || !c) return 1;
        program.push_back(a->dFirstScreenMs);
        empty.push_back(b->dFirstScreenMs);
        sound.push_back(s->dFirstScreenMs);
        tput.push_back(c->dFirstScreenMs);
        Stop(*b);
        Stop(*s);
        waitpid(c->nPid, nullptr, 0);
        close(c->fdMaster);
        std::optional<RUNNING> echo = StartOnTerminal({strEcho}, FULL_SCREEN_MARKER);
        if (!echo) return 1;
        for (int nKey = 0; nKey < KEYS_PER_RUN; ++nKey) {
            // A digit, then a Backspace, so the display stays short.
            const std::optional<double> keypad = KeyToFirstByteMs(a->fdMaster, nKey % 2 ? 0x7F : '5');
            const std::optional<double> echoed = KeyToFirstByteMs(echo->fdMaster, '5');
            if (!keypad || !echoed) {
                std::fprintf(stderr, "terminal_bench: %s sent nothing back for a key\n",
                             keypad ? "the echo program" : "the keypad");
                return 1;
            }
            keypadKey.push_back(*keypad);
            echoKey.push_back(*echoed);
        }
        Stop(*a);
        Stop(*echo);
    }
    std::printf("start-up to the first full screen, %d runs: tput clear %s ms\n", RUNS, Spread(tput).c_str());
    PrintAgainst("start-up to the first full screen", "ms", program, "empty ncurses program", empty,
                 START_GOAL);
    PrintAgainst("start-up to the first full screen", "ms", program,
                 "empty ncurses program playing a tone through the same sound path", sound,
                 START_WITH_SOUND_GOAL);
    PrintAgainst("a key to the first output byte", "ms", keypadKey, "ncurses echo", echoKey, KEY_GOAL);

    std::optional<RUNNING> idle = StartOnTerminal({strProgram}, FULL_SCREEN_MARKER);
    if (!idle) return 1;
    SleepMs(SETTLE_MS);
    const double dTerminalMb = PeakMb(idle->nPid);
    const long nTicks = IdleTicks(*idle);
    Stop(*idle);
    std::printf("idle for %d s in the terminal: %ld processor ticks (goal 0: %s)\n", IDLE_SECONDS, nTicks,
                nTicks == 0 ? "met" : "missed");
    std::vector<double> terminalPeak, emptyPeak, soundPeak;
    for (int i = 0; i < MEMORY_RUNS; ++i) {
        const std::optional<double> dKeypad = SettledPeakMb(strProgram), dEmpty = SettledPeakMb(strEmpty),
                                    dSound = SettledPeakMb(strSound);
        if (!dKeypad || !dEmpty || !dSound) return 1;
        terminalPeak.push_back(*dKeypad);
        emptyPeak.push_back(*dEmpty);
        soundPeak.push_back(*dSound);
    }
    std::printf("peak memory in the terminal (min/median/max MiB): keypad %s (goal < %.1f: %s), "
                "empty ncurses program %s, ratio %.2f; the same playing a tone through the same sound "
                "path %s, ratio %.2f\n",
                Spread(terminalPeak).c_str(), TERMINAL_PEAK_GOAL_MB,
                Median(terminalPeak) < TERMINAL_PEAK_GOAL_MB ? "met" : "missed", Spread(emptyPeak).c_str(),
                Median(terminalPeak) / Median(emptyPeak), Spread(soundPeak).c_str(),
                Median(terminalPeak) / Median(soundPeak));

    if (!std::getenv("DISPLAY")) {
        std::printf("peak memory in the terminal: %.1f MB (no X server named: no windowed figure)\n",
                    dTerminalMb);
        return 0;
    }
    std::vector<double> terminalReplay, windowReplay;
    for (int i = 0; i < REPLAY_RUNS; ++i) {
        const std::optional<double> inTerminal = TerminalReplayCpu(strProgram);
        const std::optional<double> inWindow = WindowReplayCpu(strProgram, strXdotool);
        if (!inTerminal || !inWindow) {
            std::fprintf(stderr, "terminal_bench: no replay measured %s\n",
                         inTerminal ? "in the window" : "in the terminal");
            return 1;
        }
        terminalReplay.push_back(*inTerminal);
        windowReplay.push_back(*inWindow);
    }
    PrintAgainst("replay processor time per second of tones", "ms/s", terminalReplay, "in a window",
                 windowReplay, REPLAY_GOAL);

    const std::optional<WATCHED_START> window = StartWatched({strProgram});
    if (!window) return 1;
    SleepMs(SETTLE_MS);
    const double dWindowMb = PeakMb(window->nPid);
    StopWatched(window->nPid);
    std::printf("peak memory (VmHWM): keypad in the terminal %.1f MB, in a window %.1f MB, ratio %.2f\n",
                dTerminalMb, dWindowMb, dTerminalMb / dWindowMb);
    return 0;
}
