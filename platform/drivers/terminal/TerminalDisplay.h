// The display driver for a terminal: the same dialogs, drawn in character cells.
//
// Each top-level surface is a grid of cells that the window system paints through the
// cell painter; every Present composes the shown surfaces on the terminal, centred and
// framed, the newest on top, with a status line (the newest line the program wrote to
// its error stream, for a few seconds; else a command-bar button's tool
// tip, or the keys to use) and refreshes it at once, so a replay shows each bracketed key as it
// sounds. A resize composes the screen again from the surfaces' cells, without the
// window system. Ctrl+L clears the terminal and draws it all again.
//
// Input is read only when the window system asks for it: keys go to the newest surface,
// the pointer's presses, releases and moves too, in its pixels (the centre of the cell
// under the pointer), so a click outside a modal dialog lands on nothing. When the
// terminal hangs up, every dialog is asked to close. Text the terminal marks as pasted
// becomes the clipboard and a paste (Ctrl+V), so it presses the keys it names, whole
// or not at all, exactly as a paste in a window does. Waiting is ppoll(2) on the terminal
// up to the message loop's deadline: an idle keypad uses no processor time. On the
// virtual clock of a test, a wait with nothing to read moves the clock to the deadline.
#pragma once

#include "platform/drivers/terminal/TerminalSession.h"
#include "platform/window/DisplayDriver.h"

#include <functional>
#include <memory>
#include <string_view>

class CTerminalDisplay final : public CDisplayDriver {
public:
    CTerminalDisplay();
    ~CTerminalDisplay() override;
    CTerminalDisplay(const CTerminalDisplay&) = delete;
    CTerminalDisplay& operator=(const CTerminalDisplay&) = delete;

    // Starts on the terminal at fdIn and fdOut; false when they are not a terminal or
    // ncurses cannot drive it, and the terminal is left as it was.
    bool Open(int fdIn, int fdOut, const TERMINAL_OPTIONS& options = {});
    // Puts the terminal back; the destructor does it too.
    void Close();

    SURFACE_ID CreateSurface(std::u16string_view caption, int nWidth, int nHeight) override;
    void ShowSurface(SURFACE_ID id) override;
    void DestroySurface(SURFACE_ID id) override;
    CPainter& BeginPaint(SURFACE_ID id) override;
    void Present(SURFACE_ID id) override;
    FONT_METRICS GetFontMetrics(const FONT_SPEC& font) override;
    std::optional<INPUT_EVENT> WaitInput(std::uint64_t nDeadlineMs) override;
    // While a replay sleeps the terminal is read as when idle (a resize or Ctrl+L draws
    // the screen again at once, a hang-up asks for the close), but the idle hook waits.
    std::optional<INPUT_EVENT> WaitInputWhileBusy(std::uint64_t nDeadlineMs) override;
    void OnWindowPainted(HWND hWnd, int nCtrlID, std::u16string_view text) override;
    // The clipboard is the text last pasted into the terminal or copied from a dialog;
    // a copy goes to the terminal's own clipboard too, where it has one.
    std::u16string GetClipboardText(std::size_t nMaxUnits) override;
    void SetClipboardText(std::u16string_view text) override;

    // The terminal's size in cells (0 before Open).
    int Cols() const;
    int Rows() const;

    // Shows text in a scrolling page until the person leaves it, then the dialogs again.
    void ShowText(std::u16string_view title, std::u16string_view text);

    // For tests: fn runs whenever a wait finds nothing to read, before it blocks; it may
    // write to the terminal's other end, and says whether it did anything (the driver
    // then looks at the terminal again). Another fn runs after every Present.
    void SetIdleHook(std::function<bool()> fn);
    void SetPresentHook(std::function<void()> fn);

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_pImpl;
};
