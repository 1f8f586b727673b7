#include "platform/drivers/terminal/TerminalProcessDriver.h"

#include "platform/drivers/terminal/TerminalDisplay.h"
#include "platform/process/HelperNames.h"
#include "platform/process/ProgramFolders.h"
#include "platform/string/Utf8.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int EXIT_START_FAILED = 127;
constexpr std::size_t MAX_HELPER_OUTPUT = 4 << 20; // more than any page; the rest is dropped
constexpr std::u16string_view HELP_TITLE = u"Help";
// The helper must not reach for a desktop: its page is wanted here.
constexpr std::string_view DISPLAY_VARIABLES[] = {"DISPLAY=", "WAYLAND_DISPLAY="};

// The environment less the display variables.
std::vector<char*> HelperEnvironment() {
    std::vector<char*> env;
    for (char** pp = environ; *pp; ++pp) {
        bool bDisplay = false;
        for (std::string_view svName : DISPLAY_VARIABLES)
            bDisplay = bDisplay || std::string_view(*pp).starts_with(svName);
        if (!bDisplay) env.push_back(*pp);
    }
    env.push_back(nullptr);
    return env;
}

// The child's side: the pseudo-terminal becomes its controlling terminal and its
// standard streams; async-signal-safe calls only, everything was built before fork.
[[noreturn]] void ExecOnTerminal(int fdSlave, const char* pszPath, char* const* argv, char* const* env) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setsid();
    ioctl(fdSlave, TIOCSCTTY, 0);
    for (int fd = 0; fd < 3; ++fd)
        dup2(fdSlave, fd);
    close_range(3U, ~0U, 0);
    execve(pszPath, argv, env);
    _exit(EXIT_START_FAILED);
}

// Everything the child writes, until it has ended and the terminal holds no more.
std::string ReadUntilEnd(int fdMaster, pid_t pid) {
    std::string strText;
    const int fdChild = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    bool bEnded = fdChild < 0;
    char buffer[4096];
    for (;;) {
        pollfd fds[2]{{fdMaster, POLLIN, 0}, {fdChild, POLLIN, 0}};
        // Once the child has ended, only what is already there is read.
        const int nReady = poll(fds, bEnded ? 1 : 2, bEnded ? 0 : -1);
        if (nReady < 0 && errno == EINTR) continue;
        if (nReady <= 0) break;
        if (!bEnded && (fds[1].revents & POLLIN)) bEnded = true;
        if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
        const ssize_t nRead = read(fdMaster, buffer, sizeof buffer);
        if (nRead < 0 && errno == EINTR) continue;
        if (nRead <= 0) break; // EIO: every holder of the terminal has closed it
        if (strText.size() < MAX_HELPER_OUTPUT) strText.append(buffer, static_cast<std::size_t>(nRead));
    }
    if (fdChild >= 0) close(fdChild);
    return strText;
}

} // namespace

std::optional<std::string> RunOnPseudoTerminal(const std::string& strPath, const std::string& strArgument,
                                               int nCols, int nRows) {
    if (access(strPath.c_str(), X_OK) != 0) return std::nullopt;
    // Raw, so the text comes back as written, without carriage returns added.
    termios modes{};
    cfmakeraw(&modes);
    winsize size{static_cast<unsigned short>(nRows > 0 ? nRows : 24),
                 static_cast<unsigned short>(nCols > 0 ? nCols : 80), 0, 0};
    int fdMaster = -1, fdSlave = -1;
    if (openpty(&fdMaster, &fdSlave, nullptr, &modes, &size) != 0) return std::nullopt;
    fcntl(fdMaster, F_SETFD, FD_CLOEXEC);
    std::string strName = strPath.substr(strPath.rfind('/') + 1), strArg = strArgument;
    char* const argv[] = {strName.data(), strArg.data(), nullptr};
    std::vector<char*> env = HelperEnvironment();
    const pid_t pid = fork();
    if (pid == 0) ExecOnTerminal(fdSlave, strPath.c_str(), argv, env.data());
    close(fdSlave);
    if (pid < 0) {
        close(fdMaster);
        return std::nullopt;
    }
    std::string strText = ReadUntilEnd(fdMaster, pid);
    close(fdMaster);
    int nStatus = 0;
    while (waitpid(pid, &nStatus, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == EXIT_START_FAILED && strText.empty())
        return std::nullopt;
    return strText;
}

CTerminalProcessDriver::CTerminalProcessDriver(CTerminalDisplay& display)
    : CTerminalProcessDriver(display, HelperDir()) {}

CTerminalProcessDriver::CTerminalProcessDriver(CTerminalDisplay& display, std::string strHelperDir)
    : m_display(display), m_strHelperDir(std::move(strHelperDir)) {}

BOOL CTerminalProcessDriver::StartProgram(const CString& strProgram, const CString& strCommandLine) {
    if (m_strHelperDir.empty() || !IsPlainProgramName(strProgram)) return FALSE;
    const std::string strName = HelperFileName(strProgram);
    if (strName.empty()) return FALSE;
    const std::optional<std::string> text = RunOnPseudoTerminal(
        m_strHelperDir + "/" + strName, ToUtf8(strCommandLine), m_display.Cols(), m_display.Rows());
    if (!text) return FALSE;
    if (!text->empty()) m_display.ShowText(HELP_TITLE, Utf8ToUtf16(*text));
    return TRUE;
}
