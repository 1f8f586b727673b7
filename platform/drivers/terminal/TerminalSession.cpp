#include "platform/drivers/terminal/TerminalSession.h"

#include "platform/base/Clock.h"
#include "platform/drivers/terminal/ErrorStream.h"
#include "platform/drivers/terminal/TerminalColours.h"
#include "platform/drivers/terminal/TerminalInput.h"
#include "platform/drivers/terminal/TerminalSignals.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <unordered_map>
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

// The keys whose sequences the terminal's entry names, by terminfo's names.
struct DEFINED_KEY {
    const char* pszCapability;
    TERMINAL_KEY key;
};
constexpr DEFINED_KEY DEFINED_KEYS[] = {
    {"kcuu1", {TERMINAL_KEY_KIND::Key, KEY_UP}},
    {"kcud1", {TERMINAL_KEY_KIND::Key, KEY_DOWN}},
    {"kcub1", {TERMINAL_KEY_KIND::Key, KEY_LEFT}},
    {"kcuf1", {TERMINAL_KEY_KIND::Key, KEY_RIGHT}},
    {"khome", {TERMINAL_KEY_KIND::Key, KEY_HOME}},
    {"kend", {TERMINAL_KEY_KIND::Key, KEY_END}},
    {"kpp", {TERMINAL_KEY_KIND::Key, KEY_PPAGE}},
    {"knp", {TERMINAL_KEY_KIND::Key, KEY_NPAGE}},
    {"kich1", {TERMINAL_KEY_KIND::Key, KEY_IC}},
    {"kdch1", {TERMINAL_KEY_KIND::Key, KEY_DC}},
    {"kcbt", {TERMINAL_KEY_KIND::Key, KEY_BTAB}},
    {"kf1", {TERMINAL_KEY_KIND::Key, std::uint32_t(KEY_F(1))}},
    {"kent", {TERMINAL_KEY_KIND::Key, KEY_ENTER}},
    {"kIC", {TERMINAL_KEY_KIND::Key, KEY_SIC}},
    {"kIC5", {TERMINAL_KEY_KIND::Key, TERMINAL_KEY_CONTROL_INSERT}},
    {"PS", {TERMINAL_KEY_KIND::Key, TERMINAL_KEY_PASTE_BEGIN}},
    {"PE", {TERMINAL_KEY_KIND::Key, TERMINAL_KEY_PASTE_END}},
};
// More than a terminal holds for a reader at once.
constexpr std::size_t READ_SIZE = 4096;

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

// A line-drawing cell in ASCII: a straight line as itself, every corner and crossing "+".
wchar_t AsciiLine(BYTE nLines) {
    switch (nLines & CellLine::Arms) {
    case CellLine::Up | CellLine::Down:
    case CellLine::Up:
    case CellLine::Down:
        return L'|';
    case CellLine::Left | CellLine::Right:
    case CellLine::Left:
    case CellLine::Right:
        return L'-';
    default:
        return L'+';
    }
}

bool IsUtf8Locale() {
    const char* pCodeset = nl_langinfo(CODESET);
    return MB_CUR_MAX > 1 && pCodeset &&
           (std::strcmp(pCodeset, "UTF-8") == 0 || std::strcmp(pCodeset, "utf8") == 0);
}

// White fields (the display, a tool tip) stand out in monochrome by reverse video.
bool IsField(COLOR c) { return c == Colors::Window || c == Colors::TipBack; }

// A string capability as the terminal takes it: its padding requests ("$<2>", "$<5*/>")
// are for tputs' delays, which no terminal since the hardware ones needs, and would
// otherwise be written out as text.
std::string Capability(const char* pName) {
    char* p = tigetstr(pName);
    if (p == nullptr || p == reinterpret_cast<char*>(-1)) return {};
    std::string strValue = p;
    for (std::size_t nAt = strValue.find("$<"); nAt != std::string::npos; nAt = strValue.find("$<", nAt)) {
        const std::size_t nEnd = strValue.find('>', nAt);
        if (nEnd == std::string::npos) break;
        const std::string_view svInside = std::string_view(strValue).substr(nAt + 2, nEnd - nAt - 2);
        const bool bPadding =
            !svInside.empty() && svInside.find_first_not_of("0123456789.*/") == std::string::npos;
        if (bPadding)
            strValue.erase(nAt, nEnd - nAt + 1);
        else
            nAt += 2;
    }
    return strValue;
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
    std::string strPasteOff;                      // ends the terminal's marking of pasted text
    std::unordered_map<std::uint64_t, int> pairs; // by the two colours
    CCellGrid shown;                              // what the terminal shows now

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
    bool ReadInput();
    CTerminalInput input;
    bool bInputEnded{false}; // the terminal has hung up: reads find nothing more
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
    if (pScreen) set_term(pScreen);
    // A terminal that cannot put the cursor anywhere (a "dumb" one) cannot show a
    // screen: it is refused as an unknown one is.
    if (!pScreen || Capability("cup").empty()) {
        if (pScreen) {
            tcsetattr(fdInArg, TCSANOW, &modes); // newterm set its modes already
            delscreen(pScreen);
            pScreen = nullptr;
        }
        RemoveTerminalSignals();
        fclose(pIn);
        fclose(pOut);
        pIn = pOut = nullptr;
        return false;
    }
    fdIn = fdInArg;
    fdOut = fdOutArg;
    caps.bUnicode = IsUtf8Locale();
    caps.bPlain = options.bPlain;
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
    // The cursor is left where the screen puts it (on the focused control), hidden
    // unless the person asked for the plain screen, where it is shown where the
    // terminal can show it.
    leaveok(stdscr, FALSE);
    curs_set(options.bPlain ? 1 : 0);
    input = CTerminalInput(options.nEscapeDelayMs, caps.bUnicode);
    bInputEnded = false;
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
        if (!strSequence.empty()) input.AddSequence(strSequence, key.key);
    }
    strPasteOff = Capability("BD");
    if (!Capability("PS").empty() && !strPasteOff.empty()) Send(Capability("BE").c_str());
    if (mousemask(MOUSE_EVENTS, nullptr) == 0) return;
    const std::string strMouse = Capability("kmous");
    bMotion = strMouse.rfind(XTERM_MOUSE_PREFIX, 0) == 0;
    if (bMotion) Send(XTERM_MOTION_ON);
}

void CTerminalSession::CImpl::SetUpColour() {
    caps.bColour = false;
    // The person's wish for no colour, whatever the terminal can do.
    const char* pszNoColour = std::getenv("NO_COLOR");
    if (pszNoColour && *pszNoColour) return;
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
    std::string strLeave = strPasteOff, strResume = Capability("smcup") + Capability("smkx") +
                                                    Capability(caps.bPlain ? "cnorm" : "civis");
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
    shown = CCellGrid();
}

void CTerminalSession::CImpl::Send(std::string_view svSequence) {
    while (!svSequence.empty()) {
        const ssize_t nWritten = write(fdOut, svSequence.data(), svSequence.size());
        if (nWritten < 0 && errno == EINTR) continue;
        if (nWritten <= 0) return;
        svSequence.remove_prefix(static_cast<std::size_t>(nWritten));
    }
}

// The colour pair for fg on bg, looked up by the colours themselves: a screen has a
// handful of them, and finding the terminal's nearest colour is the slow part.
int CTerminalSession::CImpl::PairOf(COLOR fg, COLOR bg) {
    const std::uint64_t nKey = (std::uint64_t(fg.r) << 40) | (std::uint64_t(fg.g) << 32) |
                               (std::uint64_t(fg.b) << 24) | (std::uint64_t(bg.r) << 16) |
                               (std::uint64_t(bg.g) << 8) | std::uint64_t(bg.b);
    if (auto it = pairs.find(nKey); it != pairs.end()) return it->second;
    const int nPair = alloc_pair(NearestTerminalColour(fg, nColours), NearestTerminalColour(bg, nColours));
    pairs.emplace(nKey, nPair < 0 ? 0 : nPair);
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
    if (cell.nLines && caps.bPlain) {
        text[0] = AsciiLine(cell.nLines);
    } else if (cell.nLines) {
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

// One read of what the terminal has sent, if it has sent anything; false if not.
bool CTerminalSession::CImpl::ReadInput() {
    if (bInputEnded) return false;
    pollfd ready{fdIn, POLLIN, 0};
    int nReady = 0;
    while ((nReady = poll(&ready, 1, 0)) < 0 && errno == EINTR) {}
    if (nReady != 1 || !(ready.revents & (POLLIN | POLLHUP))) return false;
    char buffer[READ_SIZE];
    ssize_t nRead = 0;
    while ((nRead = read(fdIn, buffer, sizeof buffer)) < 0 && errno == EINTR) {}
    if (nRead < 0 && errno == EAGAIN) return false;
    if (nRead <= 0) { // the terminal is gone: Wait says so
        bInputEnded = true;
        return false;
    }
    input.Feed(std::string_view(buffer, static_cast<std::size_t>(nRead)), GetClock().NowMs());
    return true;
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

void CTerminalSession::Show(const CCellGrid& screen, std::optional<CELL_POINT> cursor) {
    if (!IsOpen()) return;
    const int nRows = std::min(screen.Rows(), LINES), nCols = std::min(screen.Cols(), COLS);
    // Only the cells that changed since the last screen are given to ncurses.
    CCellGrid& shown = m_pImpl->shown;
    const bool bAll = shown.Cols() != nCols || shown.Rows() != nRows;
    if (bAll) shown.Resize(nCols, nRows);
    for (int nRow = 0; nRow < nRows; ++nRow)
        for (int nCol = 0; nCol < nCols; ++nCol) {
            const CELL& cell = screen.At(nCol, nRow);
            if (!bAll && shown.At(nCol, nRow) == cell) continue;
            m_pImpl->PutCell(nCol, nRow, cell);
            shown.At(nCol, nRow) = cell;
        }
    const CELL_POINT at = cursor && cursor->nCol < COLS && cursor->nRow < LINES ? *cursor : CELL_POINT{};
    wmove(stdscr, std::max(0, at.nRow), std::max(0, at.nCol));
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
    CTerminalInput& input = m_pImpl->input;
    input.Expire(GetClock().NowMs());
    if (std::optional<TERMINAL_KEY> key = input.Next()) return key;
    if (!m_pImpl->ReadInput()) return std::nullopt;
    return input.Next();
}

bool CTerminalSession::IsHoldingInput() const {
    return IsOpen() && m_pImpl->input.Deadline() != NO_INPUT_DEADLINE;
}

TERMINAL_WAIT CTerminalSession::WaitUntil(std::uint64_t nWakeMs) {
    CClock& clock = GetClock();
    const std::uint64_t nWake = std::min(nWakeMs, IsOpen() ? m_pImpl->input.Deadline() : NO_INPUT_DEADLINE);
    const std::uint64_t nNow = clock.NowMs();
    if (clock.IsVirtual() && nWake != UINT64_MAX) {
        const TERMINAL_WAIT wait = Wait(0);
        if (wait == TERMINAL_WAIT::Timeout) clock.AdvanceTo(nWake);
        return wait;
    }
    const int nTimeout = nWake == UINT64_MAX ? -1
                         : nWake <= nNow     ? 0
                                         : static_cast<int>(std::min<std::uint64_t>(nWake - nNow, INT_MAX));
    return Wait(nTimeout);
}

TERMINAL_WAIT CTerminalSession::Wait(int nTimeoutMs) {
    pollfd fds[3]{{m_pImpl->fdIn, POLLIN, 0}, {ResizeWakeFd(), POLLIN, 0}, {ErrorStreamFd(), POLLIN, 0}};
    const timespec timeout{nTimeoutMs / 1000, (nTimeoutMs % 1000) * 1000000L};
    int nReady = 0;
    // A look without waiting is not cut short: its answer is what the terminal holds.
    while ((nReady = ppoll(fds, fds[2].fd < 0 ? 2 : 3, nTimeoutMs < 0 ? nullptr : &timeout, nullptr)) < 0 &&
           errno == EINTR && nTimeoutMs == 0) {}
    // Interrupted: the caller looks at its deadline again.
    if (nReady <= 0) return TERMINAL_WAIT::Timeout;
    if (fds[1].revents & POLLIN) return TERMINAL_WAIT::Resize;
    if (fds[2].revents & POLLIN) {
        // Read at once, so a caller that does not look at messages never spins on them.
        DrainErrorStream();
        return TERMINAL_WAIT::Message;
    }
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) || m_pImpl->bInputEnded)
        return TERMINAL_WAIT::HangUp;
    return TERMINAL_WAIT::Input;
}

bool CTerminalSession::TakeNewSize() {
    if (!IsOpen() || !TakeResize()) return false;
    winsize size{};
    if (ioctl(m_pImpl->fdOut, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    // Everything is drawn again, so nothing of the old screen survives a reflow.
    clearok(curscr, TRUE);
    m_pImpl->shown = CCellGrid();
    return true;
}

void CTerminalSession::Repaint() {
    if (!IsOpen()) return;
    clearok(curscr, TRUE);
    m_pImpl->shown = CCellGrid();
}

std::vector<std::string> CTerminalSession::TakeMessages() { return TakeErrorLines(); }
