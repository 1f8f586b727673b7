// SDL windows over memory surfaces. Events are mapped to input: the pointer and the
// wheel here, the keyboard and typed text in KeyInput.cpp; everything else SDL reports is
// either handled here (an exposed window is shown again) or dropped.
#include "platform/drivers/sdl_display/SdlDisplay.h"

#include "platform/access/AccessBridge.h"
#include "platform/base/Clock.h"
#include "platform/base/Messages.h"
#include "platform/drivers/sdl_display/AccessKeys.h"
#include "platform/drivers/sdl_display/BridgeWatch.h"
#include "platform/drivers/sdl_display/ClaimedWindow.h"
#include "platform/drivers/sdl_display/Clipboard.h"
#include "platform/drivers/sdl_display/ClipboardHandOff.h"
#include "platform/drivers/sdl_display/DesktopScale.h"
#include "platform/drivers/sdl_display/KeyInput.h"
#include "platform/drivers/sdl_display/ProgramIcon.h"
#include "platform/drivers/sdl_display/VideoBackend.h"
#include "platform/drivers/sdl_display/WindowCanvas.h"
#include "platform/drivers/sdl_display/WindowHints.h"
#include "platform/drivers/sdl_display/WindowRoom.h"
#include "platform/drivers/sdl_display/WindowStacking.h"
#include "platform/drivers/sdl_display/X11Connection.h"
#include "platform/drivers/sdl_display/XErrors.h"
#include "platform/drivers/surface/FontCache.h"
#include "platform/drivers/surface/SurfacePainter.h"
#include "platform/string/Utf8.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

constexpr int SURFACE_DEPTH = 32;

struct CWindowRecord {
    SDL_Window* pWindow{nullptr};
    SDL_Window* pOwner{nullptr}; // of a modal dialog
    SURFACE_PIXELS pixels;
    SDL_Surface* pPixels{nullptr}; // SDL's view of the pixels above, for the canvas
    CWindowCanvas canvas;
    bool bShown{false};
    bool bPainted{false};
    bool bIconSizes{false}; // its icon in every size given
    bool bResizable{false};
};

// The events that other threads push (SDL's audio threads report devices coming and
// going) mean nothing to the window system: they are not queued at all, so no other
// thread wakes SDL's event wait, where it is used (X11Connection.h says why it is not
// on X11), by a message to a window the main thread may be destroying.
void IgnoreEventsOfOtherThreads() {
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
}

// SDL's window units are device pixels on X11 and the output's logical units on a scaled
// Wayland output: the window system's are always device pixels.
std::optional<INPUT_EVENT> MouseEvent(INPUT_KIND kind, Uint32 nWindowId, int x, int y, int nUnitPixels) {
    return INPUT_EVENT{kind, nWindowId, x * nUnitPixels, y * nUnitPixels, 0, false};
}

// A turn of the wheel, in notches away from the person whichever way the desktop's
// setting flips it.
std::optional<INPUT_EVENT> WheelEvent(const SDL_MouseWheelEvent& event) {
    const int nNotches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    if (nNotches == 0) return std::nullopt;
    INPUT_EVENT input{INPUT_KIND::Wheel, event.windowID};
    input.nWheelDelta = nNotches * WHEEL_DELTA;
    return input;
}

} // namespace

struct CSdlDisplay::CImpl {
    CFontCache fonts;
    CSurfacePainter painter{fonts};
    std::map<SURFACE_ID, CWindowRecord> windows;
    SDL_Surface* pIcon{nullptr};
    bool bVideoTried{false};
    bool bVideoReady{false};
    VIDEO_BACKEND backend;
    int nUnitPixels{1}; // device pixels per SDL window unit
    bool bPresentFailed{false};
    bool bFailed{false}; // no display opened, or no first window made on it
    bool bMadeWindow{false};
    bool bFrameShown{false}; // a window's pixels have reached the screen
    // The icon at every size, made at the first idle moment with a frame on screen (it is
    // some 90,000 pixels, not worth a later first frame) and given to every X11 window.
    std::vector<unsigned long> iconSizes;
    bool bIconSizesMade{false};
    _XDisplay* pXDisplay{nullptr};   // SDL's X connection, waited on directly (X11Connection.h)
    unsigned long clipboardOwner{0}; // SDL's X window that holds what the program copied
    CBridgeWatch watch;              // elsewhere, the accessibility bridge's descriptors
    Uint32 nWakeEvent{0};

    ~CImpl() {
        HandOffClipboard();
        if (!windows.empty()) GiveFocusBack(windows.begin()->second.pWindow);
        for (auto& [id, record] : windows)
            Release(record);
        SDL_FreeSurface(pIcon);
        if (bVideoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static void Release(CWindowRecord& record) {
        record.canvas.Release();
        SDL_DestroyWindow(record.pWindow);
        SDL_FreeSurface(record.pPixels);
    }

    CWindowRecord* Find(SURFACE_ID id) {
        auto it = windows.find(id);
        return it == windows.end() ? nullptr : &it->second;
    }

    bool StartVideo();
    void GiveIconSizes();
    // Once the program's last window goes: what it copied, to the clipboard manager.
    void HandOffClipboard() {
        HandClipboardToManager(pXDisplay, clipboardOwner);
        clipboardOwner = 0;
    }
    void SetScale(const DISPLAY_SCALE& scale);
    std::optional<WINDOW_SIZE> Room() { return FirstDisplayRoom(nUnitPixels, fonts.Scale().nPixels); }
    void ReportNoWindow();
    void Show(CWindowRecord& record);
    bool WaitWithBridge(int nWaitMs, std::optional<SDL_Event>& got);
    // bBusy: a handler is sleeping, so the wait ends only with input or the deadline.
    std::optional<INPUT_EVENT> NextInput(std::uint64_t nDeadlineMs, bool bBusy);
    std::optional<INPUT_EVENT> Map(const SDL_Event& event);
    std::optional<INPUT_EVENT> MapWindowEvent(const SDL_WindowEvent& event);
    std::optional<INPUT_EVENT> Resize(SURFACE_ID id, CWindowRecord& record);
    bool MakePixels(CWindowRecord& record, int nWidth, int nHeight);
};

bool CSdlDisplay::CImpl::StartVideo() {
    if (bVideoTried) return bVideoReady;
    bVideoTried = true;
    // Keep the default end on SIGINT and SIGTERM: the dialog never asks SDL for a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    backend = StartVideoBackend();
    bFailed = !backend.bStarted;
    if (!backend.bStarted) return false;
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) InstallXErrorHandlers(std::getenv("DISPLAY"));
    IgnoreEventsOfOtherThreads();
    bVideoReady = true;
    const DISPLAY_SCALE scale = ReadDesktopScale();
    fonts.UseMatchCache(CFontMatchCache::UserPath());
    fonts.CheckApart();
    SetScale(scale);
    if (backend.bRenderer) nUnitPixels = scale.nPixels;
    pIcon = CreateProgramIcon();
    return true;
}

void CSdlDisplay::CImpl::GiveIconSizes() {
    if (!bIconSizesMade) {
        iconSizes = ProgramIconSizesForX11();
        bIconSizesMade = true;
    }
    for (auto& [id, record] : windows) {
        if (record.bIconSizes) continue;
        SetWindowIcons(X11WindowOf(record.pWindow), iconSizes);
        record.bIconSizes = true;
    }
}

// The retained pixels at a size, and the canvas that shows them.
bool CSdlDisplay::CImpl::MakePixels(CWindowRecord& record, int nWidth, int nHeight) {
    record.canvas.Release();
    SDL_FreeSurface(record.pPixels);
    record.pixels = SURFACE_PIXELS(nWidth, nHeight);
    // The painter's pixels are SDL's RGB888 as they are; the canvas converts them for the window.
    record.pPixels =
        SDL_CreateRGBSurfaceWithFormatFrom(record.pixels.pixels.data(), nWidth, nHeight, SURFACE_DEPTH,
                                           nWidth * int(sizeof(std::uint32_t)), SDL_PIXELFORMAT_RGB888);
    return record.pPixels && record.canvas.Attach(record.pWindow, backend.bRenderer, nWidth, nHeight);
}

// The person resized a resizable window: its pixels follow, and the window system is told.
std::optional<INPUT_EVENT> CSdlDisplay::CImpl::Resize(SURFACE_ID id, CWindowRecord& record) {
    int nWidth = 0, nHeight = 0;
    SDL_GetWindowSize(record.pWindow, &nWidth, &nHeight);
    nWidth *= nUnitPixels;
    nHeight *= nUnitPixels;
    if (nWidth <= 0 || nHeight <= 0 || (nWidth == record.pixels.nWidth && nHeight == record.pixels.nHeight))
        return std::nullopt;
    if (!MakePixels(record, nWidth, nHeight)) {
        ReportNoWindow();
        return std::nullopt;
    }
    return INPUT_EVENT{INPUT_KIND::Resized, id, nWidth, nHeight};
}

void CSdlDisplay::CImpl::SetScale(const DISPLAY_SCALE& scale) {
    fonts.SetScale(scale);
    painter.SetPixelScale(scale.nPixels);
}

// A display that opens but gives the program no first window is as good as none.
void CSdlDisplay::CImpl::ReportNoWindow() {
    std::fprintf(stderr, "tonquil: cannot make a window on %s (%s)\n", SDL_GetCurrentVideoDriver(),
                 SDL_GetError());
    if (!bMadeWindow) bFailed = true;
}

// Copies the retained pixels to the window and puts them on screen.
void CSdlDisplay::CImpl::Show(CWindowRecord& record) {
    if (record.canvas.Present(record.pPixels)) {
        bFrameShown = true;
        return;
    }
    // Said once: a window that cannot be drawn now will not be drawn later either.
    if (!bPresentFailed) std::fprintf(stderr, "tonquil: cannot draw the window (%s)\n", SDL_GetError());
    bPresentFailed = true;
}

CSdlDisplay::CSdlDisplay() : m_pImpl(std::make_unique<CImpl>()) {}

CSdlDisplay::~CSdlDisplay() = default;

bool CSdlDisplay::OpenVideo() { return m_pImpl->StartVideo(); }

SURFACE_ID CSdlDisplay::CreateSurface(std::u16string_view caption, int nWidth, int nHeight) {
    if (nWidth <= 0 || nHeight <= 0 || !m_pImpl->StartVideo()) return 0;
    // On a scaled Wayland output the window is sized in logical units (rounded up) and its
    // renderer draws in device pixels.
    const int nUnit = m_pImpl->nUnitPixels;
    const Uint32 dwFlags = SDL_WINDOW_HIDDEN | (m_pImpl->backend.bRenderer ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    SDL_Window* pWindow =
        SDL_CreateWindow(Utf16ToUtf8(caption).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         (nWidth + nUnit - 1) / nUnit, (nHeight + nUnit - 1) / nUnit, dwFlags);
    if (!pWindow) {
        m_pImpl->ReportNoWindow();
        return 0;
    }
    const SURFACE_ID id = SDL_GetWindowID(pWindow);
    // The record stays where the map puts it, so SDL's view of its pixels stays valid.
    CWindowRecord& record = m_pImpl->windows[id];
    record.pWindow = pWindow;
    if (!m_pImpl->MakePixels(record, nWidth, nHeight)) {
        m_pImpl->ReportNoWindow();
        CImpl::Release(record);
        m_pImpl->windows.erase(id);
        return 0;
    }
    m_pImpl->bMadeWindow = true;
    if (m_pImpl->pIcon) SDL_SetWindowIcon(pWindow, m_pImpl->pIcon);
    if (!m_pImpl->pXDisplay) m_pImpl->pXDisplay = X11WindowOf(pWindow).pDisplay;
    return id;
}

void CSdlDisplay::ShowSurface(SURFACE_ID id) {
    CWindowRecord* pRecord = m_pImpl->Find(id);
    if (!pRecord || pRecord->bShown) return;
    ShowWindow(pRecord->pWindow, pRecord->pOwner);
    pRecord->bShown = true;
    // Whatever was painted before the window was shown appears with it.
    if (pRecord->bPainted) m_pImpl->Show(*pRecord);
}

POINT CSdlDisplay::GetSurfaceOrigin(SURFACE_ID id) {
    CWindowRecord* pRecord = m_pImpl->Find(id);
    if (!pRecord) return POINT{};
    int x = 0, y = 0;
    SDL_GetWindowPosition(pRecord->pWindow, &x, &y);
    return POINT{x * m_pImpl->nUnitPixels, y * m_pImpl->nUnitPixels};
}

void CSdlDisplay::SetSurfaceOwner(SURFACE_ID id, SURFACE_ID owner) {
    CWindowRecord* pModal = m_pImpl->Find(id);
    CWindowRecord* pOwner = m_pImpl->Find(owner);
    if (!pModal || !pOwner || pModal == pOwner) return;
    pModal->pOwner = pOwner->pWindow;
    MakeModalFor(pModal->pWindow, pOwner->pWindow);
}

void CSdlDisplay::ActivateSurface(SURFACE_ID id) {
    CWindowRecord* pRecord = m_pImpl->Find(id);
    if (pRecord && pRecord->bShown) ActivateWindow(pRecord->pWindow);
}

void CSdlDisplay::ClaimSurface(SURFACE_ID id, std::string_view strName) {
    if (CWindowRecord* pRecord = m_pImpl->Find(id)) ClaimWindow(X11WindowOf(pRecord->pWindow), strName);
}

bool CSdlDisplay::BringClaimedForward(std::string_view strName) {
    if (!m_pImpl->StartVideo() || std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return false;
    return ActivateClaimedWindow(strName);
}

void CSdlDisplay::AllowSurfaceResize(SURFACE_ID id, int nMinWidth, int nMinHeight) {
    CWindowRecord* pRecord = m_pImpl->Find(id);
    if (!pRecord) return;
    const int nUnit = m_pImpl->nUnitPixels;
    SDL_SetWindowResizable(pRecord->pWindow, SDL_TRUE);
    SDL_SetWindowMinimumSize(pRecord->pWindow, std::max(1, nMinWidth / nUnit),
                             std::max(1, nMinHeight / nUnit));
    pRecord->bResizable = true;
}

bool CSdlDisplay::DisplayFailed() const { return m_pImpl->bFailed; }

void CSdlDisplay::DestroySurface(SURFACE_ID id) {
    auto it = m_pImpl->windows.find(id);
    if (it == m_pImpl->windows.end()) return;
    if (m_pImpl->windows.size() == 1) {
        m_pImpl->HandOffClipboard();
        GiveFocusBack(it->second.pWindow);
    }
    CImpl::Release(it->second);
    m_pImpl->windows.erase(it);
}

CPainter& CSdlDisplay::BeginPaint(SURFACE_ID id) {
    CWindowRecord* pRecord = m_pImpl->Find(id);
    if (pRecord) pRecord->bPainted = true;
    m_pImpl->painter.Begin(pRecord ? &pRecord->pixels : nullptr);
    return m_pImpl->painter;
}

void CSdlDisplay::Present(SURFACE_ID id) {
    CWindowRecord* pRecord = m_pImpl->Find(id);
    if (pRecord && pRecord->bShown) m_pImpl->Show(*pRecord);
}

// The fonts follow the display's density, so the display opens before the first measure.
FONT_METRICS CSdlDisplay::GetFontMetrics(const FONT_SPEC& font) {
    m_pImpl->StartVideo();
    return m_pImpl->fonts.GetMetrics(font);
}

int CSdlDisplay::GetPixelScale() {
    m_pImpl->StartVideo();
    return m_pImpl->fonts.Scale().nPixels;
}

std::u16string CSdlDisplay::GetClipboardText(std::size_t nMaxUnits) {
    if (!m_pImpl->bVideoReady) return {};
    return ReadSelectionText(SELECTION::Clipboard, nMaxUnits, m_pImpl->pXDisplay, m_pImpl->clipboardOwner);
}

std::u16string CSdlDisplay::GetPrimarySelectionText(std::size_t nMaxUnits) {
    if (!m_pImpl->bVideoReady) return {};
    return ReadSelectionText(SELECTION::Primary, nMaxUnits, m_pImpl->pXDisplay, m_pImpl->clipboardOwner);
}

void CSdlDisplay::SetClipboardText(std::u16string_view text) {
    if (!m_pImpl->bVideoReady) return;
    WriteClipboardText(text);
    m_pImpl->clipboardOwner = ClipboardOwner(m_pImpl->pXDisplay);
}

int CSdlDisplay::GetTextWidth(const FONT_SPEC& font, std::u16string_view text) {
    return m_pImpl->fonts.TextWidth(font, text);
}

bool CSdlDisplay::CanDrawCharacter(const FONT_SPEC& font, char32_t cp) {
    return m_pImpl->fonts.HasGlyph(font, cp);
}

std::optional<WINDOW_SIZE> CSdlDisplay::GetWindowRoom() {
    if (!m_pImpl->StartVideo()) return std::nullopt;
    return m_pImpl->Room();
}

void CSdlDisplay::FitDensity(const std::function<WINDOW_SIZE()>& largestWindow) {
    CImpl& impl = *m_pImpl;
    if (!impl.StartVideo() || impl.bMadeWindow || impl.backend.bRenderer) return;
    const int nAsked = impl.fonts.Scale().nDpi;
    auto fits = [&](int nDpi) {
        impl.SetScale(DISPLAY_SCALE::ForDpi(nDpi));
        const std::optional<WINDOW_SIZE> room = impl.Room();
        return !room || FitsIn(largestWindow(), *room);
    };
    if (nAsked <= DISPLAY_SCALE::BASE_DPI || fits(nAsked)) return;
    // Below the ordinary density nothing is drawn, so there the windows stand as they are.
    const int nDrawn = fits(DISPLAY_SCALE::BASE_DPI)
                           ? HighestFittingDpi(DISPLAY_SCALE::BASE_DPI, nAsked, fits)
                           : DISPLAY_SCALE::BASE_DPI;
    impl.SetScale(DISPLAY_SCALE::ForDpi(nDrawn));
    const std::optional<WINDOW_SIZE> area = FirstDisplayWorkArea(impl.nUnitPixels);
    if (area)
        std::fprintf(
            stderr,
            "tonquil: at %d dpi the windows would be larger than the screen's work area (%ld x %ld); "
            "they are drawn at %d dpi\n",
            nAsked, long(area->nWidth), long(area->nHeight), nDrawn);
}

std::optional<INPUT_EVENT> CSdlDisplay::WaitInput(std::uint64_t nDeadlineMs) {
    if (!m_pImpl->bVideoReady) return std::nullopt;
    // Idle with a frame on screen: the time for the fonts' own upkeep.
    if (m_pImpl->bFrameShown) {
        m_pImpl->fonts.OnIdle();
        if (m_pImpl->pXDisplay) m_pImpl->GiveIconSizes();
    }
    return m_pImpl->NextInput(nDeadlineMs, false);
}

// SDL answers the window manager's pings and other programs' clipboard requests as it
// reads the X connection, and an exposed window is shown again in Map: waiting for input
// is all it takes to keep the desktop answered.
std::optional<INPUT_EVENT> CSdlDisplay::WaitInputWhileBusy(std::uint64_t nDeadlineMs) {
    if (!m_pImpl->bVideoReady) return std::nullopt;
    return m_pImpl->NextInput(nDeadlineMs, true);
}

std::optional<INPUT_EVENT> CSdlDisplay::CImpl::NextInput(std::uint64_t nDeadlineMs, bool bBusy) {
    for (;;) {
        SDL_Event event;
        if (pXDisplay) {
            while (SDL_PollEvent(&event))
                if (std::optional<INPUT_EVENT> input = Map(event)) return input;
        }
        int nWaitMs = -1;
        if (nDeadlineMs != UINT64_MAX) {
            const std::uint64_t nNow = GetClock().NowMs();
            if (nNow >= nDeadlineMs) return std::nullopt;
            const std::uint64_t nWait = nDeadlineMs - nNow;
            nWaitMs = nWait > INT_MAX ? INT_MAX : static_cast<int>(nWait);
        }
        if (pXDisplay) {
            // Work the accessibility bridge did may have posted messages for the loop; a
            // busy handler's sleep leaves them queued until it returns.
            if (WaitForX11(pXDisplay, nWaitMs) && !bBusy) return std::nullopt;
            continue;
        }
        std::optional<SDL_Event> got;
        const bool bBridgeWorked = WaitWithBridge(nWaitMs, got);
        std::optional<INPUT_EVENT> input = got ? Map(*got) : std::nullopt;
        if (input || (bBridgeWorked && !bBusy)) return input;
    }
}

// SDL's wait, with the accessibility bridge's descriptors watched beside it when it has
// any (BridgeWatch.h). True when the bridge did work.
bool CSdlDisplay::CImpl::WaitWithBridge(int nWaitMs, std::optional<SDL_Event>& got) {
    CAccessBridge& bridge = GetAccessBridge();
    std::vector<pollfd> fds;
    // The bridge's own time limit counts too: work it has ready, or a timer of its own.
    nWaitMs = bridge.PrepareWait(fds, nWaitMs);
    if (!fds.empty()) {
        if (!nWakeEvent) nWakeEvent = SDL_RegisterEvents(1);
        watch.Start(fds, nWakeEvent);
    }
    SDL_Event event;
    const int nGot = nWaitMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, nWaitMs);
    // Timed out (the deadline is checked by the caller), interrupted, or the watch's wake-up.
    if (nGot && !watch.IsWake(event.type)) got = event;
    if (!fds.empty()) fds = watch.Stop();
    return bridge.FinishWait(fds);
}

std::optional<INPUT_EVENT> CSdlDisplay::CImpl::Map(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_MIDDLE)
            return MouseEvent(INPUT_KIND::MiddleClick, event.button.windowID, event.button.x, event.button.y,
                              nUnitPixels);
        if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
        return MouseEvent(event.type == SDL_MOUSEBUTTONDOWN ? INPUT_KIND::MouseDown : INPUT_KIND::MouseUp,
                          event.button.windowID, event.button.x, event.button.y, nUnitPixels);
    case SDL_MOUSEMOTION:
        return MouseEvent(INPUT_KIND::MouseMove, event.motion.windowID, event.motion.x, event.motion.y,
                          nUnitPixels);
    case SDL_MOUSEWHEEL:
        return WheelEvent(event.wheel);
    case SDL_KEYDOWN:
        // A screen reader's listeners hear every key first, and may keep it for themselves.
        if (GetAccessBridge().OnKey(AccessKeyOf(event.key, pXDisplay))) return std::nullopt;
        return KeyDownEvent(event.key);
    case SDL_KEYUP:
        GetAccessBridge().OnKey(AccessKeyOf(event.key, pXDisplay));
        return std::nullopt;
    case SDL_TEXTINPUT:
        return TextEvent(event.text);
    case SDL_WINDOWEVENT:
        return MapWindowEvent(event.window);
    default:
        return std::nullopt;
    }
}

std::optional<INPUT_EVENT> CSdlDisplay::CImpl::MapWindowEvent(const SDL_WindowEvent& event) {
    CWindowRecord* pRecord = Find(event.windowID);
    if (!pRecord) return std::nullopt;
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        if (pRecord->bShown) Show(*pRecord);
        return std::nullopt;
    case SDL_WINDOWEVENT_CLOSE:
        return INPUT_EVENT{INPUT_KIND::Close, event.windowID};
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (pRecord->bResizable) return Resize(event.windowID, *pRecord);
        return std::nullopt;
    default:
        // On Wayland the decorations are drawn by libdecor on surfaces of their own, which
        // appear only with the window's next commit; it redraws them when the window is
        // activated or enters an output, and tells SDL no more than this event.
        if (backend.bRenderer && pRecord->bShown) Show(*pRecord);
        return std::nullopt;
    }
}
