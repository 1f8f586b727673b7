// The X11 parts speak to the server through SDL's own connection; on any other video
// driver only SDL's calls are made.
#include "platform/drivers/sdl_display/WindowStacking.h"

#include "platform/drivers/sdl_display/X11Connection.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

namespace {

// A window manager owns the WM_Sn selection of the screen it manages.
bool HasWindowManager(Display* pDisplay) {
    const std::string strSelection = "WM_S" + std::to_string(DefaultScreen(pDisplay));
    const Atom selection = XInternAtom(pDisplay, strSelection.c_str(), False);
    return XGetSelectionOwner(pDisplay, selection) != None;
}

// Typed before it is mapped, the window is managed as a modal dialog from the start.
void MarkModalDialog(const X11_WINDOW& modal) {
    Display* pDisplay = modal.pDisplay;
    const Atom type = XInternAtom(pDisplay, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(pDisplay, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(pDisplay, modal.window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialog), 1);
    const Atom state = XInternAtom(pDisplay, "_NET_WM_STATE", False);
    const Atom modalState = XInternAtom(pDisplay, "_NET_WM_STATE_MODAL", False);
    XChangeProperty(pDisplay, modal.window, state, XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(&modalState), 1);
    XFlush(pDisplay);
}

} // namespace

void MakeModalFor(SDL_Window* pModal, SDL_Window* pOwner) {
    SDL_SetWindowModalFor(pModal, pOwner);
    if (const X11_WINDOW modal = X11WindowOf(pModal); modal.pDisplay) MarkModalDialog(modal);
}

void ActivateWindow(SDL_Window* pWindow) {
    SDL_RaiseWindow(pWindow);
    const X11_WINDOW window = X11WindowOf(pWindow);
    if (window.pDisplay && !HasWindowManager(window.pDisplay)) SDL_SetWindowInputFocus(pWindow);
}
