// The window system at an abrupt end: exit() is called while windows exist: controls
// holding lasting framework objects that the window system owns, and a window bound to a
// framework object of static lifetime. The exit handlers then run every static
// destructor, in whatever order the program was linked in; each must find what it
// touches alive (an AddressSanitizer build reports it otherwise) and the process ends
// with the status exit() was given.
#include "platform/framework/Wnd.h"
#include "platform/window/ButtonControl.h"
#include "platform/window/DialogControl.h"
#include "platform/window/WindowSystem.h"

#include <cstdlib>
#include <memory>

namespace {

constexpr int EXIT_STATUS = 3;
constexpr int KEYS = 16;

// A framework object of static lifetime, bound to a window of its own.
CWnd g_boundAtExit;

HWND CreateTopLevel(const char16_t* pszCaption) {
    return GetWindowSystem().CreateWindow(
        WINDOW_CREATE{WINDOW_CLASS::Dialog, WS_POPUP, 0, RECT{0, 0, 100, 60}, pszCaption, nullptr},
        std::make_unique<CDialogControl>());
}

} // namespace

int main() {
    CWindowSystem& windows = GetWindowSystem();
    // A keypad's worth of buttons, each looked up once, as the dialog's handlers do: each
    // gets a lasting framework object that the window system owns.
    const HWND hKeypad = CreateTopLevel(u"Keys");
    for (int nID = 1; nID <= KEYS; ++nID) {
        const HWND hKey = windows.CreateWindow(WINDOW_CREATE{WINDOW_CLASS::Button, WS_CHILD | WS_VISIBLE, nID,
                                                             RECT{nID, 10, nID + 5, 30}, u"k", hKeypad},
                                               std::make_unique<CButtonControl>());
        if (!CWnd::FromHandle(hKey)) return EXIT_FAILURE;
    }
    if (!g_boundAtExit.Attach(CreateTopLevel(u"Bound"))) return EXIT_FAILURE;
    std::exit(EXIT_STATUS);
}
