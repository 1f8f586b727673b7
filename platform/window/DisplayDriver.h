// The seam between the window system and the machine's display and input.
//
// The window system keeps every window, control and message itself; a driver gives it
// top-level surfaces to paint, the font's measures, and the person's input. One
// process-wide driver, which the program's entry chooses from its table of display
// drivers (platform/entry/DriverTables.h): an SDL2 window or the terminal the program
// runs in; tests install the headless driver or one of those themselves. What every
// driver must answer alike is checked by tests/support/DisplayDriverContract.h.
#pragma once

#include "platform/base/Clock.h"
#include "platform/base/DriverSeam.h"
#include "platform/base/Types.h"
#include "platform/window/Painter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// A top-level surface of the driver's, one per top-level window.
using SURFACE_ID = std::uint32_t;

// KeyDown is a key by its virtual code, for keys that act as they are (Tab, Delete, the
// letters of shortcuts); Text is what the keyboard layout typed, so "#" arrives as "#"
// whichever keys made it.
// MiddleClick is a press of the middle button, which on X11 pastes the primary selection.
// Resized: the person made a resizable surface x by y client pixels (its pixels already
// are that size).
enum class INPUT_KIND { MouseDown, MouseUp, MouseMove, KeyDown, Close, Text, Wheel, MiddleClick, Resized };

struct INPUT_EVENT {
    INPUT_KIND kind{INPUT_KIND::MouseMove};
    SURFACE_ID surface{0};
    int x{0}, y{0};        // client pixels, for mouse events
    UINT nVirtKey{0};      // VK_* for KeyDown
    bool bShift{false};    // for KeyDown
    bool bControl{false};  // for KeyDown
    bool bAlt{false};      // for KeyDown
    std::u16string text{}; // for Text: one or more characters
    int nWheelDelta{0};    // for Wheel: WHEEL_DELTA per notch, positive away from the person
};

// The size of a top-level window's client area, in device pixels.
struct WINDOW_SIZE {
    LONG nWidth{0};
    LONG nHeight{0};
};

class CDisplayDriver {
public:
    virtual ~CDisplayDriver() = default;

    // A surface of nWidth x nHeight client pixels with the given caption, not yet shown.
    // 0 when none can be made.
    virtual SURFACE_ID CreateSurface(std::u16string_view caption, int nWidth, int nHeight) = 0;
    virtual void ShowSurface(SURFACE_ID id) = 0;
    virtual void DestroySurface(SURFACE_ID id) = 0;
    // Before it is shown: surface id is a modal dialog of owner's, kept above it and
    // named as its dialog to the desktop.
    virtual void SetSurfaceOwner(SURFACE_ID id, SURFACE_ID owner) {
        (void)id;
        (void)owner;
    }
    // Where the surface's client area lies on the screen, for a screen reader; (0, 0)
    // where the desktop does not say.
    virtual POINT GetSurfaceOrigin(SURFACE_ID id) {
        (void)id;
        return POINT{};
    }
    // Before it is shown: the person may resize surface id, down to nMinWidth x nMinHeight.
    virtual void AllowSurfaceResize(SURFACE_ID id, int nMinWidth, int nMinHeight) {
        (void)id;
        (void)nMinWidth;
        (void)nMinHeight;
    }
    // Brings a shown surface to the front and gives it the keyboard.
    virtual void ActivateSurface(SURFACE_ID id) { (void)id; }
    // One window of a kind on the desktop, whichever process shows it: ClaimSurface names
    // a shown surface the window strName, for as long as it lives; BringClaimedForward
    // brings the window another process named so to the front, and is false when there
    // is none (or the driver cannot tell).
    virtual void ClaimSurface(SURFACE_ID id, std::string_view strName) {
        (void)id;
        (void)strName;
    }
    virtual bool BringClaimedForward(std::string_view strName) {
        (void)strName;
        return false;
    }

    // Painting: a painter for the surface's pixels, then Present to put them on screen.
    virtual CPainter& BeginPaint(SURFACE_ID id) = 0;
    virtual void Present(SURFACE_ID id) = 0;

    virtual FONT_METRICS GetFontMetrics(const FONT_SPEC& font) = 0;
    // Device pixels per pixel of a bitmap, an icon or a one-pixel line: 1 on an ordinary
    // screen, 2 on one of twice its density. Fonts (and so dialog units) scale on their own.
    virtual int GetPixelScale() { return 1; }
    // The width text takes on one line in font, in pixels. Unless the driver measures
    // glyphs, every character is the font's average width, as a terminal's cells are.
    virtual int GetTextWidth(const FONT_SPEC& font, std::u16string_view text) {
        return GetFontMetrics(font).nAveCharWidth * static_cast<int>(text.size());
    }

    // The largest client area a top-level window can have and still show whole, with its
    // frame, in the screen's work area (what panels and docks leave free); nullopt when
    // the driver has no screen to ask.
    virtual std::optional<WINDOW_SIZE> GetWindowRoom() { return std::nullopt; }
    // Before the first surface: where the screen cannot hold the program's largest
    // window at the density the desktop asks for, the driver lowers the density until it
    // can (and says so). largestWindow measures that window at the present density; it
    // is called only when the density could be lowered, once for each try. The density
    // never changes once a surface exists, whose measures would change under it.
    virtual void FitDensity(const std::function<WINDOW_SIZE()>& largestWindow) { (void)largestWindow; }

    // Whether text in font shows code point cp as itself, rather than as a box: a driver
    // that does not draw glyphs shows every character it is given.
    virtual bool CanDrawCharacter(const FONT_SPEC& font, char32_t cp) {
        (void)font;
        (void)cp;
        return true;
    }

    // Whether the driver found nowhere to show windows (it said so on stderr): a program
    // that could show none ends with a failure status.
    virtual bool DisplayFailed() const { return false; }

    // The next input event, waiting for it without using the processor until nDeadlineMs
    // of the process clock (UINT64_MAX: no deadline). nullopt when the deadline passed
    // first (a driver on the virtual clock moves it there), or when something other than
    // input happened that the message loop should look at (the test driver's scripted
    // calls). Never polls.
    virtual std::optional<INPUT_EVENT> WaitInput(std::uint64_t nDeadlineMs) = 0;
    // The same wait while a handler keeps the thread busy (a replay sleeping between its
    // tones): the driver answers the desktop meanwhile (pings, clipboard requests, exposed
    // windows shown again from the pixels last presented) and hands over the person's
    // input, which the window system keeps until its handler returns; it does no idle
    // upkeep of its own. nullopt only once the deadline has passed. A driver with no
    // desktop to answer just sleeps until then.
    virtual std::optional<INPUT_EVENT> WaitInputWhileBusy(std::uint64_t nDeadlineMs) {
        CClock& clock = GetClock();
        const std::uint64_t nNow = clock.NowMs();
        if (nNow < nDeadlineMs) clock.SleepMs(static_cast<DWORD>(nDeadlineMs - nNow));
        return std::nullopt;
    }

    // The clipboard's text, cut after nMaxUnits UTF-16 code units so that a huge clipboard
    // costs no more than that; empty when it holds no text. SetClipboardText makes the
    // program the clipboard's owner with that text. A driver with no clipboard has none.
    virtual std::u16string GetClipboardText(std::size_t nMaxUnits) {
        (void)nMaxUnits;
        return {};
    }
    virtual void SetClipboardText(std::u16string_view text) { (void)text; }
    // The same for X11's primary selection (text selected anywhere, pasted with the
    // middle button): SetClipboardText makes the program its owner too, where there is one.
    virtual std::u16string GetPrimarySelectionText(std::size_t nMaxUnits) {
        (void)nMaxUnits;
        return {};
    }

    // Told of each window just painted (nCtrlID 0 for a top-level window), with its text
    // at that moment. The test driver keeps a record of them; others ignore it.
    virtual void OnWindowPainted(HWND hWnd, int nCtrlID, std::u16string_view text) {
        (void)hWnd;
        (void)nCtrlID;
        (void)text;
    }
};

// The process-wide driver, installed by the program's entry (a test: its own).
CDisplayDriver& GetDisplayDriver();
// Installs pDriver (not owned) and returns the driver it replaces.
CDisplayDriver* SetDisplayDriver(CDisplayDriver* pDriver);
// Whether a driver is installed and found nowhere to show windows; false with none.
bool InstalledDisplayFailed();
using CScopedDisplayDriver = CScopedDriver<CDisplayDriver, SetDisplayDriver>;
