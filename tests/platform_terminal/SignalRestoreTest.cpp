// Every way out puts the terminal back: a child process opens a session on a
// pseudo-terminal, then ends by a signal; the terminal's modes are as they were before
// and the bytes that leave the session (mouse reporting and pasting off, the cursor
// back, the alternate screen left) came after the session's own; what the child wrote
// to its error stream meanwhile comes after those.
#include "platform/drivers/terminal/TerminalSession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ostream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr const char* READY = "<ready>";
constexpr const char* SAID = "<said on the error stream>";
constexpr const char* LEAVE_SCREEN = "\033[?1049l";

// The child's error stream is the terminal, as a program's is when started from a shell.
bool ErrorsToTerminal(int fdSlave) { return dup2(fdSlave, STDERR_FILENO) == STDERR_FILENO; }
bool Say() {
    const std::string line = std::string(SAID) + "\n";
    return write(STDERR_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}
constexpr int READ_TIMEOUT_MS = 10000;
constexpr int STOP_POLL_MS = 10;

enum class ENDING { Raise, Fault, Abort };

struct SIGNAL_CASE {
    const char* pszName;
    int nSignal;
    ENDING ending;
};

// A child that a failed assertion leaves behind is ended and reaped with the test.
class CChild {
public:
    explicit CChild(pid_t nPid) : m_nPid(nPid) {}
    ~CChild() {
        if (m_nPid <= 0) return;
        kill(m_nPid, SIGKILL);
        waitpid(m_nPid, nullptr, 0);
    }
    CChild(const CChild&) = delete;
    CChild& operator=(const CChild&) = delete;
    // Waits for the child's end; it is then no longer ours to end.
    pid_t Wait(int* pStatus) {
        const pid_t nPid = waitpid(m_nPid, pStatus, 0);
        if (nPid == m_nPid) m_nPid = -1;
        return nPid;
    }

private:
    pid_t m_nPid;
};

std::ostream& operator<<(std::ostream& os, const SIGNAL_CASE& c) { return os << c.pszName; }

[[noreturn]] void EndBy(const SIGNAL_CASE& c) {
    switch (c.ending) {
    case ENDING::Fault: {
        // A real fault, on a page that allows no access (a null pointer would be caught
        // first by the undefined-behaviour checks of a sanitizer build).
        void* pPage = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pPage != MAP_FAILED) *static_cast<volatile int*>(pPage) = 0;
        break;
    }
    case ENDING::Abort:
        std::abort();
    case ENDING::Raise:
        raise(c.nSignal);
        break;
    }
    _exit(0); // the signal did not end the child: the parent sees a plain exit
}

// Everything the child writes until it has gone (this side keeps the terminal open, so
// its end is seen by the child's process descriptor, not by the end of the output).
std::string ReadUntilGone(int fdMaster, pid_t pid) {
    const int fdChild = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    std::string text;
    char buffer[4096];
    bool bGone = fdChild < 0;
    for (;;) {
        pollfd fds[2]{{fdMaster, POLLIN, 0}, {fdChild, POLLIN, 0}};
        if (poll(fds, bGone ? 1 : 2, bGone ? 0 : READ_TIMEOUT_MS) <= 0) break;
        if (fds[1].revents & POLLIN) bGone = true;
        if (!(fds[0].revents & POLLIN)) continue;
        const ssize_t n = read(fdMaster, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (fdChild >= 0) close(fdChild);
    return text;
}

} // namespace

class CSignalRestoreTest : public ::testing::TestWithParam<SIGNAL_CASE> {};

TEST_P(CSignalRestoreTest, TerminalComesBackAndTheSignalEndsTheProcess) {
    setenv("TERM", "xterm-256color", 1);
    winsize size{24, 80, 0, 0};
    int fdMaster = -1, fdSlave = -1;
    ASSERT_EQ(openpty(&fdMaster, &fdSlave, nullptr, nullptr, &size), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(fdSlave, &before), 0);
    ASSERT_TRUE(before.c_lflag & ICANON);

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fdMaster);
        const rlimit noCore{0, 0}; // a crash leaves no core file behind
        setrlimit(RLIMIT_CORE, &noCore);
        CTerminalSession session;
        if (!ErrorsToTerminal(fdSlave) || !session.Open(fdSlave, fdSlave)) _exit(3);
        session.Show(CCellGrid(80, 24));
        if (write(fdSlave, READY, std::char_traits<char>::length(READY)) < 0 || !Say()) _exit(4);
        EndBy(GetParam());
    }
    CChild child(pid);
    const std::string output = ReadUntilGone(fdMaster, pid);
    int nStatus = 0;
    ASSERT_EQ(child.Wait(&nStatus), pid);
    ASSERT_TRUE(WIFSIGNALED(nStatus)) << "exit status " << WEXITSTATUS(nStatus);
    EXPECT_EQ(WTERMSIG(nStatus), GetParam().nSignal);

    const std::size_t nReady = output.find(READY);
    ASSERT_NE(nReady, std::string::npos);
    const std::string after = output.substr(nReady);
    for (const char* pszUndo : {"\033[?2004l", "\033[?1003l", "\033[?1006;1000l", "\033[?25h", LEAVE_SCREEN})
        EXPECT_NE(after.find(pszUndo), std::string::npos) << "missing after the signal: " << pszUndo + 1;
    const std::size_t nSaid = after.find(SAID);
    ASSERT_NE(nSaid, std::string::npos) << "what was said on the error stream was lost";
    EXPECT_GT(nSaid, after.find(LEAVE_SCREEN)) << "said on the screen before it was given back";
    termios modes{};
    ASSERT_EQ(tcgetattr(fdSlave, &modes), 0);
    EXPECT_EQ(modes.c_lflag & (ICANON | ECHO | ISIG), before.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_EQ(modes.c_iflag & (IXON | ICRNL), before.c_iflag & (IXON | ICRNL));
    close(fdMaster);
    close(fdSlave);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Signals, CSignalRestoreTest, ::testing::Values(
    SIGNAL_CASE{"Interrupt", SIGINT,  ENDING::Raise},
    SIGNAL_CASE{"Terminate", SIGTERM, ENDING::Raise},
    SIGNAL_CASE{"HangUp",    SIGHUP,  ENDING::Raise},
    SIGNAL_CASE{"Fault",     SIGSEGV, ENDING::Fault},
    SIGNAL_CASE{"Abort",     SIGABRT, ENDING::Abort}),
    [](const auto& info) { return std::string(info.param.pszName); });
// clang-format on

// A stop from the terminal (Ctrl+Z) puts the terminal back for the shell; a continue
// takes the session up again.
TEST(CStopTest, StopLeavesTheTerminalToTheShellAndContinueTakesItBack) {
    setenv("TERM", "xterm-256color", 1);
    winsize size{24, 80, 0, 0};
    int fdMaster = -1, fdSlave = -1;
    ASSERT_EQ(openpty(&fdMaster, &fdSlave, nullptr, nullptr, &size), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(fdSlave, &before), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A group of its own, whose parent is outside it: a stop is not thrown away as
        // it is for a group with no parent in its session (which the test runner may give).
        setpgid(0, 0);
        close(fdMaster);
        CTerminalSession session;
        if (!ErrorsToTerminal(fdSlave) || !session.Open(fdSlave, fdSlave)) _exit(3);
        session.Show(CCellGrid(80, 24));
        if (!Say()) _exit(4);
        raise(SIGTSTP);
        // Continued: the session draws again after the wake a resize would give.
        const bool bWoken = session.TakeNewSize();
        session.Close();
        _exit(bWoken ? 0 : 5);
    }
    CChild child(pid);
    // The terminal is read while waiting for the stop, so the child never waits on it.
    std::string whileStopped;
    char buffer[8192];
    int nStatus = 0;
    for (int nWaited = 0; waitpid(pid, &nStatus, WUNTRACED | WNOHANG) == 0; nWaited += STOP_POLL_MS) {
        ASSERT_LT(nWaited, READ_TIMEOUT_MS) << "the child never stopped";
        pollfd fd{fdMaster, POLLIN, 0};
        if (poll(&fd, 1, STOP_POLL_MS) <= 0) continue;
        const ssize_t n = read(fdMaster, buffer, sizeof buffer);
        if (n > 0) whileStopped.append(buffer, static_cast<std::size_t>(n));
    }
    ASSERT_TRUE(WIFSTOPPED(nStatus));
    for (pollfd fd{fdMaster, POLLIN, 0}; poll(&fd, 1, 0) > 0;) {
        const ssize_t n = read(fdMaster, buffer, sizeof buffer);
        if (n <= 0) break;
        whileStopped.append(buffer, static_cast<std::size_t>(n));
    }
    termios stopped{};
    ASSERT_EQ(tcgetattr(fdSlave, &stopped), 0);
    EXPECT_EQ(stopped.c_lflag & (ICANON | ECHO), before.c_lflag & (ICANON | ECHO));
    const std::size_t nLeft = whileStopped.rfind(LEAVE_SCREEN);
    ASSERT_NE(nLeft, std::string::npos) << "the screen was not given back";
    EXPECT_NE(whileStopped.find(SAID, nLeft), std::string::npos)
        << "what was said is not there for the shell";
    EXPECT_NE(whileStopped.rfind("\033[?1003l"), std::string::npos);

    ASSERT_EQ(kill(pid, SIGCONT), 0);
    const std::string afterwards = ReadUntilGone(fdMaster, pid);
    ASSERT_EQ(child.Wait(&nStatus), pid);
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 0) << "the continue did not wake the session";
    for (const char* pszAgain : {"\033[?1049h", "\033[?1006;1000h", "\033[?1003h", "\033[?2004h"})
        EXPECT_NE(afterwards.find(pszAgain), std::string::npos) << "not taken up again: " << pszAgain + 1;
    close(fdMaster);
    close(fdSlave);
}
