#include "platform/drivers/terminal/TerminalSession.h"

#include "platform/drivers/terminal/ErrorStream.h"
#include "platform/drivers/terminal/TerminalColours.h"
#include "platform/drivers/terminal/TerminalSignals.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <deque>
#include <langinfo.h>
#include <map>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr mmask_t MOUSE_EVENTS =
    BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED | REPORT_MOUSE_POSITION;
// ncurses turns on xterm's press-and-release reporting but has no call for motion: the
// any-event mode is asked for by hand, on terminals that speak xterm's mouse protocol.
constexpr const char* XTERM_MOTION_ON = "\033[?1003h";
constexpr const char* XTERM_MOTION_OFF = "\033[?1003l";
constexpr const char* XTERM_MOUSE_PREFIX = "\033[";
constexpr const char* CLIPBOARD_SELECTION = "c";

struct DEFINED_KEY {
    const char* pszCapability; // terminfo's name for the sequence
    std::uint32_t nCode;
};
constexpr DEFINED_KEY DEFINED_KEYS[] = {
    {"kIC5", TERMINAL_KEY_CONTROL_INSERT},
    {"PS", TERMINAL_KEY_PASTE_BEGIN},
    {"PE", TERMINAL_KEY_PASTE_END},
};

std::string Base64(std::string_view svBytes) {
    static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < svBytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, svBytes.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? static_cast<unsigned char>(svBytes[i + k]) : 0U);
        for (std::size_t k = 0; k < 4; ++k)
            out.push_back(k <= n ? DIGITS[(v >> (18 - 6 * k)) & 0x3F] : '=');
    }
    return out;
}

// Line-drawing characters by their arms (CellLine bits Up 1, Down 2, Left 4, Right 8).
const cchar_t* LineGlyph(BYTE nLines) {
    const bool bHeavy = nLines & CellLine::Heavy;
    switch (nLines & CellLine::Arms) {
    case CellLine::Up | CellLine::Down:
        return bHeavy ? WACS_T_VLINE : WACS_VLINE;
    case CellLine::Right | CellLine::Down:
        return bHeavy ? WACS_T_ULCORNER : WACS_ULCORNER;
    case CellLine::Left | CellLine::Down:
        return bHeavy ? WACS_T_URCORNER : WACS_URCORNER;
    case CellLine::Right | CellLine::Up:
        return bHeavy ? WACS_T_LLCORNER : WACS_LLCORNER;
    case CellLine::Left | CellLine::Up:
        return bHeavy ? WACS_T_LRCORNER : WACS_LRCORNER;
    case CellLine::Up | CellLine::Down | CellLine::Right:
        return bHeavy ? WACS_T_LTEE : WACS_LTEE;
    case CellLine::Up | CellLine::Down | CellLine::Left:
        return bHeavy ? WACS_T_RTEE : WACS_RTEE;
    case CellLine::Left | CellLine::Right | CellLine::Down:
        return bHeavy ? WACS_T_TTEE : WACS_TTEE;
    case CellLine::Left | CellLine::Right | CellLine::Up:
        return bHeavy ? WACS_T_BTEE : WACS_BTEE;
    case CellLine::Arms:
        return bHeavy ? WACS_T_PLUS : WACS_PLUS;
    case CellLine::Up:
    case CellLine::Down:
        return bHeavy ? WACS_T_VLINE : WACS_VLINE;
    default:
        return bHeavy ? WACS_T_HLINE : WACS_HLINE;
    }
}

bool IsUtf8Locale() {
    const char* pCodeset = nl_langinfo(CODESET);
    return MB_CUR_MAX > 1 && pCodeset &&
           (std::strcmp(pCodeset, "UTF-8") == 0 || std::strcmp(pCodeset, "utf8") == 0);
}

// White fields (the display, a tool tip) stand out in monochrome by reverse video.
bool IsField(COLOR c) { return c == Colors::Window || c == Colors::TipBack; }

std::string Capability(const char* pName) {
    char* p = tigetstr(pName);
    if (p == nullptr || p == reinterpret_cast<char*>(-1)) return {};
    return p;
}

std::optional<TERMINAL_KEY> MouseKey(const MEVENT& event) {
    TERMINAL_KEY key{TERMINAL_KEY_KIND::MouseMove, 0, event.x, event.y};
    // A move with the button held may carry the button's bit too: a move it stays.
    if (event.bstate & REPORT_MOUSE_POSITION) return key;
    if (event.bstate & BUTTON1_PRESSED)
        key.kind = TERMINAL_KEY_KIND::MousePress;
    else if (event.bstate & BUTTON1_RELEASED)
        key.kind = TERMINAL_KEY_KIND::MouseRelease;
    else if (event.bstate & BUTTON4_PRESSED)
        key.kind = TERMINAL_KEY_KIND::WheelUp;
    else if (event.bstate & BUTTON5_PRESSED)
        key.kind = TERMINAL_KEY_KIND::WheelDown;
    else
        return std::nullopt;
    return key;
}

} // namespace

struct CTerminalSession::CImpl {
    SCREEN* pScreen{nullptr};
    FILE* pIn{nullptr};
    FILE* pOut{nullptr};
    int fdIn{-1};
    int fdOut{-1};
    TERMINAL_CAPS caps;
    int nColours{0};
    bool bMotion{false};
    std::string strPasteOff; // ends the terminal's marking of pasted text
    std::map<std::pair<int, int>, int> pairs;

    bool Open(int fdInArg, int fdOutArg, const TERMINAL_OPTIONS& options);
    void Close();
    void SetUpInput(const TERMINAL_OPTIONS& options);
    void SetUpColour();
    void Arm(const termios& modes);
    int PairOf(COLOR fg, COLOR bg);
    void PutCell(int nCol, int nRow, const CELL& cell);
    // Straight to the terminal: ncurses' putp writes to stdout's buffer rather than to
    // the session's output. The modes these set do not care for the order of the screen's
    // own output, which ncurses keeps in its buffer until a refresh.
    void Send(std::string_view svSequence);
    void TakeMouse();
    std::deque<TERMINAL_KEY> mouse; // decoded, not yet read
};

bool CTerminalSession::CImpl::Open(int fdInArg, int fdOutArg, const TERMINAL_OPTIONS& options) {
    termios modes{};
    if (!isatty(fdInArg) || tcgetattr(fdInArg, &modes) != 0) return false;
    // Wide characters need the person's character set; nothing else of the locale is used.
    std::setlocale(LC_CTYPE, "");
    const int fdInCopy = dup(fdInArg), fdOutCopy = dup(fdOutArg);
    pIn = fdInCopy >= 0 ? fdopen(fdInCopy, "r") : nullptr;
    pOut = fdOutCopy >= 0 ? fdopen(fdOutCopy, "w") : nullptr;
    if (!pIn || !pOut || !InstallTerminalSignals()) {
        if (pIn)
            fclose(pIn);
        else if (fdInCopy >= 0)
            close(fdInCopy);
        if (pOut)
            fclose(pOut);
        else if (fdOutCopy >= 0)
            close(fdOutCopy);
        pIn = pOut = nullptr;
        return false;
    }
    pScreen = newterm(nullptr, pOut, pIn);
    if (!pScreen) {
        RemoveTerminalSignals();
        fclose(pIn);
        fclose(pOut);
        pIn = pOut = nullptr;
        return false;
    }
    set_term(pScreen);
    fdIn = fdInArg;
    fdOut = fdOutArg;
    caps.bUnicode = IsUtf8Locale();
    SetUpInput(options);
    SetUpColour();
    Arm(modes);
    CaptureErrorStream(options.fdErrors, fdOut);
    return true;
}

void CTerminalSession::CImpl::SetUpInput(const TERMINAL_OPTIONS& options) {
    cbreak(); // Ctrl+C stays a signal, so it ends the program even in the middle of a replay
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    leaveok(stdscr, TRUE);
    curs_set(0);
    set_escdelay(options.nEscapeDelayMs);
    // Ctrl+Q and Ctrl+S are shortcuts here, not the terminal's flow control; ncurses has
    // no call for that one mode, so it is set directly and kept as the program's mode.
    termios modes{};
    if (tcgetattr(fdIn, &modes) == 0) {
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
        tcsetattr(fdIn, TCSANOW, &modes);
        def_prog_mode();
    }
    for (const DEFINED_KEY& key : DEFINED_KEYS) {
        const std::string strSequence = Capability(key.pszCapability);
        if (!strSequence.empty()) define_key(strSequence.c_str(), static_cast<int>(key.nCode));
    }
    strPasteOff = Capability("BD");
    if (!Capability("PS").empty() && !strPasteOff.empty()) Send(Capability("BE").c_str());
    // Every press and release on its own: the window system makes clicks of them.
    mouseinterval(0);
    if (mousemask(MOUSE_EVENTS, nullptr) == 0) return;
    const std::string strMouse = Capability("kmous");
    bMotion = strMouse.rfind(XTERM_MOUSE_PREFIX, 0) == 0;
    if (bMotion) Send(XTERM_MOTION_ON);
}

void CTerminalSession::CImpl::SetUpColour() {
    caps.bColour = false;
    if (!has_colors() || start_color() != OK || COLORS < MIN_TERMINAL_COLOURS) return;
    use_default_colors();
    nColours = COLORS;
    caps.bColour = true;
}

// What a way out must undo, in the order a person's shell needs it: reporting off, the
// keypad's application mode off, plain attributes, the cursor back, the screen back;
// and what a continue after a stop must do again, the other way round.
void CTerminalSession::CImpl::Arm(const termios& shellModes) {
    const std::string strMouseMode = Capability("XM");
    std::string strLeave = strPasteOff,
                strResume = Capability("smcup") + Capability("smkx") + Capability("civis");
    if (bMotion) strLeave += XTERM_MOTION_OFF;
    if (!strMouseMode.empty()) {
        strLeave += tiparm(strMouseMode.c_str(), 0);
        strResume += tiparm(strMouseMode.c_str(), 1);
    }
    if (bMotion) strResume += XTERM_MOTION_ON;
    if (!strPasteOff.empty()) strResume += Capability("BE");
    for (const char* pName : {"rmkx", "sgr0", "cnorm", "rmcup"})
        strLeave += Capability(pName);
    termios programModes = shellModes;
    tcgetattr(fdIn, &programModes);
    ArmTerminalRestore(TERMINAL_RESTORE{fdOut, strLeave, strResume, shellModes, programModes});
}

void CTerminalSession::CImpl::Close() {
    if (!pScreen) return;
    set_term(pScreen);
    // A way out (the exit handlers run before the drivers' destructors) may have put the
    // terminal back already: leaving it a second time would move the cursor back over
    // what was written since.
    if (IsTerminalRestoreArmed()) {
        if (!strPasteOff.empty()) Send(strPasteOff.c_str());
        if (bMotion) Send(XTERM_MOTION_OFF);
        mousemask(0, nullptr);
        curs_set(1);
        endwin();
        DisarmTerminalRestore();
    }
    // After the screen is left, so what was said stays readable on the shell's screen.
    ReleaseErrorStream();
    delscreen(pScreen);
    pScreen = nullptr;
    RemoveTerminalSignals();
    fclose(pIn);
    fclose(pOut);
    pIn = pOut = nullptr;
    pairs.clear();
}

void CTerminalSession::CImpl::Send(std::string_view svSequence) {
    while (!svSequence.empty()) {
        const ssize_t nWritten = write(fdOut, svSequence.data(), svSequence.size());
        if (nWritten < 0 && errno == EINTR) continue;
        if (nWritten <= 0) return;
        svSequence.remove_prefix(static_cast<std::size_t>(nWritten));
    }
}

int CTerminalSession::CImpl::PairOf(COLOR fg, COLOR bg) {
    const int nFg = NearestTerminalColour(fg, nColours), nBg = NearestTerminalColour(bg, nColours);
    const auto key = std::make_pair(nFg, nBg);
    if (auto it = pairs.find(key); it != pairs.end()) return it->second;
    const int nPair = alloc_pair(nFg, nBg);
    pairs.emplace(key, nPair < 0 ? 0 : nPair);
    return nPair < 0 ? 0 : nPair;
}

void CTerminalSession::CImpl::PutCell(int nCol, int nRow, const CELL& cell) {
    if (cell.ch == U'\0' && !cell.nLines) return; // the second half of a wide character
    attr_t attrs = A_NORMAL;
    if (cell.nFlags & CellFlag::Bold) attrs |= A_BOLD;
    if (cell.nFlags & CellFlag::Underline) attrs |= A_UNDERLINE;
    bool bReverse = cell.nFlags & CellFlag::Reverse;
    int nPair = 0;
    if (!(cell.nFlags & CellFlag::Plain)) {
        if (caps.bColour)
            nPair = PairOf(cell.fg, cell.bg);
        else if (IsField(cell.bg))
            bReverse = !bReverse;
    }
    if (bReverse) attrs |= A_REVERSE;
    wchar_t text[CCHARW_MAX + 1]{static_cast<wchar_t>(cell.ch), L'\0'};
    if (cell.nLines) {
        // The glyph's own attributes carry the alternate character set where it is used.
        attr_t glyphAttrs = A_NORMAL;
        short nGlyphPair = 0;
        getcchar(LineGlyph(cell.nLines), text, &glyphAttrs, &nGlyphPair, nullptr);
        attrs |= glyphAttrs & A_ALTCHARSET;
    } else if (!caps.bUnicode && cell.ch >= 0x80) {
        text[0] = L'?';
    }
    cchar_t cc;
    setcchar(&cc, text, attrs, 0, &nPair);
    mvadd_wch(nRow, nCol, &cc);
}

// Every mouse event ncurses has queued, oldest first: one KEY_MOUSE may stand for several
// (a press and its release read together), and getmouse hands out the newest first.
void CTerminalSession::CImpl::TakeMouse() {
    std::vector<TERMINAL_KEY> newestFirst;
    MEVENT event{};
    while (getmouse(&event) == OK)
        if (std::optional<TERMINAL_KEY> key = MouseKey(event)) newestFirst.push_back(*key);
    mouse.insert(mouse.end(), newestFirst.rbegin(), newestFirst.rend());
}

CTerminalSession::CTerminalSession() : m_pImpl(std::make_unique<CImpl>()) {}

CTerminalSession::~CTerminalSession() { Close(); }

bool CTerminalSession::Open(int fdIn, int fdOut, const TERMINAL_OPTIONS& options) {
    if (IsOpen()) return true;
    return m_pImpl->Open(fdIn, fdOut, options);
}

void CTerminalSession::Close() { m_pImpl->Close(); }

bool CTerminalSession::IsOpen() const { return m_pImpl->pScreen != nullptr; }

TERMINAL_CAPS CTerminalSession::Caps() const { return m_pImpl->caps; }

int CTerminalSession::Cols() const { return IsOpen() ? COLS : 0; }

int CTerminalSession::Rows() const { return IsOpen() ? LINES : 0; }

void CTerminalSession::Show(const CCellGrid& screen) {
    if (!IsOpen()) return;
    const int nRows = std::min(screen.Rows(), LINES), nCols = std::min(screen.Cols(), COLS);
    for (int nRow = 0; nRow < nRows; ++nRow)
        for (int nCol = 0; nCol < nCols; ++nCol)
            m_pImpl->PutCell(nCol, nRow, screen.At(nCol, nRow));
    wnoutrefresh(stdscr);
    doupdate();
}

bool CTerminalSession::SetClipboard(std::string_view svUtf8) {
    if (!IsOpen()) return false;
    const std::string strSet = Capability("Ms");
    if (strSet.empty()) return false;
    const std::string strData = Base64(svUtf8);
    m_pImpl->Send(tiparm(strSet.c_str(), CLIPBOARD_SELECTION, strData.c_str()));
    return true;
}

std::optional<TERMINAL_KEY> CTerminalSession::ReadKey() {
    if (!IsOpen()) return std::nullopt;
    std::deque<TERMINAL_KEY>& mouse = m_pImpl->mouse;
    for (;;) {
        if (!mouse.empty()) {
            const TERMINAL_KEY key = mouse.front();
            mouse.pop_front();
            return key;
        }
        wint_t code = 0;
        const int nResult = wget_wch(stdscr, &code);
        if (nResult == ERR) return std::nullopt;
        if (nResult == OK)
            return TERMINAL_KEY{TERMINAL_KEY_KIND::Character, static_cast<std::uint32_t>(code)};
        if (code != KEY_MOUSE) return TERMINAL_KEY{TERMINAL_KEY_KIND::Key, static_cast<std::uint32_t>(code)};
        m_pImpl->TakeMouse();
    }
}

TERMINAL_WAIT CTerminalSession::Wait(int nTimeoutMs) {
    pollfd fds[3]{{m_pImpl->fdIn, POLLIN, 0}, {ResizeWakeFd(), POLLIN, 0}, {ErrorStreamFd(), POLLIN, 0}};
    const timespec timeout{nTimeoutMs / 1000, (nTimeoutMs % 1000) * 1000000L};
    const int nReady = ppoll(fds, fds[2].fd < 0 ? 2 : 3, nTimeoutMs < 0 ? nullptr : &timeout, nullptr);
    // Interrupted: the caller looks at its deadline again.
    if (nReady <= 0) return TERMINAL_WAIT::Timeout;
    if (fds[1].revents & POLLIN) return TERMINAL_WAIT::Resize;
    if (fds[2].revents & POLLIN) {
        // Read at once, so a caller that does not look at messages never spins on them.
        DrainErrorStream();
        return TERMINAL_WAIT::Message;
    }
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return TERMINAL_WAIT::HangUp;
    return TERMINAL_WAIT::Input;
}

bool CTerminalSession::TakeNewSize() {
    if (!IsOpen() || !TakeResize()) return false;
    winsize size{};
    if (ioctl(m_pImpl->fdOut, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    // Everything is drawn again, so nothing of the old screen survives a reflow.
    clearok(curscr, TRUE);
    return true;
}

void CTerminalSession::Repaint() {
    if (IsOpen()) clearok(curscr, TRUE);
}

std::vector<std::string> CTerminalSession::TakeMessages() { return TakeErrorLines(); }
