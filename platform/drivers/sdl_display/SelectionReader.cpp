#include "platform/drivers/sdl_display/SelectionReader.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <poll.h>

namespace {

using CLOCK = std::chrono::steady_clock;

// The next event for window of type nType (and, for PropertyNotify, a new value of
// property), waiting no later than deadline.
bool WaitForEvent(Display* pDisplay, Window window, int nType, Atom property, CLOCK::time_point deadline,
                  XEvent* pEvent) {
    for (;;) {
        while (XPending(pDisplay) > 0) {
            XNextEvent(pDisplay, pEvent);
            if (pEvent->xany.window != window || pEvent->type != nType) continue;
            if (nType == PropertyNotify &&
                (pEvent->xproperty.atom != property || pEvent->xproperty.state != PropertyNewValue))
                continue;
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - CLOCK::now()).count();
        if (left <= 0) return false;
        pollfd connection{ConnectionNumber(pDisplay), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left));
    }
}

// Takes the property's value off window (deleting it, which asks an INCR owner for the
// next piece), appending at most nMaxBytes - text's size bytes; its type in *pType.
void TakeProperty(Display* pDisplay, Window window, Atom property, std::size_t nMaxBytes, std::string* pText,
                  Atom* pType) {
    int nFormat = 0;
    unsigned long nItems = 0, nAfter = 0;
    unsigned char* pData = nullptr;
    const long nLongs = static_cast<long>((nMaxBytes - pText->size()) / 4 + 1);
    *pType = None;
    if (XGetWindowProperty(pDisplay, window, property, 0, nLongs, True, AnyPropertyType, pType, &nFormat,
                           &nItems, &nAfter, &pData) != Success)
        return;
    if (pData && nFormat == 8) pText->append(reinterpret_cast<const char*>(pData), nItems);
    if (pText->size() > nMaxBytes) pText->resize(nMaxBytes);
    if (pData) XFree(pData);
    // Whatever was left of this piece is dropped with the property.
    if (nAfter > 0) XDeleteProperty(pDisplay, window, property);
}

std::string Read(Display* pDisplay, Atom selection, std::size_t nMaxBytes) {
    if (XGetSelectionOwner(pDisplay, selection) == None) return {};
    const Window window = XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(pDisplay, window, PropertyChangeMask);
    const Atom property = XInternAtom(pDisplay, "TONQUIL_SELECTION", False);
    const Atom incr = XInternAtom(pDisplay, "INCR", False);
    XConvertSelection(pDisplay, selection, XInternAtom(pDisplay, "UTF8_STRING", False), property, window,
                      CurrentTime);
    const CLOCK::time_point deadline = CLOCK::now() + std::chrono::milliseconds(SELECTION_TIMEOUT_MS);
    XEvent event;
    std::string text;
    if (!WaitForEvent(pDisplay, window, SelectionNotify, None, deadline, &event) ||
        event.xselection.property == None)
        return text;
    Atom type = None;
    TakeProperty(pDisplay, window, property, nMaxBytes, &text, &type);
    if (type != incr) return text;
    // In pieces: each new value of the property is the next, an empty one the end.
    text.clear();
    while (text.size() < nMaxBytes &&
           WaitForEvent(pDisplay, window, PropertyNotify, property, deadline, &event)) {
        const std::size_t nBefore = text.size();
        TakeProperty(pDisplay, window, property, nMaxBytes, &text, &type);
        if (text.size() == nBefore) break;
    }
    return text;
}

} // namespace

std::string ReadForeignSelection(const char* pszSelection, std::size_t nMaxBytes) {
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) return {};
    std::string text = Read(pDisplay, XInternAtom(pDisplay, pszSelection, False), nMaxBytes);
    // Closing the connection destroys the window: an owner still sending pieces is done.
    XCloseDisplay(pDisplay);
    return text;
}
