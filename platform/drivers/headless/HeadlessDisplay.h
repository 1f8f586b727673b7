// The display driver for tests: the same drawing as the real window, into a memory
// surface, with scripted input and a record of what was painted.
//
// A test installs it (and the virtual clock), queues a script, then runs the dialog:
//
//     CVirtualClock clock;        CScopedClock clockScope(clock);
//     CHeadlessDisplay display;   CScopedDisplayDriver displayScope(display.Driver());
//     display.Click(IDC_KEY_1);  display.Type(u"2");  display.Chord(FCONTROL, 'R');
//     display.Close();
//     dialog.DoModal();
//
// Each step is taken when the message loop asks for its next message and the queue is
// empty, so steps queue behind a long handler exactly as a person's taps do. Between
// steps the virtual clock runs on to the next timer only when Wait asks for time to pass.
// When the script runs out while a modal loop still waits, the driver closes the active
// window, so a test never hangs.
#pragma once

#include "platform/base/Types.h"
#include "platform/drivers/surface/DisplayScale.h"
#include "platform/string/CString.h"
#include "platform/window/DisplayDriver.h"
#include "platform/window/Shortcuts.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct PAINT_RECORD {
    std::uint64_t nTimeMs{0}; // virtual time of the paint
    HWND hWnd{nullptr};       // the window painted
    int nCtrlID{0};           // its control identifier (0 for a top-level window)
    CString strText;          // its text when painted
};

class CHeadlessDisplay {
public:
    // A display of the given density (96 dpi, pixel factor 1, unless told).
    explicit CHeadlessDisplay(const DISPLAY_SCALE& scale = DISPLAY_SCALE{});
    ~CHeadlessDisplay();
    CHeadlessDisplay(const CHeadlessDisplay&) = delete;
    CHeadlessDisplay& operator=(const CHeadlessDisplay&) = delete;

    // Script steps, taken in order; each acts on the active (topmost enabled) window,
    // except the keys and text, which go to KeyboardWindow().
    void Click(int nCtrlID);              // press and release inside control nCtrlID
    void ClickCommandBar(int nCommandID); // press and release on the command-bar button
    void ClickAt(int x, int y);           // press and release at client point (x, y)
    void Hover(int x, int y);             // the pointer moves to (x, y) and rests there
    void Wheel(int nNotches);             // the wheel turns; positive away from the person
    void Key(UINT nVirtKey, bool bShift = false);
    // A key with the modifiers held (FSHIFT, FCONTROL, FALT), as for a shortcut.
    void Chord(BYTE fModifiers, UINT nVirtKey);
    // Text as a keyboard layout typed it: "#" is "#", whichever keys made it.
    void Type(std::u16string_view text);
    void Wait(DWORD nMs);                // let nMs of virtual time pass (timers fire)
    void Close();                        // the window's close request
    void Call(std::function<void()> fn); // run fn at this point of the script
    // From now on the script also runs while a handler sleeps (a replay between its tones),
    // as the real drivers read a person's input and the desktop's requests then: its input
    // is kept until the handler returns, a Call runs then and there, a Wait lets no more
    // than the sleep's time pass. Without it, every step waits until the handler returns.
    void RunScriptWhileBusy();

    // The clipboard the program reads and writes; empty when it holds no text.
    void SetClipboardText(std::u16string text);
    const std::u16string& ClipboardText() const;

    // Every paint of every window, oldest first.
    const std::vector<PAINT_RECORD>& Paints() const;
    // The paints of control nCtrlID only.
    std::vector<PAINT_RECORD> PaintsOf(int nCtrlID) const;
    void ClearPaints();

    // The top-level window the keyboard goes to, as a display with no window manager
    // gives it: the one last shown or activated; none once that one is destroyed.
    HWND KeyboardWindow() const;
    // The window that top-level window hWnd was shown over as its modal dialog, if any.
    HWND OwnerWindow(HWND hWnd) const;

    // Writes the current contents of top-level window hWnd (the active one if null) as a PNG.
    bool SaveScreenshot(const std::string& path, HWND hWnd = nullptr) const;

    CDisplayDriver& Driver();

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_pImpl;
};
