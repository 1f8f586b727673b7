// The Xlib calls the window driver makes itself (the desktop's scale, error handlers,
// window-manager hints, the wait on SDL's connection), bound when first made from the
// Xlib that SDL uses (LateBinding.h).
//
// And the program's input method: none. SDL's X11 video opens one as it starts, and
// Xlib's own, the one for compose sequences, reads the locale's whole Compose file to do
// it (under a UTF-8 locale about six thousand lines, some 15 ms and their tree in
// memory), for a keypad whose keys are sixteen characters that need no composing. SDL,
// loaded after the program, binds its XOpenIM to this one, which the program exports;
// without an input method SDL reads typed text with XLookupString, as it does wherever
// none opens. Nothing in the environment changes, so helper programs get it as it was.
#include "platform/drivers/sdl_calls/LateBinding.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

namespace {
LATE_LIBRARY g_xlib{"libX11.so.6"};
} // namespace

extern "C" XIM XOpenIM(Display*, XrmDatabase, char*, char*) { return nullptr; }

#define XLIB_CALL(ret, name, params, args) TONQUIL_LATE_CALL(g_xlib, ret, name, params, args)

// clang-format off
XLIB_CALL(XClassHint*, XAllocClassHint, (), ())
XLIB_CALL(XSizeHints*, XAllocSizeHints, (), ())
XLIB_CALL(int, XChangeProperty, (Display* a0, Window a1, Atom a2, Atom a3, int a4, int a5, const unsigned char* a6, int a7), (a0, a1, a2, a3, a4, a5, a6, a7))
XLIB_CALL(int, XCloseDisplay, (Display* a0), (a0))
XLIB_CALL(int, XConvertSelection, (Display* a0, Atom a1, Atom a2, Atom a3, Window a4, Time a5), (a0, a1, a2, a3, a4, a5))
XLIB_CALL(Window, XCreateSimpleWindow, (Display* a0, Window a1, int a2, int a3, unsigned int a4, unsigned int a5, unsigned int a6, unsigned long a7, unsigned long a8), (a0, a1, a2, a3, a4, a5, a6, a7, a8))
XLIB_CALL(int, XDeleteProperty, (Display* a0, Window a1, Atom a2), (a0, a1, a2))
XLIB_CALL(int, XEventsQueued, (Display* a0, int a1), (a0, a1))
XLIB_CALL(int, XFlush, (Display* a0), (a0))
XLIB_CALL(int, XFree, (void* a0), (a0))
XLIB_CALL(Status, XGetClassHint, (Display* a0, Window a1, XClassHint* a2), (a0, a1, a2))
XLIB_CALL(int, XGetInputFocus, (Display* a0, Window* a1, int* a2), (a0, a1, a2))
XLIB_CALL(Window, XGetSelectionOwner, (Display* a0, Atom a1), (a0, a1))
XLIB_CALL(Status, XGetWMNormalHints, (Display* a0, Window a1, XSizeHints* a2, long* a3), (a0, a1, a2, a3))
XLIB_CALL(Status, XGetWindowAttributes, (Display* a0, Window a1, XWindowAttributes* a2), (a0, a1, a2))
XLIB_CALL(int, XGetWindowProperty, (Display* a0, Window a1, Atom a2, long a3, long a4, Bool a5, Atom a6, Atom* a7, int* a8, unsigned long* a9, unsigned long* a10, unsigned char** a11), (a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11))
XLIB_CALL(int, XGrabServer, (Display* a0), (a0))
XLIB_CALL(Atom, XInternAtom, (Display* a0, const char* a1, Bool a2), (a0, a1, a2))
XLIB_CALL(KeyCode, XKeysymToKeycode, (Display* a0, KeySym a1), (a0, a1))
XLIB_CALL(int, XNextEvent, (Display* a0, XEvent* a1), (a0, a1))
XLIB_CALL(Display*, XOpenDisplay, (const char* a0), (a0))
XLIB_CALL(int, XPending, (Display* a0), (a0))
XLIB_CALL(int, XRaiseWindow, (Display* a0, Window a1), (a0, a1))
XLIB_CALL(char*, XResourceManagerString, (Display* a0), (a0))
XLIB_CALL(int, XSelectInput, (Display* a0, Window a1, long a2), (a0, a1, a2))
XLIB_CALL(Status, XSendEvent, (Display* a0, Window a1, Bool a2, long a3, XEvent* a4), (a0, a1, a2, a3, a4))
XLIB_CALL(int, XSetClassHint, (Display* a0, Window a1, XClassHint* a2), (a0, a1, a2))
XLIB_CALL(XErrorHandler, XSetErrorHandler, (XErrorHandler a0), (a0))
XLIB_CALL(XIOErrorHandler, XSetIOErrorHandler, (XIOErrorHandler a0), (a0))
XLIB_CALL(int, XSetInputFocus, (Display* a0, Window a1, int a2, Time a3), (a0, a1, a2, a3))
XLIB_CALL(int, XSetSelectionOwner, (Display* a0, Atom a1, Window a2, Time a3), (a0, a1, a2, a3))
XLIB_CALL(void, XSetWMNormalHints, (Display* a0, Window a1, XSizeHints* a2), (a0, a1, a2))
XLIB_CALL(int, XSync, (Display* a0, Bool a1), (a0, a1))
XLIB_CALL(int, XUngrabServer, (Display* a0), (a0))
// clang-format on
