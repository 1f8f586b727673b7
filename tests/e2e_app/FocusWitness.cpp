// focus_witness: a window of another program's that holds the keyboard, as a terminal
// or an xev window would on an X server with no window manager. It maps a window, takes
// the input focus, prints "ready" and its window id, then prints the key symbol of every
// key press it is given, one a line, until it is ended by a signal.
//
// Exit status: 2 with no display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

int main() {
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) {
        std::fprintf(stderr, "focus_witness: no display\n");
        return 2;
    }
    const Window window = XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 200, 100, 0, 0,
                                              WhitePixel(pDisplay, DefaultScreen(pDisplay)));
    XSelectInput(pDisplay, window, KeyPressMask | StructureNotifyMask);
    XMapWindow(pDisplay, window);
    for (XEvent event; XNextEvent(pDisplay, &event), event.type != MapNotify;) {}
    XSetInputFocus(pDisplay, window, RevertToNone, CurrentTime);
    XSync(pDisplay, False);
    std::printf("ready 0x%lx\n", window);
    std::fflush(stdout);
    for (XEvent event;;) {
        XNextEvent(pDisplay, &event);
        if (event.type != KeyPress) continue;
        const KeySym key = XLookupKeysym(&event.xkey, 0);
        const char* pName = XKeysymToString(key);
        std::printf("%s\n", pName ? pName : "?");
        std::fflush(stdout);
    }
}
