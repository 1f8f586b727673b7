// The X11 parts speak to the server through SDL's own connection; on any other video
// driver only SDL's calls are made.
#include "platform/drivers/sdl_display/WindowStacking.h"

#include "platform/drivers/sdl_display/WindowHints.h"
#include "platform/drivers/sdl_display/X11Connection.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <string>

namespace {

// Where the focus was before the program first set it on a bare server: a window of
// another program's, PointerRoot or None. Only the main thread reads or writes it.
struct FOCUS_BEFORE {
    bool bNoted{false};
    Window window{None};
} g_focusBefore;

// A window manager owns the WM_Sn selection of the screen it manages.
bool HasWindowManager(Display* pDisplay) {
    const std::string strSelection = "WM_S" + std::to_string(DefaultScreen(pDisplay));
    const Atom selection = XInternAtom(pDisplay, strSelection.c_str(), False);
    return XGetSelectionOwner(pDisplay, selection) != None;
}

// Notes where the focus is the first time the program is about to take it.
void NoteFocusBefore(Display* pDisplay) {
    if (g_focusBefore.bNoted) return;
    int nRevert = 0;
    XGetInputFocus(pDisplay, &g_focusBefore.window, &nRevert);
    g_focusBefore.bNoted = true;
}

// The focus is set with RevertToPointerRoot, not SDL's RevertToNone: should the program
// end without giving it back (a crash, a kill), the server itself gives it to the window
// under the pointer.
void TakeFocus(const X11_WINDOW& window) {
    NoteFocusBefore(window.pDisplay);
    XSetInputFocus(window.pDisplay, window.window, RevertToPointerRoot, CurrentTime);
    XFlush(window.pDisplay);
}

// A window can take the focus only while it is viewable; one that is gone answers
// BadWindow, which the driver's error handler drops, and counts as not viewable.
bool CanTakeFocus(Display* pDisplay, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(pDisplay, window, &attributes) && attributes.map_state == IsViewable;
}

} // namespace

void MakeModalFor(SDL_Window* pModal, SDL_Window* pOwner) {
    SDL_SetWindowModalFor(pModal, pOwner);
    if (const X11_WINDOW modal = X11WindowOf(pModal); modal.pDisplay) SetModalDialogHints(modal);
}

void ShowWindow(SDL_Window* pWindow, SDL_Window* pOwner) {
    const X11_WINDOW window = X11WindowOf(pWindow);
    const bool bBare = window.pDisplay && !HasWindowManager(window.pDisplay);
    if (window.pDisplay) {
        LeavePlacementToWindowManager(window);
        SetWindowClass(window);
    }
    if (bBare) NoteFocusBefore(window.pDisplay);
    SDL_ShowWindow(pWindow);
    // With no window manager SDL gives a window it shows the focus itself.
    if (bBare) TakeFocus(window);
    // A Wayland window has its toplevel, which names the parent, only once it is shown.
    if (pOwner && !window.pDisplay) SDL_SetWindowModalFor(pWindow, pOwner);
}

void ActivateWindow(SDL_Window* pWindow) {
    SDL_RaiseWindow(pWindow);
    const X11_WINDOW window = X11WindowOf(pWindow);
    if (window.pDisplay && !HasWindowManager(window.pDisplay)) TakeFocus(window);
}

void GiveFocusBack(SDL_Window* pLastWindow) {
    const X11_WINDOW last = X11WindowOf(pLastWindow);
    if (!last.pDisplay || !g_focusBefore.bNoted || HasWindowManager(last.pDisplay)) return;
    Display* pDisplay = last.pDisplay;
    // Held still, so the window found viewable is still viewable when it takes the focus
    // (a focus set on one that is not would be a fatal BadMatch).
    XGrabServer(pDisplay);
    const Window before = g_focusBefore.window;
    const bool bBack =
        before != None && before != PointerRoot && before != last.window && CanTakeFocus(pDisplay, before);
    XSetInputFocus(pDisplay, bBack ? before : PointerRoot, RevertToPointerRoot, CurrentTime);
    XUngrabServer(pDisplay);
    XSync(pDisplay, False);
    g_focusBefore = {};
}
