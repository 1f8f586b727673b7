// Sleep while a handler keeps the dialog's thread busy (a replay between its tones).
//
// Input is not dispatched here: whatever the person does meanwhile is kept, in order, and
// handed to the message loop when it next asks, so taps and keys made during a replay
// take effect after it. The display driver is served all the while, so the desktop is
// never kept waiting: pings are answered, the clipboard is served, an exposed window is
// shown again. A close request (the window's close, or a key that cancels the dialog:
// Escape, a shortcut for IDCANCEL) is the one input taken at once: it ends the wait and
// makes the close pending (ClosePending.h), so the handler runs out at once, the input
// kept before it is dropped, and the message loop closes the window first thing.
//
// Each modal run installs it for as long as it turns the message loop (CScopedBusySleep).
#pragma once

#include "platform/base/Clock.h"
#include "platform/base/Types.h"
#include "platform/window/DisplayDriver.h"

#include <deque>
#include <optional>

class CBusySleep {
public:
    // Waits nMs on the process clock, serving the display driver.
    void Wait(DWORD nMs);
    // The oldest input kept by a wait, for the message loop; nullopt when none is kept.
    std::optional<INPUT_EVENT> TakeInput();
    // The window whose close was asked for during a wait, once; nullptr when none was.
    HWND TakeClose();
    // Forgets what was kept: the run that would have handled it is over.
    void Clear();

private:
    bool IsCloseRequest(const INPUT_EVENT& event) const;
    void Keep(const INPUT_EVENT& event);

    std::deque<INPUT_EVENT> m_kept;
    HWND m_hClose{nullptr};
};

CBusySleep& GetBusySleep();

// Sleep serves the display for the life of the scope; the outermost scope forgets, as it
// ends, whatever input and close were kept.
class CScopedBusySleep {
public:
    CScopedBusySleep();
    ~CScopedBusySleep();
    CScopedBusySleep(const CScopedBusySleep&) = delete;
    CScopedBusySleep& operator=(const CScopedBusySleep&) = delete;

private:
    SLEEP_WAITER m_pfnPrevious{nullptr};
};
