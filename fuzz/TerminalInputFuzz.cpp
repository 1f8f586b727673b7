// The terminal front end's input: any bytes a terminal may send (keys, escape
// sequences, mouse reports in both of xterm's forms, bracketed pastes) go through
// ncurses' decoding and ours into input events for the dialog on the screen, on a
// pseudo-terminal of the fuzzer's own. The first byte picks the terminal's type; the
// rest, up to what the terminal holds at once, is what it sends.
//
// Once a mouse report begins, ncurses reads the rest of it with reads that wait, as a
// terminal sends a report whole; here the terminal's end never waits, so a report cut
// short at the input's end is dropped rather than waited for.
#include "fuzz/FuzzInput.h"
#include "platform/base/Clock.h"
#include "platform/drivers/terminal/TerminalDisplay.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Terminal types whose mouse reports and pastes differ.
constexpr const char* TERMINAL_TYPES[] = {"xterm-256color", "xterm-mono", "xterm"};
constexpr std::size_t MAX_BYTES = 2048; // well inside what a pseudo-terminal holds
constexpr std::size_t MAX_EVENTS = 1 << 16;
constexpr int ARRIVAL_WAIT_MS = 20;
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGTERM};
constexpr std::size_t MAX_PASTE_UNITS = 1 << 16;

// A pseudo-terminal with a dialog's surface on its screen, large enough to show it. One
// at a time: ncurses drives one screen per process, as the program has.
struct TERMINAL {
    int fdMaster{-1};
    int fdSlave{-1};
    CTerminalDisplay display;

    ~TERMINAL() {
        display.Close();
        close(fdSlave);
        close(fdMaster);
    }
};

// Whatever ncurses wrote to the screen, read off so its writes never fill the terminal.
void DrainScreen(int fdMaster) {
    char buffer[4096];
    while (read(fdMaster, buffer, sizeof buffer) > 0) {}
}

std::unique_ptr<TERMINAL> OpenTerminal(std::size_t nType) {
    auto pTerminal = std::make_unique<TERMINAL>();
    winsize size{50, 120, 0, 0};
    if (openpty(&pTerminal->fdMaster, &pTerminal->fdSlave, nullptr, nullptr, &size) != 0) std::abort();
    fcntl(pTerminal->fdMaster, F_SETFL, O_NONBLOCK);
    fcntl(pTerminal->fdSlave, F_SETFL, O_NONBLOCK);
    setenv("TERM", TERMINAL_TYPES[nType], 1);
    // The driver puts the terminal back on a crash, then passes the signal on; here the
    // fuzzer's own handlers come first, so a crash is reported with its input.
    struct sigaction previous[std::size(CRASH_SIGNALS)];
    for (std::size_t i = 0; i < std::size(CRASH_SIGNALS); ++i)
        sigaction(CRASH_SIGNALS[i], nullptr, &previous[i]);
    if (!pTerminal->display.Open(pTerminal->fdSlave, pTerminal->fdSlave, TERMINAL_OPTIONS{1})) std::abort();
    for (std::size_t i = 0; i < std::size(CRASH_SIGNALS); ++i)
        sigaction(CRASH_SIGNALS[i], &previous[i], nullptr);
    const SURFACE_ID surface = pTerminal->display.CreateSurface(u"Tonquil", 264, 312);
    pTerminal->display.ShowSurface(surface);
    pTerminal->display.Present(surface);
    DrainScreen(pTerminal->fdMaster);
    return pTerminal;
}

// The terminal of the type asked for, opened again only when the type changes.
TERMINAL& TerminalOfType(std::size_t nType) {
    static CVirtualClock s_clock;
    static const bool s_bClock = (SetClock(&s_clock), true);
    (void)s_bClock;
    static std::unique_ptr<TERMINAL> s_pTerminal;
    static std::size_t s_nType = 0;
    if (!s_pTerminal || s_nType != nType) {
        s_pTerminal.reset();
        s_pTerminal = OpenTerminal(nType);
        s_nType = nType;
    }
    return *s_pTerminal;
}

// The kernel hands bytes from a pseudo-terminal's one end to the other a moment after
// they are written; this waits, a bounded time, for them. (The terminal's own signal
// characters, such as Ctrl+C, never arrive: the line discipline takes them.)
void AwaitArrival(int fdSlave) {
    pollfd ready{fdSlave, POLLIN, 0};
    poll(&ready, 1, ARRIVAL_WAIT_MS);
}

int Unread(int fdSlave) {
    int nUnread = 0;
    if (ioctl(fdSlave, FIONREAD, &nUnread) != 0) std::abort();
    return nUnread;
}

// Every event the bytes written so far make.
void TakeEvents(TERMINAL& terminal) {
    for (std::size_t n = 0; n < MAX_EVENTS; ++n) {
        const std::optional<INPUT_EVENT> event = terminal.display.WaitInput(GetClock().NowMs() + 1);
        if (!event) return;
        if (event->kind == INPUT_KIND::Text && event->text.empty()) std::abort();
    }
    std::abort(); // the bytes of one input cannot make this many events
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    CFuzzInput input(pData, nSize);
    TERMINAL& terminal = TerminalOfType(input.Byte() % std::size(TERMINAL_TYPES));
    const std::span<const BYTE> rest = input.Rest();
    std::string strBytes(rest.begin(), rest.begin() + std::ptrdiff_t(std::min(rest.size(), MAX_BYTES)));
    if (write(terminal.fdMaster, strBytes.data(), strBytes.size()) != ssize_t(strBytes.size())) std::abort();
    AwaitArrival(terminal.fdSlave);
    TakeEvents(terminal);
    DrainScreen(terminal.fdMaster);
    // Every byte the terminal sent is read: none waits for a later key.
    if (Unread(terminal.fdSlave) != 0) TakeEvents(terminal); // some came late
    if (Unread(terminal.fdSlave) != 0) std::abort();
    if (terminal.display.GetClipboardText(MAX_PASTE_UNITS * 2).size() > MAX_PASTE_UNITS * 2) std::abort();
    return 0;
}
