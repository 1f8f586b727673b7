/*
 * Spawns a program with the write end of a pipe as its descriptor 3, then blocks until a timestamp
 * arrives there or the wait fails. Start-up time is that timestamp minus one taken here just
 * before the spawn, so both must come from CLOCK_MONOTONIC. After a successful start the caller
 * owns the process and must end it with StopProbed, which also reaps it; a start that yields no
 * report is stopped here.
 */
#include "bench/ui/ProbedChild.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int PROBE_FD = 3;
constexpr int FIRST_FRAME_TIMEOUT_MS = 20000;
constexpr const char PROBE_VARIABLE[] = "TONQUIL_FIRST_FRAME_FD=";

std::uint64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000000000ULL + std::uint64_t(now.tv_nsec);
}

// The environment as it is, with the probe's variable naming PROBE_FD.
std::vector<std::string> ProbeEnvironment() {
    std::vector<std::string> env{PROBE_VARIABLE + std::to_string(PROBE_FD)};
    // The name includes its '=' and the length leaves out the terminating null, so an inherited
    // setting is dropped and only the new one remains.
    for (char** p = environ; *p; ++p)
        if (std::strncmp(*p, PROBE_VARIABLE, sizeof PROBE_VARIABLE - 1) != 0) env.emplace_back(*p);
    return env;
}

// The pointers lead into the strings themselves, so the vector must outlive them unchanged. The
// closing null ends the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

double StopProbed(pid_t nPid) {
    kill(nPid, SIGTERM);
    int nStatus = 0;
    rusage usage{};
    // Blocks until the process has exited; its usage is complete only then.
    wait4(nPid, &nStatus, 0, &usage);
    auto ms = [](const timeval& tv) { return double(tv.tv_sec) * 1e3 + double(tv.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::optional<CProbedChild> StartProbed(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    std::vector<std::string> args(argv), env = ProbeEnvironment();
    std::vector<char*> argp = Pointers(args), envp = Pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end may itself be number PROBE_FD: close it before the write end moves there.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], PROBE_FD);
    // With a pipe of 3 and 4, 3 is closed, 4 copied to 3, then 4 closed. Had the write end already
    // been 3, closing it would lose the report.
    if (fds[1] != PROBE_FD) posix_spawn_file_actions_addclose(&actions, fds[1]);
    // The program's own output would only interleave with the figures.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    CProbedChild child;
    const std::uint64_t nSpawnNs = MonotonicNs();
    const int nError = posix_spawn(&child.nPid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // With this copy closed, a child that exits without reporting ends the wait at once with a
    // read of 0.
    close(fds[1]);
    if (nError != 0) {
        close(fds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", argp[0], std::strerror(nError));
        return std::nullopt;
    }
    pollfd wait{fds[0], POLLIN, 0};
    char line[64] = {};
    const ssize_t nRead =
        poll(&wait, 1, FIRST_FRAME_TIMEOUT_MS) == 1 ? read(fds[0], line, sizeof line - 1) : -1;
    close(fds[0]);
    if (nRead <= 0) {
        std::fprintf(stderr, "%s presented no frame\n", argp[0]);
        StopProbed(child.nPid);
        return std::nullopt;
    }
    child.dStartUpMs = double(std::strtoull(line, nullptr, 10) - nSpawnNs) / 1e6;
    return child;
}
