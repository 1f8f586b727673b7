/*
 * Keeps one process-wide record of the bytes and modes that undo or resume a terminal session, for
 * signal handlers and the atexit hook to act on. Ordinary code fills the record and then raises
 * the armed flag; the first way out lowers it by an atomic exchange and writes the record out. The
 * stop handler only reads the flag, so a session stays armed across a suspend. Resizes and
 * continues both end as a byte in one pipe, which TakeResize drains.
 */
#include "platform/drivers/terminal/TerminalSignals.h"

#include "platform/drivers/terminal/ErrorStream.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t MAX_BYTES = 512;

// A copy in fixed storage, so a handler needs neither the heap nor a string_view whose owner may
// be gone. Set keeps the first 512 bytes of a longer text.
struct BYTES {
    char bytes[MAX_BYTES]{};
    std::size_t nLength{0};
    void Set(std::string_view text) {
        nLength = text.size() < MAX_BYTES ? text.size() : MAX_BYTES;
        std::memcpy(bytes, text.data(), nLength);
    }
};

struct RESTORE_STATE {
    int fd{-1};
    BYTES leave;
    BYTES resume;
    termios shellModes{};
    termios programModes{};
};

RESTORE_STATE g_restore;
std::atomic<bool> g_bArmed{false};
int g_wakePipe[2]{-1, -1};
// The ending signals' previous handlers, then SIGWINCH's and SIGTSTP's.
constexpr std::size_t RESIZE_SLOT = std::size(ENDING_SIGNALS);
constexpr std::size_t STOP_SLOT = RESIZE_SLOT + 1;
struct sigaction g_previous[STOP_SLOT + 1];
bool g_bInstalled = false;
bool g_bAtExitRegistered = false;

void WriteAll(int fd, const BYTES& bytes) {
    const char* p = bytes.bytes;
    std::size_t n = bytes.nLength;
    while (n > 0) {
        const ssize_t nWritten = write(fd, p, n);
        if (nWritten < 0 && errno == EINTR) continue;
        if (nWritten <= 0) return; // the terminal is gone: nothing more to do for it
        p += nWritten;
        n -= static_cast<std::size_t>(nWritten);
    }
}

void WakeDriver() {
    const char byte = 0;
    if (write(g_wakePipe[1], &byte, 1) < 0) {} // full pipe: a wake is already waiting
}

void SetHandler(int nSignal, void (*pfnHandler)(int), int nFlags, struct sigaction* pPrevious) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = pfnHandler;
    action.sa_flags = nFlags;
    sigaction(nSignal, &action, pPrevious);
}

void OnEndingSignal(int nSignal) {
    const int nSavedErrno = errno;
    RestoreTerminal();
    errno = nSavedErrno;
    // SA_RESETHAND put the default back: raised again, the signal ends the process as it
    // would have without us (a core for a crash, the right exit status for the rest).
    raise(nSignal);
}

void OnResize(int) {
    // The interrupted code may stand between a failed call and its look at errno, so the handler
    // leaves it as found.
    const int nSavedErrno = errno;
    WakeDriver();
    errno = nSavedErrno;
}

void OnStop(int) {
    const int nSavedErrno = errno;
    const bool bArmed = g_bArmed.load();
    if (bArmed) {
        WriteAll(g_restore.fd, g_restore.leave);
        tcsetattr(g_restore.fd, TCSANOW, &g_restore.shellModes);
        GiveBackErrorStream();
    }
    // Stopped here, by the default action, until continued; the signal is let through
    // though this handler is running.
    SetHandler(SIGTSTP, SIG_DFL, 0, nullptr);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    // Left blocked, the raised signal would stay pending until OnStop returned, with its handler
    // already back in place, and the process would not stop here.
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    SetHandler(SIGTSTP, OnStop, SA_RESTART, nullptr);
    if (bArmed && g_bArmed.load()) {
        RetakeErrorStream();
        tcsetattr(g_restore.fd, TCSANOW, &g_restore.programModes);
        WriteAll(g_restore.fd, g_restore.resume);
        WakeDriver();
    }
    errno = nSavedErrno;
}

bool MakeWakePipe() {
    if (g_wakePipe[0] >= 0) return true;
    // Non-blocking at both ends: a handler must not hang on a full pipe, and TakeResize's loop
    // ends when read finds it empty.
    return pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

} // namespace

bool InstallTerminalSignals() {
    if (g_bInstalled) return true;
    if (!MakeWakePipe()) return false;
    // atexit has no undo, so this flag outlives RemoveTerminalSignals and a later install does not
    // register twice.
    if (!g_bAtExitRegistered) g_bAtExitRegistered = std::atexit(RestoreTerminal) == 0;
    // SA_NODEFER lets the raise inside OnEndingSignal act at once instead of after it returns.
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i)
        SetHandler(ENDING_SIGNALS[i], OnEndingSignal, SA_RESETHAND | SA_NODEFER, &g_previous[i]);
    SetHandler(SIGWINCH, OnResize, SA_RESTART, &g_previous[RESIZE_SLOT]);
    SetHandler(SIGTSTP, OnStop, SA_RESTART, &g_previous[STOP_SLOT]);
    g_bInstalled = true;
    return true;
}

void RemoveTerminalSignals() {
    if (!g_bInstalled) return;
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i)
        sigaction(ENDING_SIGNALS[i], &g_previous[i], nullptr);
    sigaction(SIGWINCH, &g_previous[RESIZE_SLOT], nullptr);
    sigaction(SIGTSTP, &g_previous[STOP_SLOT], nullptr);
    g_bInstalled = false;
}

void ArmTerminalRestore(const TERMINAL_RESTORE& restore) {
    // Lowered while the record is rewritten, so a signal in between finds nothing armed rather
    // than a mix of two sessions' bytes.
    g_bArmed.store(false);
    g_restore.fd = restore.fd;
    g_restore.leave.Set(restore.leave);
    g_restore.resume.Set(restore.resume);
    g_restore.shellModes = restore.shellModes;
    g_restore.programModes = restore.programModes;
    g_bArmed.store(true);
}

void DisarmTerminalRestore() { g_bArmed.store(false); }

bool IsTerminalRestoreArmed() { return g_bArmed.load(); }

void RestoreTerminal() {
    // The exchange gives true to one caller: a signal that lands during the atexit restore skips
    // these writes.
    if (g_bArmed.exchange(false)) {
        WriteAll(g_restore.fd, g_restore.leave);
        tcsetattr(g_restore.fd, TCSANOW, &g_restore.shellModes);
    }
    // Once the screen is the shell's again, what the program said is written there.
    GiveBackErrorStream();
}

int ResizeWakeFd() { return g_wakePipe[0]; }

bool TakeResize() {
    bool bResized = false;
    char buffer[64];
    // Several resizes merge: three waiting bytes are read in one call and reported as one true.
    while (read(g_wakePipe[0], buffer, sizeof buffer) > 0)
        bResized = true;
    return bResized;
}
