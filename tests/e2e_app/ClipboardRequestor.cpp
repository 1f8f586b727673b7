// clipboard_requestor: asks the X clipboard's owner for its text and quits before the
// answer can arrive, so the owner answers a window that is gone. A program that owns the
// clipboard must live through that as through any other request.
//
// Exit status: 0 when the request was sent, 2 with no display, 3 when nobody owns the
// clipboard.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) {
        std::fprintf(stderr, "clipboard_requestor: no display\n");
        return 2;
    }
    const Atom clipboard = XInternAtom(pDisplay, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(pDisplay, "UTF8_STRING", False);
    const Atom property = XInternAtom(pDisplay, "CLIPBOARD_REQUESTOR", False);
    if (XGetSelectionOwner(pDisplay, clipboard) == None) {
        std::fprintf(stderr, "clipboard_requestor: nobody owns the clipboard\n");
        XCloseDisplay(pDisplay);
        return 3;
    }
    const Window window = XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(pDisplay, clipboard, utf8, property, window, CurrentTime);
    // Closing flushes the request and then ends the window with the connection.
    XCloseDisplay(pDisplay);
    return 0;
}
