// How a window stands among the desktop's windows: a modal dialog over its owner, a
// window brought to the front with the keyboard, and the keyboard handed back when the
// program's windows go.
#pragma once

struct SDL_Window;

// Before pModal is first shown: it is pOwner's modal dialog. SDL makes it transient for
// pOwner; on X11 it is also typed a dialog in the modal state, so a window manager keeps
// it above its owner and frames it as the dialog it is (WindowHints.h). On Wayland the
// owner is named its parent once it is shown (ShowWindow), so the compositor keeps it
// above the owner.
void MakeModalFor(SDL_Window* pModal, SDL_Window* pOwner);

// Shows a window where the window manager places it; pOwner is a modal dialog's owner,
// null for any other window. Under a bare X server SDL gives it the focus too, and the
// program notes first where the focus was (see GiveFocusBack).
void ShowWindow(SDL_Window* pWindow, SDL_Window* pOwner);

// Raises a shown window and gives it the keyboard: through the window manager where
// there is one; under a bare X server, by setting the input focus, which otherwise goes
// nowhere once the window that had it is destroyed.
void ActivateWindow(SDL_Window* pWindow);

// Before the program's last window is destroyed: under a bare X server, the focus goes
// back to the window that had it before the program took it (or, when that one is gone
// or there was none, to whichever window the pointer is in), so the keyboard is not left
// dead once the program ends. Nothing happens where a window manager keeps the focus.
void GiveFocusBack(SDL_Window* pLastWindow);
