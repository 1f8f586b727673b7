// Every way out puts the terminal back: a child process opens a session on a
// pseudo-terminal, then ends by a signal; the terminal's modes are as they were before
// and the bytes that leave the session (mouse reporting and pasting off, the cursor
// back, the alternate screen left) came after the session's own.
#include "platform/drivers/terminal/TerminalSession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ostream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr const char* READY = "<ready>";
constexpr int READ_TIMEOUT_MS = 10000;

enum class ENDING { Raise, Fault, Abort };

struct SIGNAL_CASE {
    const char* pszName;
    int nSignal;
    ENDING ending;
};

std::ostream& operator<<(std::ostream& os, const SIGNAL_CASE& c) { return os << c.pszName; }

[[noreturn]] void EndBy(const SIGNAL_CASE& c) {
    switch (c.ending) {
    case ENDING::Fault:
        *static_cast<volatile int*>(nullptr) = 0;
        break;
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
        if (!session.Open(fdSlave, fdSlave)) _exit(3);
        session.Show(CCellGrid(80, 24));
        if (write(fdSlave, READY, std::char_traits<char>::length(READY)) < 0) _exit(4);
        EndBy(GetParam());
    }
    const std::string output = ReadUntilGone(fdMaster, pid);
    int nStatus = 0;
    ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(nStatus)) << "exit status " << WEXITSTATUS(nStatus);
    EXPECT_EQ(WTERMSIG(nStatus), GetParam().nSignal);

    const std::size_t nReady = output.find(READY);
    ASSERT_NE(nReady, std::string::npos);
    const std::string after = output.substr(nReady);
    for (const char* pszUndo : {"\033[?2004l", "\033[?1003l", "\033[?1006;1000l", "\033[?25h", "\033[?1049l"})
        EXPECT_NE(after.find(pszUndo), std::string::npos) << "missing after the signal: " << pszUndo + 1;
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
