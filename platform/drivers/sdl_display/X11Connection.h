// SDL's connection to the X server, for the few things the driver asks of X itself, and
// the wait for input on it.
//
// SDL 2.26's event wait (SDL_WaitEvent) is woken, whenever an event is pushed while it
// waits, by a message that SDL sends through a second connection of its own to the
// newest window. The main thread pushes events too while it waits (it turns the X events
// it reads into SDL events inside the wait), so such messages are sent right up to the
// moment a window is destroyed; the server may take one after the window is gone, and
// the error for it is read only when SDL closes that second connection at exit, after
// it has put Xlib's fatal handler back: "BadWindow ... X_SendEvent", exit status 1. On X11
// the driver therefore waits on the connection itself and takes SDL's events without
// waiting, so no wake-up message is ever sent.
#pragma once

struct SDL_Window;
struct _XDisplay;

struct X11_WINDOW {
    _XDisplay* pDisplay{nullptr};
    unsigned long window{0};
};

// The X window behind an SDL window; a null display when SDL does not run on X11.
X11_WINDOW X11WindowOf(SDL_Window* pWindow);

// Sends what is buffered and blocks until the connection has something to read or
// nTimeoutMs passes (negative: no time limit). Call once SDL has taken every event Xlib
// had read (SDL_PollEvent until it returns 0), so that nothing already read waits.
// The accessibility bridge's descriptors are waited on with the connection; true when
// the bridge did work, which may have posted messages for the message loop.
bool WaitForX11(_XDisplay* pDisplay, int nTimeoutMs);
