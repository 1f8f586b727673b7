// The helper is started with posix_spawn on its full path, so nothing is searched for.
// A helper that ends early must not end us: SIGPIPE is ignored while the pipe is open and
// a write to a helper that has gone fails with EPIPE instead. The helper itself starts
// with SIGPIPE at its default and no signal blocked, whatever we had.
#include "platform/process/HelperPipe.h"

#include "platform/process/ProgramFolders.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
constexpr int SIGNAL_STATUS_BASE = 128;

// The SIGPIPE action in force before Start set the signal to be ignored; Finish puts it back when
// it closes the pipe.
struct sigaction g_previousPipeAction;

bool SpawnWithStdin(const std::string& strPath, std::vector<char*>& argv, int fdStdin, pid_t& nPid,
                    int& nError) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The dup2 copy on descriptor 0 does not carry close-on-exec, so it survives into the helper
    // while both original pipe ends are closed there.
    posix_spawn_file_actions_adddup2(&actions, fdStdin, STDIN_FILENO);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    nError = posix_spawn(&nPid, strPath.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return nError == 0;
}
} // namespace

CHelperPipe::~CHelperPipe() {
    if (m_nPid > 0 || m_fdPipe >= 0) Finish();
}

bool CHelperPipe::Start(const std::string& strHelper, const std::vector<std::string>& args) {
    m_strHelper = strHelper;
    const std::string strFolder = HelperDir();
    if (strFolder.empty()) {
        m_strError = "cannot find the helper folder";
        return false;
    }
    const std::string strPath = strFolder + "/" + strHelper;
    // The helper sees its own name as argv[0] and args from argv[1] on. argv points into these
    // strings, so the vector must not grow once the pointers are taken.
    std::vector<std::string> strings{strHelper};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& str : strings)
        argv.push_back(str.data());
    argv.push_back(nullptr);

    // Close-on-exec keeps the write end out of the helper; if the helper held a copy, it would
    // never see end of input on its own pipe.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_strError = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    pid_t nPid = -1;
    int nError = 0;
    const bool bStarted = SpawnWithStdin(strPath, argv, fds[0], nPid, nError);
    // Our copy of the read end must go: while it stayed open, writing to a helper that had ended
    // would not fail with EPIPE.
    close(fds[0]);
    if (!bStarted) {
        close(fds[1]);
        m_strError = "cannot start '" + strPath + "': " + std::strerror(nError);
        return false;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &g_previousPipeAction);
    m_fdPipe = fds[1];
    m_nPid = nPid;
    return true;
}

// The pipe may take only part of the buffer, so the loop goes on from what was taken. The first
// failure stays in m_strError and refuses every later write.
bool CHelperPipe::Write(const void* pData, std::size_t nBytes) {
    if (!m_strError.empty() || m_fdPipe < 0) return false;
    const char* p = static_cast<const char*>(pData);
    while (nBytes > 0) {
        const ssize_t nWritten = write(m_fdPipe, p, nBytes);
        if (nWritten < 0 && errno == EINTR) continue;
        if (nWritten <= 0) {
            m_strError = errno == EPIPE ? m_strHelper + " stopped reading"
                                        : "cannot write to " + m_strHelper + ": " + std::strerror(errno);
            return false;
        }
        p += nWritten;
        nBytes -= static_cast<std::size_t>(nWritten);
    }
    return true;
}

int CHelperPipe::Finish() {
    // The close comes before the wait because a helper that reads to end of input ends only after
    // the write end is closed; the other order could wait forever.
    if (m_fdPipe >= 0) {
        close(m_fdPipe);
        m_fdPipe = -1;
        sigaction(SIGPIPE, &g_previousPipeAction, nullptr);
    }
    if (m_nPid <= 0) return -1;
    int nStatus = 0;
    pid_t nWaited;
    while ((nWaited = waitpid(m_nPid, &nStatus, 0)) < 0 && errno == EINTR) {}
    m_nPid = -1;
    if (nWaited < 0) return -1;
    // Exit status 3 gives 3, and a helper ended by signal 15 gives 128 + 15 = 143.
    if (WIFSIGNALED(nStatus)) return SIGNAL_STATUS_BASE + WTERMSIG(nStatus);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}
