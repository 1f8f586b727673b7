#include "platform/drivers/terminal/TerminalDisplay.h"

#include "platform/base/Clock.h"
#include "platform/drivers/terminal/CellPainter.h"
#include "platform/drivers/terminal/FocusCursor.h"
#include "platform/drivers/terminal/ScreenComposer.h"
#include "platform/drivers/terminal/TerminalKeys.h"
#include "platform/drivers/terminal/TextPager.h"
#include "platform/string/Utf8.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <curses.h>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

// The status line when no tool tip is showing, longest first: the first that fits.
constexpr std::u16string_view KEYS_HINTS[] = {
    u"Tab: next key   Space: press   F1: help   Esc: close",
    u"Tab: next  Space: press  F1: help  Esc: close",
    u"F1: help  Esc: close",
    u"Esc: close",
    u"Esc",
};
// How long a line from the error stream stays in the status line: keys do not take it
// down, as a message that comes with a tap would otherwise go with the next one unread.
constexpr std::uint64_t MESSAGE_SHOWN_MS = 5000;
constexpr std::uint32_t CONTROL_L = 'L' - 'A' + 1; // the terminal's "draw the screen again"
constexpr std::uint64_t NO_MESSAGE = UINT64_MAX;
// More of a paste than any dialog takes is not kept (a paste that long is refused).
constexpr std::size_t MAX_PASTE_UNITS = 1 << 16;

struct SURFACE_RECORD {
    CCellGrid cells;
    std::u16string strCaption;
    bool bShown{false};
};

} // namespace

struct CTerminalDisplay::CImpl {
    CTerminalSession session;
    CCellPainter painter;
    std::map<SURFACE_ID, SURFACE_RECORD> surfaces;
    std::vector<SURFACE_ID> order; // oldest first: the last is on top
    SURFACE_ID nNextId{1};
    std::vector<SURFACE_PLACE> places; // where the last screen put each shown surface
    bool bTooSmall{false};
    bool bHungUp{false};
    bool bRepaint{false}; // asked for since the last read
    bool bPasting{false};
    bool bTyping{false}; // the last key typed into the dialog's text line, not a move
    std::u16string strPasted;
    std::u16string strClipboard;
    std::u16string strMessage;               // the error stream's newest line, while shown
    std::uint64_t nMessageUntil{NO_MESSAGE}; // on the clock
    std::deque<INPUT_EVENT> pending;
    std::function<bool()> onIdle;
    bool bBusy{false}; // waiting while a handler sleeps: no idle hook
    std::function<void()> onPresent;

    SURFACE_RECORD* Find(SURFACE_ID id) {
        auto it = surfaces.find(id);
        return it == surfaces.end() ? nullptr : &it->second;
    }
    // The newest shown surface, whether or not the terminal is large enough to show it.
    SURFACE_ID Topmost() const {
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (surfaces.at(*it).bShown) return *it;
        return 0;
    }
    void Compose();
    std::u16string StatusText() const;
    bool ReadAvailable();
    void TakeMessages();
    bool ExpireMessage(std::uint64_t nNow);
    bool TakeRepaint(const TERMINAL_KEY& key);
    bool Take(const TERMINAL_KEY& key);
    bool TakePaste(const TERMINAL_KEY& key, bool* pEnded);
    void NoteTyping(const INPUT_EVENT& event);
    void TakeMouse(const TERMINAL_KEY& key);
};

void CTerminalDisplay::CImpl::Compose() {
    if (!session.IsOpen()) return;
    std::vector<SHOWN_SURFACE> shown;
    for (SURFACE_ID id : order) {
        const SURFACE_RECORD& record = surfaces.at(id);
        if (record.bShown) shown.push_back(SHOWN_SURFACE{id, &record.cells, record.strCaption});
    }
    COMPOSED_SCREEN screen = ComposeScreen(session.Cols(), session.Rows(), shown, StatusText());
    places = std::move(screen.places);
    bTooSmall = screen.bTooSmall;
    std::optional<CELL_POINT> cursor;
    if (!places.empty())
        cursor = FocusCursor(screen.cells, places.back(),
                             GetWindowSystem().TopLevelBySurface(places.back().id), bTyping);
    session.Show(screen.cells, cursor);
    if (onPresent) onPresent();
}

// The tool tip of the topmost dialog when one is up: the terminal shows it here rather
// than over the dialog's cells.
// A message from the error stream comes first: it is news the person would otherwise miss.
std::u16string CTerminalDisplay::CImpl::StatusText() const {
    if (!strMessage.empty()) return strMessage;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!surfaces.at(*it).bShown) continue;
        CWindowSystem& windows = GetWindowSystem();
        const WINDOW_RECORD* pTop = windows.Find(windows.TopLevelBySurface(*it));
        const WINDOW_RECORD* pTip = pTop ? windows.Find(pTop->hToolTip) : nullptr;
        if (pTip && pTip->IsVisible()) return std::u16string(pTip->strText.Str());
        break;
    }
    return std::u16string(FittingStatus(KEYS_HINTS, session.Cols()));
}

// Turns what the terminal has already sent into input events; true if any came.
bool CTerminalDisplay::CImpl::ReadAvailable() {
    if (session.TakeNewSize()) Compose();
    TakeMessages();
    bool bAny = false;
    while (std::optional<TERMINAL_KEY> key = session.ReadKey()) {
        bAny = true;
        // A paste's Ctrl+V reads the clipboard when the dialog takes it: a second paste
        // waits until then, so it does not replace the first one's text.
        if (Take(*key)) break;
    }
    // However many came together (a held Ctrl+L repeats), the screen is drawn once.
    if (bRepaint) {
        bRepaint = false;
        session.Repaint();
        Compose();
    }
    return bAny;
}

void CTerminalDisplay::CImpl::TakeMessages() {
    std::vector<std::string> lines = session.TakeMessages();
    if (lines.empty()) return;
    strMessage = Utf8ToUtf16(lines.back());
    nMessageUntil = GetClock().NowMs() + MESSAGE_SHOWN_MS;
    Compose();
}

bool CTerminalDisplay::CImpl::ExpireMessage(std::uint64_t nNow) {
    if (strMessage.empty() || nNow < nMessageUntil) return false;
    strMessage.clear();
    nMessageUntil = NO_MESSAGE;
    Compose();
    return true;
}

// Ctrl+L, and a resize ncurses reports itself, draw the whole screen again from nothing.
bool CTerminalDisplay::CImpl::TakeRepaint(const TERMINAL_KEY& key) {
    const bool bControlL = key.kind == TERMINAL_KEY_KIND::Character && key.nCode == CONTROL_L;
    const bool bResize = key.kind == TERMINAL_KEY_KIND::Key && key.nCode == KEY_RESIZE;
    if (!bControlL && !bResize) return false;
    bRepaint = true;
    return true;
}

// Takes one key; true when it ended a paste.
bool CTerminalDisplay::CImpl::Take(const TERMINAL_KEY& key) {
    bool bPasteEnded = false;
    if (TakePaste(key, &bPasteEnded)) return bPasteEnded;
    if (TakeRepaint(key)) return false;
    if (key.kind != TERMINAL_KEY_KIND::Character && key.kind != TERMINAL_KEY_KIND::Key) {
        TakeMouse(key);
        return false;
    }
    std::optional<INPUT_EVENT> event = MeaningOf(key);
    const SURFACE_ID top = Topmost();
    // Keys go to the dialog even while the terminal is too small to show it: Escape
    // closes it at any size, and a key typed while a window is resized is not lost.
    if (!event || top == 0) return false;
    NoteTyping(*event);
    event->surface = top;
    pending.push_back(std::move(*event));
    return false;
}

// Typed characters, Backspace, Delete and a paste work on the text line; Tab and
// Shift+Tab move among the controls. Other keys leave the cursor where it was.
void CTerminalDisplay::CImpl::NoteTyping(const INPUT_EVENT& event) {
    if (event.kind == INPUT_KIND::Text) bTyping = true;
    if (event.kind != INPUT_KIND::KeyDown) return;
    if (event.nVirtKey == VK_BACK || event.nVirtKey == VK_DELETE || (event.bControl && event.nVirtKey == 'V'))
        bTyping = true;
    if (event.nVirtKey == VK_TAB) bTyping = false;
}

// Pasted text is gathered until the paste ends, then pasted as the clipboard; a paste
// whose end never came is dropped whole.
bool CTerminalDisplay::CImpl::TakePaste(const TERMINAL_KEY& key, bool* pEnded) {
    const bool bKey = key.kind == TERMINAL_KEY_KIND::Key;
    if (bKey && key.nCode == TERMINAL_KEY_PASTE_BEGIN) {
        bPasting = true;
        strPasted.clear();
        return true;
    }
    if (!bPasting) return false;
    if (bKey && key.nCode == TERMINAL_KEY_PASTE_CANCEL) {
        bPasting = false;
        strPasted.clear();
        return true;
    }
    if (bKey && key.nCode == TERMINAL_KEY_PASTE_END) {
        bPasting = false;
        strClipboard = std::move(strPasted);
        strPasted.clear();
        Take(TERMINAL_KEY{TERMINAL_KEY_KIND::Character, 'V' - 'A' + 1});
        *pEnded = true;
        return true;
    }
    if (key.kind == TERMINAL_KEY_KIND::Character && strPasted.size() < MAX_PASTE_UNITS) {
        if (key.nCode < 0x10000) {
            strPasted.push_back(static_cast<char16_t>(key.nCode));
        } else {
            strPasted.push_back(static_cast<char16_t>(0xD800 + ((key.nCode - 0x10000) >> 10)));
            strPasted.push_back(static_cast<char16_t>(0xDC00 + ((key.nCode - 0x10000) & 0x3FF)));
        }
    }
    return true;
}

void CTerminalDisplay::CImpl::TakeMouse(const TERMINAL_KEY& key) {
    if (places.empty() || bTooSmall) return;
    const SURFACE_PLACE& top = places.back();
    int x = CellScale::CentreOf(COLUMN_RATIO, key.nCol - top.nCol);
    int y = CellScale::CentreOf(ROW_RATIO, key.nRow - top.nRow);
    if (const SURFACE_RECORD* pRecord = Find(top.id))
        if (const std::optional<POINT> target =
                pRecord->cells.LinkAt(key.nCol - top.nCol, key.nRow - top.nRow)) {
            x = target->x;
            y = target->y;
        }
    auto Add = [&](INPUT_KIND kind) { pending.push_back(INPUT_EVENT{kind, top.id, x, y, 0, false}); };
    switch (key.kind) {
    case TERMINAL_KEY_KIND::MousePress:
        bTyping = false;
        Add(INPUT_KIND::MouseMove);
        Add(INPUT_KIND::MouseDown);
        return;
    case TERMINAL_KEY_KIND::MouseRelease:
        Add(INPUT_KIND::MouseMove);
        Add(INPUT_KIND::MouseUp);
        return;
    case TERMINAL_KEY_KIND::MouseMove:
        Add(INPUT_KIND::MouseMove);
        return;
    default:
        return;
    }
}

CTerminalDisplay::CTerminalDisplay() : m_pImpl(std::make_unique<CImpl>()) {}

CTerminalDisplay::~CTerminalDisplay() { Close(); }

bool CTerminalDisplay::Open(int fdIn, int fdOut, const TERMINAL_OPTIONS& options) {
    if (!m_pImpl->session.Open(fdIn, fdOut, options)) return false;
    m_pImpl->painter.SetCaps(m_pImpl->session.Caps());
    m_pImpl->bHungUp = false;
    return true;
}

void CTerminalDisplay::Close() { m_pImpl->session.Close(); }

SURFACE_ID CTerminalDisplay::CreateSurface(std::u16string_view caption, int nWidth, int nHeight) {
    if (!m_pImpl->session.IsOpen() || nWidth <= 0 || nHeight <= 0) return 0;
    const SURFACE_ID id = m_pImpl->nNextId++;
    SURFACE_RECORD record;
    record.cells.Resize(CellScale::WholeCells(COLUMN_RATIO, nWidth),
                        CellScale::WholeCells(ROW_RATIO, nHeight));
    record.strCaption = caption;
    m_pImpl->surfaces.emplace(id, std::move(record));
    m_pImpl->order.push_back(id);
    return id;
}

// Shown with its first Present: the window system paints it straight after, so the
// terminal never shows an empty frame first.
void CTerminalDisplay::ShowSurface(SURFACE_ID id) {
    if (SURFACE_RECORD* pRecord = m_pImpl->Find(id)) pRecord->bShown = true;
}

void CTerminalDisplay::DestroySurface(SURFACE_ID id) {
    if (!m_pImpl->surfaces.erase(id)) return;
    std::erase(m_pImpl->order, id);
    m_pImpl->Compose();
}

CPainter& CTerminalDisplay::BeginPaint(SURFACE_ID id) {
    SURFACE_RECORD* pRecord = m_pImpl->Find(id);
    m_pImpl->painter.Begin(pRecord ? &pRecord->cells : nullptr);
    return m_pImpl->painter;
}

void CTerminalDisplay::Present(SURFACE_ID id) {
    const SURFACE_RECORD* pRecord = m_pImpl->Find(id);
    if (pRecord && pRecord->bShown) m_pImpl->Compose();
}

FONT_METRICS CTerminalDisplay::GetFontMetrics(const FONT_SPEC& font) { return CellScale::MetricsOf(font); }

// A tool tip's drawing is taken off again: its text goes to the status line instead.
void CTerminalDisplay::OnWindowPainted(HWND hWnd, int, std::u16string_view) {
    const WINDOW_RECORD* pWindow = GetWindowSystem().Find(hWnd);
    if (pWindow && pWindow->windowClass == WINDOW_CLASS::ToolTip)
        m_pImpl->painter.Undo();
    else
        m_pImpl->painter.Commit();
}

std::u16string CTerminalDisplay::GetClipboardText(std::size_t nMaxUnits) {
    return m_pImpl->strClipboard.substr(0, nMaxUnits);
}

void CTerminalDisplay::SetClipboardText(std::u16string_view text) {
    m_pImpl->strClipboard = text;
    m_pImpl->session.SetClipboard(Utf16ToUtf8(text));
}

std::optional<INPUT_EVENT> CTerminalDisplay::WaitInputWhileBusy(std::uint64_t nDeadlineMs) {
    m_pImpl->bBusy = true;
    std::optional<INPUT_EVENT> event = WaitInput(nDeadlineMs);
    m_pImpl->bBusy = false;
    return event;
}

std::optional<INPUT_EVENT> CTerminalDisplay::WaitInput(std::uint64_t nDeadlineMs) {
    CImpl& impl = *m_pImpl;
    if (!impl.session.IsOpen()) return std::nullopt;
    for (;;) {
        if (!impl.pending.empty()) {
            const INPUT_EVENT event = impl.pending.front();
            impl.pending.pop_front();
            return event;
        }
        // A terminal that has gone away asks each dialog in turn to close.
        if (impl.bHungUp) {
            if (impl.Topmost() == 0) return std::nullopt;
            return INPUT_EVENT{INPUT_KIND::Close, impl.Topmost()};
        }
        if (impl.ReadAvailable()) continue;
        // A test's next step waits until what the terminal sent so far is resolved, and
        // until a busy handler's sleep is over.
        if (!impl.bBusy && !impl.session.IsHoldingInput() && impl.onIdle && impl.onIdle()) continue;
        CClock& clock = GetClock();
        const std::uint64_t nNow = clock.NowMs();
        if (impl.ExpireMessage(nNow)) continue;
        if (nDeadlineMs != UINT64_MAX && nNow >= nDeadlineMs) return std::nullopt;
        // The wait ends at the caller's deadline, or sooner to take a message down or to
        // resolve input held for its rest.
        const TERMINAL_WAIT wait = impl.session.WaitUntil(std::min(nDeadlineMs, impl.nMessageUntil));
        if (wait == TERMINAL_WAIT::HangUp) impl.bHungUp = true;
        // On the virtual clock the wait moved time on: at the deadline, the caller's
        // timers come before anything else.
        if (wait == TERMINAL_WAIT::Timeout && clock.IsVirtual() && clock.NowMs() >= nDeadlineMs)
            return std::nullopt;
    }
}

int CTerminalDisplay::Cols() const { return m_pImpl->session.Cols(); }

int CTerminalDisplay::Rows() const { return m_pImpl->session.Rows(); }

void CTerminalDisplay::ShowText(std::u16string_view title, std::u16string_view text) {
    if (!m_pImpl->session.IsOpen()) return;
    RunTextPager(m_pImpl->session, title, text);
    m_pImpl->Compose();
}

void CTerminalDisplay::SetIdleHook(std::function<bool()> fn) { m_pImpl->onIdle = std::move(fn); }

void CTerminalDisplay::SetPresentHook(std::function<void()> fn) { m_pImpl->onPresent = std::move(fn); }
