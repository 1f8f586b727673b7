// How a window stands among the desktop's windows: a modal dialog over its owner, and a
// window brought to the front with the keyboard.
#pragma once

struct SDL_Window;

// Before pModal is first shown: it is pOwner's modal dialog. SDL makes it transient for
// pOwner; on X11 it is also typed a dialog in the modal state, so a window manager keeps
// it above its owner and treats it as the dialog it is.
void MakeModalFor(SDL_Window* pModal, SDL_Window* pOwner);

// Raises a shown window and gives it the keyboard: through the window manager where
// there is one; under a bare X server, by setting the input focus, which otherwise goes
// nowhere once the window that had it is destroyed.
void ActivateWindow(SDL_Window* pWindow);
