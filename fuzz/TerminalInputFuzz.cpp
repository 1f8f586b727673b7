// The terminal front end's input: any bytes a terminal may send (keys, escape
// sequences, mouse reports in both of xterm's forms, pastes marked or not) go through
// the driver's decoding into input events for the dialog on the screen, which ncurses
// draws on a pseudo-terminal of the fuzzer's own. The first byte picks the terminal's
// type; the rest, up to what a terminal holds at once, is what it sends, in one burst.
//
// The run is the same for the same input, so its coverage is too: each input has a
// terminal of its own (libFuzzer's order of inputs is its own); the driver reads the
// bytes from a pipe put in the place of the terminal's input once it is open, where a
// write is whole before the read (a pseudo-terminal hands bytes over a moment later,
// in pieces of its choosing); and time is the virtual clock's, run on after the bytes
// past every delay the driver holds input for.
#include "fuzz/FuzzInput.h"
#include "platform/base/Clock.h"
#include "platform/drivers/terminal/TerminalDisplay.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"

#include <csignal>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Terminal types whose mouse reports and pastes differ.
constexpr const char* TERMINAL_TYPES[] = {"xterm-256color", "xterm-mono", "xterm"};
constexpr std::size_t MAX_BYTES = 2048; // less than the driver takes in one read
constexpr std::size_t MAX_EVENTS = 1 << 16;
// Longer than any delay the driver holds input for (a marked paste's gap is the longest).
constexpr std::uint64_t SETTLE_MS = 2000;
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGTERM};
constexpr std::size_t MAX_PASTE_UNITS = 1 << 16;

// Whatever ncurses writes to the screen is read off as it comes, as a terminal reads
// it, so a screen drawn again and again never fills the terminal and blocks the writer.
// How many reads that takes, and when the thread first runs, are the kernel's affair:
// a plain POSIX thread whose code is kept out of the coverage.
struct SCREEN_READER {
    int fdMaster;
    int fdStop;
};

__attribute__((no_sanitize("coverage"))) void* ReadScreen(void* pArgument) {
    const auto [fdMaster, fdStop] = *static_cast<const SCREEN_READER*>(pArgument);
    char buffer[4096];
    for (;;) {
        pollfd fds[2]{{fdMaster, POLLIN, 0}, {fdStop, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents || read(fdMaster, buffer, sizeof buffer) <= 0) return nullptr;
    }
}

// A pseudo-terminal with a dialog's surface on its screen, large enough to show it. One
// at a time: ncurses drives one screen per process, as the program has.
struct TERMINAL {
    int fdMaster{-1};
    int fdSlave{-1};
    int fdInput{-1}; // the driver's input: the terminal while it opens, then the pipe
    int fdSend{-1};  // the pipe's other end, where the input is written
    int fdsStop[2]{-1, -1};
    SCREEN_READER readerArgument{};
    pthread_t reader{};
    bool bReading{false};
    CTerminalDisplay display;

    ~TERMINAL() {
        display.Close();
        if (bReading) {
            if (write(fdsStop[1], "x", 1) != 1) std::abort();
            pthread_join(reader, nullptr);
        }
        for (int fd : {fdSend, fdInput, fdSlave, fdMaster, fdsStop[0], fdsStop[1]})
            close(fd);
    }
};

std::unique_ptr<TERMINAL> OpenTerminal(std::size_t nType) {
    auto pTerminal = std::make_unique<TERMINAL>();
    winsize size{50, 120, 0, 0};
    int fdsPipe[2]{-1, -1};
    if (openpty(&pTerminal->fdMaster, &pTerminal->fdSlave, nullptr, nullptr, &size) != 0 ||
        pipe(fdsPipe) != 0 || pipe(pTerminal->fdsStop) != 0)
        std::abort();
    pTerminal->readerArgument = SCREEN_READER{pTerminal->fdMaster, pTerminal->fdsStop[0]};
    if (pthread_create(&pTerminal->reader, nullptr, ReadScreen, &pTerminal->readerArgument) != 0)
        std::abort();
    pTerminal->bReading = true;
    pTerminal->fdInput = dup(pTerminal->fdSlave);
    setenv("TERM", TERMINAL_TYPES[nType], 1);
    // The driver puts the terminal back on a crash, then passes the signal on; here the
    // fuzzer's own handlers come first, so a crash is reported with its input.
    struct sigaction previous[std::size(CRASH_SIGNALS)];
    for (std::size_t i = 0; i < std::size(CRASH_SIGNALS); ++i)
        sigaction(CRASH_SIGNALS[i], nullptr, &previous[i]);
    if (!pTerminal->display.Open(pTerminal->fdInput, pTerminal->fdSlave)) std::abort();
    for (std::size_t i = 0; i < std::size(CRASH_SIGNALS); ++i)
        sigaction(CRASH_SIGNALS[i], &previous[i], nullptr);
    if (dup2(fdsPipe[0], pTerminal->fdInput) < 0) std::abort();
    close(fdsPipe[0]);
    pTerminal->fdSend = fdsPipe[1];
    const SURFACE_ID surface = pTerminal->display.CreateSurface(u"Tonquil", 264, 312);
    pTerminal->display.ShowSurface(surface);
    pTerminal->display.Present(surface);
    return pTerminal;
}

// A fresh terminal of the type asked for.
TERMINAL& FreshTerminal(std::size_t nType) {
    static CVirtualClock s_clock;
    static const bool s_bClock = (SetClock(&s_clock), true);
    (void)s_bClock;
    static std::unique_ptr<TERMINAL> s_pTerminal;
    s_pTerminal.reset();
    s_pTerminal = OpenTerminal(nType);
    return *s_pTerminal;
}

int Unread(int fd) {
    int nUnread = 0;
    if (ioctl(fd, FIONREAD, &nUnread) != 0) std::abort();
    return nUnread;
}

// Every event the bytes written so far make, held input resolved.
void TakeEvents(TERMINAL& terminal) {
    for (std::size_t n = 0; n < MAX_EVENTS; ++n) {
        const std::optional<INPUT_EVENT> event = terminal.display.WaitInput(GetClock().NowMs() + SETTLE_MS);
        if (!event) return;
        if (event->kind == INPUT_KIND::Text && event->text.empty()) std::abort();
    }
    std::abort(); // the bytes of one input cannot make this many events
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    CFuzzInput input(pData, nSize);
    TERMINAL& terminal = FreshTerminal(input.Byte() % std::size(TERMINAL_TYPES));
    const std::span<const BYTE> rest = input.Rest();
    const std::string strBytes(rest.begin(), rest.begin() + std::ptrdiff_t(std::min(rest.size(), MAX_BYTES)));
    if (write(terminal.fdSend, strBytes.data(), strBytes.size()) != ssize_t(strBytes.size())) std::abort();
    TakeEvents(terminal);
    // Every byte the terminal sent is read: none waits for a later key.
    if (Unread(terminal.fdInput) != 0) std::abort();
    if (terminal.display.GetClipboardText(MAX_PASTE_UNITS * 2).size() > MAX_PASTE_UNITS * 2) std::abort();
    return 0;
}
