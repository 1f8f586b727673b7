#include "platform/drivers/terminal/TerminalSignals.h"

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
constexpr std::size_t MAX_RESTORE_BYTES = 512;

struct RESTORE_STATE {
    int fd{-1};
    char bytes[MAX_RESTORE_BYTES]{};
    std::size_t nLength{0};
    termios modes{};
};

RESTORE_STATE g_restore;
std::atomic<bool> g_bArmed{false};
int g_resizePipe[2]{-1, -1};
struct sigaction g_previous[std::size(ENDING_SIGNALS) + 1];
bool g_bInstalled = false;
bool g_bAtExitRegistered = false;

void WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t nWritten = write(fd, p, n);
        if (nWritten < 0 && errno == EINTR) continue;
        if (nWritten <= 0) return; // the terminal is gone: nothing more to do for it
        p += nWritten;
        n -= static_cast<std::size_t>(nWritten);
    }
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
    const int nSavedErrno = errno;
    const char byte = 0;
    if (write(g_resizePipe[1], &byte, 1) < 0) {} // full pipe: a resize is already waiting
    errno = nSavedErrno;
}

bool MakeResizePipe() {
    if (g_resizePipe[0] >= 0) return true;
    if (pipe2(g_resizePipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    return true;
}

} // namespace

bool InstallTerminalSignals() {
    if (g_bInstalled) return true;
    if (!MakeResizePipe()) return false;
    if (!g_bAtExitRegistered) g_bAtExitRegistered = std::atexit(RestoreTerminal) == 0;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnEndingSignal;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i)
        sigaction(ENDING_SIGNALS[i], &action, &g_previous[i]);
    struct sigaction resize {};
    sigemptyset(&resize.sa_mask);
    resize.sa_handler = OnResize;
    resize.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &resize, &g_previous[std::size(ENDING_SIGNALS)]);
    g_bInstalled = true;
    return true;
}

void RemoveTerminalSignals() {
    if (!g_bInstalled) return;
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i)
        sigaction(ENDING_SIGNALS[i], &g_previous[i], nullptr);
    sigaction(SIGWINCH, &g_previous[std::size(ENDING_SIGNALS)], nullptr);
    g_bInstalled = false;
}

void ArmTerminalRestore(int fd, std::string_view bytes, const termios& modes) {
    g_bArmed.store(false);
    g_restore.fd = fd;
    g_restore.nLength = bytes.size() < MAX_RESTORE_BYTES ? bytes.size() : MAX_RESTORE_BYTES;
    std::memcpy(g_restore.bytes, bytes.data(), g_restore.nLength);
    g_restore.modes = modes;
    g_bArmed.store(true);
}

void DisarmTerminalRestore() { g_bArmed.store(false); }

void RestoreTerminal() {
    if (!g_bArmed.exchange(false)) return;
    WriteAll(g_restore.fd, g_restore.bytes, g_restore.nLength);
    tcsetattr(g_restore.fd, TCSANOW, &g_restore.modes);
}

int ResizeWakeFd() { return g_resizePipe[0]; }

bool TakeResize() {
    bool bResized = false;
    char buffer[64];
    while (read(g_resizePipe[0], buffer, sizeof buffer) > 0)
        bResized = true;
    return bResized;
}
