#include "platform/drivers/sdl_display/X11Connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <poll.h>

X11_WINDOW X11WindowOf(SDL_Window* pWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return X11_WINDOW{info.info.x11.display, info.info.x11.window};
}

void WaitForX11(_XDisplay* pDisplay, int nTimeoutMs) {
    XFlush(pDisplay);
    // Events Xlib read while sending are already queued: nothing to wait for.
    if (XEventsQueued(pDisplay, QueuedAlready) > 0) return;
    pollfd connection{ConnectionNumber(pDisplay), POLLIN, 0};
    // A wait cut short by a signal is harmless: the caller looks at its deadline again.
    // A connection that hangs up is readable, and reading it reports the loss.
    poll(&connection, 1, nTimeoutMs);
}
