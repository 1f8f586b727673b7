/*
 * Uses X selections to let one process find and raise a window shown by another. ClaimWindow makes
 * the window the owner of a selection named after its kind; ActivateClaimedWindow asks the server
 * who owns that selection and brings the owner forward. Both build the name through ClaimAtom, so
 * they meet only when given the same strName on the same screen.
 */
#include "platform/drivers/sdl_display/ClaimedWindow.h"

#include <X11/Xlib.h>

#include <string>

namespace {

// On screen 0 the name "X" becomes "_TONQUIL_X_S0". Passing False creates the atom when it does
// not exist yet, so asking before anyone has claimed still works and finds no owner.
Atom ClaimAtom(Display* pDisplay, std::string_view strName) {
    const std::string strAtom =
        "_TONQUIL_" + std::string(strName) + "_S" + std::to_string(DefaultScreen(pDisplay));
    return XInternAtom(pDisplay, strAtom.c_str(), False);
}

// By X convention a window manager owns WM_Sn for its screen, WM_S0 on screen 0, so an unowned
// selection is taken to mean that none is running.
bool HasWindowManager(Display* pDisplay) {
    const std::string strSelection = "WM_S" + std::to_string(DefaultScreen(pDisplay));
    return XGetSelectionOwner(pDisplay, XInternAtom(pDisplay, strSelection.c_str(), False)) != None;
}

// _NET_ACTIVE_WINDOW as a pager asks for it (source 2), which window managers grant
// where they might refuse an application that is not in front.
void AskToActivate(Display* pDisplay, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(pDisplay, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(pDisplay, DefaultRootWindow(pDisplay), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

} // namespace

void ClaimWindow(const X11_WINDOW& window, std::string_view strName) {
    if (!window.pDisplay) return;
    // A later claim of the same name takes the selection over, so the last window to claim is the
    // one found.
    XSetSelectionOwner(window.pDisplay, ClaimAtom(window.pDisplay, strName), window.window, CurrentTime);
    // Xlib only queues the request; the flush sends it, so that other processes can see the claim.
    XFlush(window.pDisplay);
}

bool ActivateClaimedWindow(std::string_view strName) {
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) return false;
    // Held still, so the owner found is still there when it is raised.
    XGrabServer(pDisplay);
    const Window owner = XGetSelectionOwner(pDisplay, ClaimAtom(pDisplay, strName));
    if (owner != None) {
        if (HasWindowManager(pDisplay)) {
            AskToActivate(pDisplay, owner);
        } else {
            // With no window manager to act on a message, the window is raised and given the
            // keyboard directly.
            XRaiseWindow(pDisplay, owner);
            XSetInputFocus(pDisplay, owner, RevertToPointerRoot, CurrentTime);
        }
    }
    XUngrabServer(pDisplay);
    // Closing also sends what is still queued, including the activation message and the release of
    // the grab.
    XCloseDisplay(pDisplay);
    return owner != None;
}
