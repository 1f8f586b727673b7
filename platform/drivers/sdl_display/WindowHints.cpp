/*
 * Writes window-manager properties straight onto X windows, using the connection and window id
 * that each X11_WINDOW carries. The functions share no state and do not call one another.
 * Placement and class are read back, changed in part and rewritten, so they do nothing where the
 * window has no such property yet. The modal and icon calls flush the connection; the other two
 * leave their requests in Xlib's buffer for a later flush.
 */
#include "platform/drivers/sdl_display/WindowHints.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The Motif window-manager hints, as every window manager reads them: five longs.
struct MOTIF_WM_HINTS {
    // Xlib takes format 32 data as an array of C longs, even where a long is 64 bits, so narrower
    // fields here would be misread.
    unsigned long flags{0};
    unsigned long functions{0};
    unsigned long decorations{0};
    long inputMode{0};
    unsigned long status{0};
};
constexpr unsigned long MWM_HINTS_FUNCTIONS = 1UL << 0;
constexpr unsigned long MWM_HINTS_DECORATIONS = 1UL << 1;
constexpr unsigned long MWM_FUNC_MOVE = 1UL << 2;
constexpr unsigned long MWM_FUNC_CLOSE = 1UL << 5;
constexpr unsigned long MWM_DECOR_BORDER = 1UL << 1;
constexpr unsigned long MWM_DECOR_TITLE = 1UL << 3;
constexpr unsigned long MWM_DECOR_MENU = 1UL << 4;
constexpr int MOTIF_WM_HINTS_LONGS = 5;

void AppendAtoms(const X11_WINDOW& window, const char* pszProperty, const Atom* pAtoms, int nAtoms) {
    const Atom property = XInternAtom(window.pDisplay, pszProperty, False);
    // Appending keeps the states already on the window; replacing would drop them.
    XChangeProperty(window.pDisplay, window.window, property, XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(pAtoms), nAtoms);
}

} // namespace

void SetModalDialogHints(const X11_WINDOW& modal) {
    Display* pDisplay = modal.pDisplay;
    const Atom type = XInternAtom(pDisplay, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(pDisplay, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(pDisplay, modal.window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialog), 1);
    const Atom states[] = {XInternAtom(pDisplay, "_NET_WM_STATE_MODAL", False),
                           XInternAtom(pDisplay, "_NET_WM_STATE_SKIP_TASKBAR", False)};
    AppendAtoms(modal, "_NET_WM_STATE", states, 2);
    // SDL writes decorations only; the functions name what the frame may do.
    const MOTIF_WM_HINTS hints{MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS, MWM_FUNC_MOVE | MWM_FUNC_CLOSE,
                               MWM_DECOR_BORDER | MWM_DECOR_TITLE | MWM_DECOR_MENU};
    // The values sent are flags 1 + 2 = 3, functions 4 + 32 = 36 and decorations 2 + 8 + 16 = 26.
    const Atom motif = XInternAtom(pDisplay, "_MOTIF_WM_HINTS", False);
    XChangeProperty(pDisplay, modal.window, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hints), MOTIF_WM_HINTS_LONGS);
    XFlush(pDisplay);
}

void LeavePlacementToWindowManager(const X11_WINDOW& window) {
    XSizeHints* pHints = XAllocSizeHints();
    if (!pHints) return;
    long nSupplied = 0;
    // Setting the hints replaces the whole property, so they are read first to keep the size
    // limits and the coordinates.
    if (XGetWMNormalHints(window.pDisplay, window.window, pHints, &nSupplied)) {
        pHints->flags &= ~(USPosition | PPosition);
        XSetWMNormalHints(window.pDisplay, window.window, pHints);
    }
    XFree(pHints);
}

void SetWindowIcons(const X11_WINDOW& window, const std::vector<unsigned long>& icons) {
    if (icons.empty() || !window.pDisplay) return;
    const Atom property = XInternAtom(window.pDisplay, "_NET_WM_ICON", False);
    // The length counts longs, not bytes.
    XChangeProperty(window.pDisplay, window.window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icons.data()), static_cast<int>(icons.size()));
    XFlush(window.pDisplay);
}

void SetWindowClass(const X11_WINDOW& window) {
    XClassHint* pHint = XAllocClassHint();
    if (!pHint) return;
    if (XGetClassHint(window.pDisplay, window.window, pHint)) {
        char szClass[] = "tonquil"; // the desktop entry's StartupWMClass
        // XGetClassHint allocated both strings. The old class is kept aside to be freed, because
        // res_class then points at a local array that must not reach XFree.
        char* pOldClass = pHint->res_class;
        pHint->res_class = szClass;
        XSetClassHint(window.pDisplay, window.window, pHint);
        XFree(pHint->res_name);
        XFree(pOldClass);
    }
    XFree(pHint);
}
