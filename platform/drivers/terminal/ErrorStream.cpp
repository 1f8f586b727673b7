#include "platform/drivers/terminal/ErrorStream.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t MAX_LINE_BYTES = 512; // more than a status line shows
constexpr std::size_t HELD_LINES = 8;       // the display shows the newest
constexpr char LEFT_OUT[] = "tonquil: more messages came than were kept\n";

// What a signal handler reads is written before the counts that publish it.
struct CAPTURE_STATE {
    int fdErrors{-1}; // the stream: the pipe while captured
    int fdSaved{-1};  // the terminal it was, kept aside
    int fdRead{-1};
    int fdWrite{-1};
    char kept[KEPT_ERROR_BYTES]{};
    std::atomic<std::size_t> nKept{0};
    std::atomic<std::size_t> nWritten{0}; // given back already
    std::atomic<bool> bLeftOut{false};    // more came than kept since the last give-back
    std::atomic<bool> bCaptured{false};
};

CAPTURE_STATE g_capture;
std::string g_strPartial; // the line being read, main thread only
std::deque<std::string> g_lines;

bool IsSameTerminal(int fdA, int fdB) {
    struct stat a {
    }, b{};
    if (!isatty(fdA) || fstat(fdA, &a) != 0 || fstat(fdB, &b) != 0) return false;
    return S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode) && a.st_rdev == b.st_rdev;
}

void WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t nWritten = write(fd, p, n);
        if (nWritten < 0 && errno == EINTR) continue;
        if (nWritten <= 0) return;
        p += nWritten;
        n -= static_cast<std::size_t>(nWritten);
    }
}

// Main thread: a stretch of what was said joins the kept text; once all of it has been
// given back the space is used again.
void Keep(const char* p, std::size_t n) {
    std::size_t nKept = g_capture.nKept.load();
    if (nKept > 0 && nKept == g_capture.nWritten.load()) {
        g_capture.nKept.store(0);
        g_capture.nWritten.store(0);
        nKept = 0;
    }
    const std::size_t nTake = std::min(n, KEPT_ERROR_BYTES - nKept);
    std::memcpy(g_capture.kept + nKept, p, nTake);
    g_capture.nKept.store(nKept + nTake);
    if (nTake < n) g_capture.bLeftOut.store(true);
}

void HoldLine(std::string strLine) {
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (strLine.empty()) return;
    g_lines.push_back(std::move(strLine));
    if (g_lines.size() > HELD_LINES) g_lines.pop_front();
}

// Control characters (colour escapes, tabs) would move ncurses' cursor: left out.
void Split(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ch = static_cast<unsigned char>(p[i]);
        if (ch == '\n') {
            HoldLine(std::move(g_strPartial));
            g_strPartial.clear();
        } else if ((ch >= 0x20 && ch != 0x7F) && g_strPartial.size() < MAX_LINE_BYTES) {
            g_strPartial.push_back(static_cast<char>(ch));
        }
    }
}

} // namespace

bool CaptureErrorStream(int fdErrors, int fdTerminal) {
    if (g_capture.fdRead >= 0) return true;
    if (!IsSameTerminal(fdErrors, fdTerminal)) return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    const int fdSaved = fcntl(fdErrors, F_DUPFD_CLOEXEC, 3);
    if (fdSaved < 0 || dup2(fds[1], fdErrors) < 0) {
        if (fdSaved >= 0) close(fdSaved);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    g_capture.fdErrors = fdErrors;
    g_capture.fdSaved = fdSaved;
    g_capture.fdRead = fds[0];
    g_capture.fdWrite = fds[1];
    g_capture.bCaptured.store(true);
    return true;
}

int ErrorStreamFd() { return g_capture.fdRead; }

void DrainErrorStream() {
    if (g_capture.fdRead < 0) return;
    char buffer[1024];
    for (;;) {
        const ssize_t n = read(g_capture.fdRead, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        Keep(buffer, static_cast<std::size_t>(n));
        Split(buffer, static_cast<std::size_t>(n));
    }
}

std::vector<std::string> TakeErrorLines() {
    DrainErrorStream();
    std::vector<std::string> lines(std::make_move_iterator(g_lines.begin()),
                                   std::make_move_iterator(g_lines.end()));
    g_lines.clear();
    return lines;
}

void ReleaseErrorStream() {
    if (g_capture.fdRead < 0) return;
    DrainErrorStream();
    GiveBackErrorStream();
    for (int* pFd : {&g_capture.fdSaved, &g_capture.fdRead, &g_capture.fdWrite}) {
        close(*pFd);
        *pFd = -1;
    }
    g_capture.fdErrors = -1;
    g_capture.nKept.store(0);
    g_capture.nWritten.store(0);
    g_strPartial.clear();
    g_lines.clear();
}

void GiveBackErrorStream() {
    if (!g_capture.bCaptured.exchange(false)) return;
    const int fd = g_capture.fdErrors;
    dup2(g_capture.fdSaved, fd);
    const std::size_t nKept = g_capture.nKept.load(), nWritten = g_capture.nWritten.load();
    if (nKept > nWritten) WriteAll(fd, g_capture.kept + nWritten, nKept - nWritten);
    g_capture.nWritten.store(nKept);
    // What the main thread has not read yet goes straight through.
    char buffer[KEPT_ERROR_BYTES];
    const ssize_t nUnread = read(g_capture.fdRead, buffer, sizeof buffer);
    if (nUnread > 0) WriteAll(fd, buffer, static_cast<std::size_t>(nUnread));
    if (g_capture.bLeftOut.exchange(false)) WriteAll(fd, LEFT_OUT, sizeof LEFT_OUT - 1);
}

void RetakeErrorStream() {
    if (g_capture.fdRead < 0 || g_capture.bCaptured.load()) return;
    if (dup2(g_capture.fdWrite, g_capture.fdErrors) >= 0) g_capture.bCaptured.store(true);
}
