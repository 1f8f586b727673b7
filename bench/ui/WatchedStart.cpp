/*
 * Spawns a program and times its start by the X events its windows cause, then ends it and reads
 * its processor time. StartWatched subscribes to the server first, prepares the arguments,
 * environment and output file, and only then takes the clock and spawns. The wait loop passes each
 * queued event to OnEvent, which fills in the times. The X connection and the output folder are
 * locals of StartWatched, so both go when it returns; the process id is what the caller keeps for
 * StopWatched.
 */
#include "bench/ui/WatchedStart.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int FIRST_PAINT_TIMEOUT_MS = 20000;

std::uint64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000000000ULL + std::uint64_t(now.tv_nsec);
}

// The start must not be later than now, as the difference is unsigned; 1,500,000 ns gives 1.5.
double MsSince(std::uint64_t nStartNs) { return double(MonotonicNs() - nStartNs) / 1e6; }

// A window may be gone (or be input-only) by the time its damage record is asked for:
// such errors say nothing about the start and are dropped.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The watcher's environment with variables set on top.
std::vector<std::string> Environment(const std::vector<std::string>& variables) {
    std::vector<std::string> environment;
    // Names are compared up to and including the '=': setting "LANG=C" drops an inherited
    // "LANG=de" but keeps "LANGUAGE=de".
    auto overridden = [&](const std::string& strEntry) {
        for (const std::string& strVariable : variables)
            if (strEntry.compare(0, strVariable.find('=') + 1, strVariable, 0, strVariable.find('=') + 1) ==
                0)
                return true;
        return false;
    };
    for (char** p = environ; *p; ++p)
        if (!overridden(*p)) environment.emplace_back(*p);
    environment.insert(environment.end(), variables.begin(), variables.end());
    return environment;
}

// The pointers borrow the strings' own buffers, so the strings must outlive the result unchanged.
// The closing null marks the array's end for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The program's standard output goes to a file of the watcher's own, so it neither
// mixes with the figures nor blocks on a full pipe.
class COutputFile {
public:
    COutputFile() {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "ui-watch-XXXXXX").string();
        // mkdtemp fills in the X's in place. On failure m_dir stays empty, Path gives an empty
        // string and the program inherits the watcher's standard output.
        if (mkdtemp(strTemplate.data())) m_dir = strTemplate;
    }
    ~COutputFile() {
        std::error_code error;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, error);
    }
    std::string Path() const { return m_dir.empty() ? std::string() : (m_dir / "stdout").string(); }

private:
    std::filesystem::path m_dir;
};

class CWatcher {
public:
    CWatcher() : m_pDisplay(XOpenDisplay(nullptr)) {}
    ~CWatcher() {
        if (m_pDisplay) XCloseDisplay(m_pDisplay);
    }

    // Reports from now on every top-level window made on the server.
    bool Begin() {
        int nErrorBase = 0;
        // The server assigns the extension's event numbers at run time; OnEvent needs this base to
        // recognise a damage event.
        if (!m_pDisplay || !XDamageQueryExtension(m_pDisplay, &m_nDamageEventBase, &nErrorBase)) return false;
        // Xlib's default handler would end the watcher on the first such error.
        XSetErrorHandler(IgnoreError);
        XSelectInput(m_pDisplay, DefaultRootWindow(m_pDisplay), SubstructureNotifyMask);
        // Waits until the server has handled the selection, so a window made right after the spawn
        // is not missed.
        XSync(m_pDisplay, False);
        return true;
    }

    // Waits for the first pixels put into a new window; false on timeout or the
    // program's end.
    bool WaitFirstPaint(pid_t nPid, std::uint64_t nSpawnNs, WATCHED_START& start) {
        const std::uint64_t nDeadlineNs = nSpawnNs + std::uint64_t(FIRST_PAINT_TIMEOUT_MS) * 1000000ULL;
        while (MonotonicNs() < nDeadlineNs) {
            // Empties Xlib's own queue before sleeping: events already read from the socket would
            // not wake poll.
            while (XPending(m_pDisplay)) {
                XEvent event;
                XNextEvent(m_pDisplay, &event);
                if (OnEvent(event, nSpawnNs, start)) return true;
            }
            if (waitpid(nPid, nullptr, WNOHANG) == nPid) return false;
            pollfd wait{ConnectionNumber(m_pDisplay), POLLIN, 0};
            // An event ends the sleep early; the 100 ms limit lets the loop notice an exit or the
            // deadline when none comes.
            poll(&wait, 1, 100);
        }
        return false;
    }

private:
    // True once the event is the first paint.
    bool OnEvent(const XEvent& event, std::uint64_t nSpawnNs, WATCHED_START& start) {
        if (event.type == m_nDamageEventBase + XDamageNotify) {
            start.dStartUpMs = MsSince(nSpawnNs);
            return true;
        }
        if (event.type == CreateNotify) {
            // NonEmpty reports the change from no damage to some, which is enough for a first
            // paint.
            XDamageCreate(m_pDisplay, event.xcreatewindow.window, XDamageReportNonEmpty);
            XFlush(m_pDisplay);
        }
        // Zero means nothing mapped yet, so later windows leave the first time alone.
        if (event.type == MapNotify && start.dMappedMs == 0) start.dMappedMs = MsSince(nSpawnNs);
        return false;
    }

    Display* m_pDisplay;
    int m_nDamageEventBase{0};
};

} // namespace

double StopWatched(pid_t nPid) {
    kill(nPid, SIGTERM);
    int nStatus = 0;
    rusage usage{};
    // Blocks until the program has ended, and collects its usage; 1 s and 250,000 µs count as 1250
    // ms.
    wait4(nPid, &nStatus, 0, &usage);
    auto ms = [](const timeval& tv) { return double(tv.tv_sec) * 1e3 + double(tv.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::optional<WATCHED_START> StartWatched(const std::vector<std::string>& argv,
                                          const std::vector<std::string>& variables) {
    CWatcher watcher;
    if (!watcher.Begin()) {
        std::fprintf(stderr, "cannot watch the X server (DISPLAY, DAMAGE extension)\n");
        return std::nullopt;
    }
    const COutputFile output;
    std::vector<std::string> args(argv);
    std::vector<char*> argp = Pointers(args);
    std::vector<std::string> environment = Environment(variables);
    std::vector<char*> envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string strOutput = output.Path();
    if (!strOutput.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, strOutput.c_str(), O_WRONLY | O_CREAT,
                                         0600);
    WATCHED_START start;
    const std::uint64_t nSpawnNs = MonotonicNs();
    // Takes argv[0] as a path without searching PATH, and returns the error number itself rather
    // than setting errno.
    const int nError = posix_spawn(&start.nPid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argp[0], std::strerror(nError));
        return std::nullopt;
    }
    if (!watcher.WaitFirstPaint(start.nPid, nSpawnNs, start)) {
        std::fprintf(stderr, "%s painted no window\n", argp[0]);
        StopWatched(start.nPid);
        return std::nullopt;
    }
    return start;
}
