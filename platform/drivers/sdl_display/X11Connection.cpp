#include "platform/drivers/sdl_display/X11Connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/access/AccessBridge.h"

#include <poll.h>

#include <vector>

X11_WINDOW X11WindowOf(SDL_Window* pWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return X11_WINDOW{info.info.x11.display, info.info.x11.window};
}

bool WaitForX11(_XDisplay* pDisplay, int nTimeoutMs) {
    XFlush(pDisplay);
    // Events Xlib read while sending are already queued: nothing to wait for.
    if (XEventsQueued(pDisplay, QueuedAlready) > 0) return false;
    // The screen reader's bridge, when one is installed, waits here too.
    std::vector<pollfd> fds{pollfd{ConnectionNumber(pDisplay), POLLIN, 0}};
    CAccessBridge& bridge = GetAccessBridge();
    nTimeoutMs = bridge.PrepareWait(fds, nTimeoutMs);
    // A wait cut short by a signal is harmless: the caller looks at its deadline again.
    // A connection that hangs up is readable, and reading it reports the loss.
    if (poll(fds.data(), fds.size(), nTimeoutMs) < 0)
        for (pollfd& fd : fds)
            fd.revents = 0;
    return bridge.FinishWait(fds);
}
