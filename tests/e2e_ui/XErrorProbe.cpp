// The SDL window driver's X error handling in a real X server, one case per run:
//
//   vanished  requests name a window that was just destroyed, as SDL's wake-up message
//             and a clipboard answer to a requestor that quit do, on SDL's connection and
//             on a second one (SDL sends its wake-up through a second connection of its
//             own); the errors are dropped: the probe prints how many on stdout, nothing
//             else.
//   other     an error that is not about a vanished window (a bad atom) still goes on to
//             the handler installed before (SDL's, then Xlib's, which reports and exits 1).
#include "platform/drivers/sdl_display/SdlDisplay.h"
#include "platform/drivers/sdl_display/XErrors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr Atom NO_SUCH_ATOM = 0x7FFFFFF;

Display* ConnectionOf(SURFACE_ID surface) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* pWindow = SDL_GetWindowFromID(surface);
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

// A send and a property change on a window that no longer exists: two errors.
void ProvokeOn(Display* pDisplay) {
    const Window window = XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(pDisplay, window);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 8;
    XSendEvent(pDisplay, window, False, NoEventMask, &event);
    const unsigned char data[] = "12#";
    XChangeProperty(pDisplay, window, XA_PRIMARY, XA_STRING, 8, PropModeReplace, data, 3);
    XSync(pDisplay, False);
}

int Vanished(Display* pDisplay) {
    ProvokeOn(pDisplay);
    Display* pSecond = XOpenDisplay(nullptr);
    if (!pSecond) return 2;
    ProvokeOn(pSecond);
    XCloseDisplay(pSecond);
    return 0;
}

int Other(Display* pDisplay) {
    XGetAtomName(pDisplay, NO_SUCH_ATOM);
    XSync(pDisplay, False);
    std::printf("survived an error that should have ended the program\n");
    return 0;
}

int Run(const char* pszCase) {
    CSdlDisplay display;
    const SURFACE_ID surface = display.CreateSurface(u"X error probe", 40, 40);
    Display* pDisplay = ConnectionOf(surface);
    if (!pDisplay) {
        std::fprintf(stderr, "x_error_probe: no X window\n");
        return 2;
    }
    display.ShowSurface(surface);
    if (std::strcmp(pszCase, "vanished") == 0) return Vanished(pDisplay);
    if (std::strcmp(pszCase, "other") == 0) return Other(pDisplay);
    std::fprintf(stderr, "x_error_probe: unknown case %s\n", pszCase);
    return 2;
}

} // namespace

// The count is taken once the driver has closed SDL's connections, the last moment an
// error may still be read.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: x_error_probe vanished|other\n");
        return 2;
    }
    const int nStatus = Run(argv[1]);
    if (nStatus == 0) std::printf("dropped %llu\n", static_cast<unsigned long long>(DroppedXErrorCount()));
    return nStatus;
}
