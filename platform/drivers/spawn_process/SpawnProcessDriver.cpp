// Starting a helper program without a shell and without waiting for it.
//
// The helper's path is the helper folder plus its file name, so nothing outside that
// folder can be started, and it is run with execve: no PATH search, no shell, the
// command line as argv[1] exactly as given. To leave no zombie and no thread behind,
// the start is a double fork: a short-lived intermediate child forks the helper and
// exits at once, we reap the intermediate, and the helper, orphaned, is reaped by the
// system. A close-on-exec pipe tells us whether execve succeeded: it closes silently
// when the helper is running, or carries errno when it could not be started.
//
// Everything the children need is built before fork: between fork and execve they only
// make async-signal-safe calls, which is what a multi-threaded parent (the audio
// callback runs on its own thread) requires.
#include "platform/drivers/spawn_process/SpawnProcessDriver.h"

#include "platform/process/HelperNames.h"
#include "platform/process/ProgramFolders.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int EXIT_START_FAILED = 127;

// Writes all of a small record, retrying on EINTR; async-signal-safe.
void WriteErrno(int fd, int nError) {
    while (write(fd, &nError, sizeof nError) < 0 && errno == EINTR) {}
}

// The helper's side of the double fork: runs in the grandchild, never returns.
[[noreturn]] void ExecHelper(const char* pszPath, char* const* argv, int fdStatus) {
    // Signals blocked by the parent's threads must not stay blocked in the helper, and
    // none of our descriptors but stdin, stdout and stderr should reach it.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    close_range(3U, ~0U, CLOSE_RANGE_CLOEXEC);
    execve(pszPath, argv, environ);
    WriteErrno(fdStatus, errno);
    _exit(EXIT_START_FAILED);
}

// The intermediate child: forks the helper and exits, so the helper is not ours to reap.
[[noreturn]] void ForkHelper(const char* pszPath, char* const* argv, int fdStatus) {
    const pid_t pid = fork();
    if (pid == 0) ExecHelper(pszPath, argv, fdStatus);
    if (pid < 0) WriteErrno(fdStatus, errno);
    _exit(pid < 0 ? EXIT_START_FAILED : 0);
}

void WaitForChild(pid_t pid) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
}

// 0 once the helper has exec'd (the pipe closed with nothing in it), else its errno.
int ReadStartResult(int fdStatus) {
    int nError = 0;
    ssize_t nRead;
    while ((nRead = read(fdStatus, &nError, sizeof nError)) < 0 && errno == EINTR) {}
    if (nRead == 0) return 0;
    return nRead == static_cast<ssize_t>(sizeof nError) ? nError : EIO;
}

} // namespace

CSpawnProcessDriver::CSpawnProcessDriver() : m_strHelperDir(HelperDir()) {}

CSpawnProcessDriver::CSpawnProcessDriver(std::string strHelperDir)
    : m_strHelperDir(std::move(strHelperDir)) {}

BOOL CSpawnProcessDriver::StartProgram(const CString& strProgram, const CString& strCommandLine) {
    if (m_strHelperDir.empty() || !IsPlainProgramName(strProgram)) return FALSE;
    std::string strName = HelperFileName(strProgram);
    if (strName.empty()) return FALSE;
    const std::string strPath = m_strHelperDir + "/" + strName;
    std::string strArgument = ToUtf8(strCommandLine);
    char* const argv[] = {strName.data(), strArgument.data(), nullptr};

    int fdStatus[2];
    if (pipe2(fdStatus, O_CLOEXEC) != 0) return FALSE;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fdStatus[0]);
        ForkHelper(strPath.c_str(), argv, fdStatus[1]);
    }
    close(fdStatus[1]);
    if (pid < 0) {
        close(fdStatus[0]);
        return FALSE;
    }
    WaitForChild(pid);
    const int nError = ReadStartResult(fdStatus[0]);
    close(fdStatus[0]);
    return nError == 0 ? TRUE : FALSE;
}
