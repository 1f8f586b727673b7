// The handler may run at any moment, so it reads only what is set before the file exists:
// a fixed buffer holding the path and a flag, and makes only async-signal-safe calls.
#include "platform/file/TempFileGuard.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
constexpr int GUARDED_SIGNALS[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr int GUARDED_COUNT = sizeof GUARDED_SIGNALS / sizeof GUARDED_SIGNALS[0];

char g_szGuardedPath[PATH_MAX];
volatile sig_atomic_t g_bGuarding = 0;
struct sigaction g_previous[GUARDED_COUNT];
struct sigaction g_previousFileSize;

void OnEndingSignal(int nSignal) {
    if (g_bGuarding) unlink(g_szGuardedPath);
    g_bGuarding = 0;
    signal(nSignal, SIG_DFL);
    raise(nSignal); // delivered as the handler returns: the process ends by nSignal
}

sigset_t GuardedSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int nSignal : GUARDED_SIGNALS)
        sigaddset(&set, nSignal);
    return set;
}

void InstallHandlers() {
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    action.sa_mask = GuardedSet();
    for (int i = 0; i < GUARDED_COUNT; ++i) {
        sigaction(GUARDED_SIGNALS[i], nullptr, &g_previous[i]);
        if (g_previous[i].sa_handler != SIG_IGN) sigaction(GUARDED_SIGNALS[i], &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &g_previousFileSize);
}

void RestoreHandlers() {
    for (int i = 0; i < GUARDED_COUNT; ++i)
        sigaction(GUARDED_SIGNALS[i], &g_previous[i], nullptr);
    sigaction(SIGXFSZ, &g_previousFileSize, nullptr);
}

// Runs with the guarded signals blocked, so the handler never sees a half-made state.
class CBlockedSignals {
public:
    CBlockedSignals() {
        const sigset_t set = GuardedSet();
        sigprocmask(SIG_BLOCK, &set, &m_previous);
    }
    ~CBlockedSignals() { sigprocmask(SIG_SETMASK, &m_previous, nullptr); }
    CBlockedSignals(const CBlockedSignals&) = delete;
    CBlockedSignals& operator=(const CBlockedSignals&) = delete;

private:
    sigset_t m_previous;
};
} // namespace

int CreateGuardedFile(char* szPath, int (*pfnCreate)(char* szPath, void* pContext), void* pContext) {
    if (g_bGuarding || std::strlen(szPath) >= sizeof g_szGuardedPath) {
        errno = g_bGuarding ? EBUSY : ENAMETOOLONG;
        return -1;
    }
    CBlockedSignals blocked;
    const int fd = pfnCreate(szPath, pContext);
    if (fd < 0) return fd;
    std::strcpy(g_szGuardedPath, szPath);
    InstallHandlers();
    g_bGuarding = 1;
    return fd;
}

int RenameGuardedFile(const char* pszTarget) {
    CBlockedSignals blocked;
    if (!g_bGuarding) return ENOENT;
    const int nError = std::rename(g_szGuardedPath, pszTarget) == 0 ? 0 : errno;
    if (nError) unlink(g_szGuardedPath);
    g_bGuarding = 0;
    RestoreHandlers();
    return nError;
}

void RemoveGuardedFile() {
    CBlockedSignals blocked;
    if (!g_bGuarding) return;
    unlink(g_szGuardedPath);
    g_bGuarding = 0;
    RestoreHandlers();
}
