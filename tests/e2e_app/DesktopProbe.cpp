// desktop_probe: asks a window what a desktop asks of it, and says how it answered.
//
//     desktop_probe ping WINDOW    pings it as a window manager does (_NET_WM_PING sent
//                                  to the window) and prints how many milliseconds the
//                                  answer took to come back to the root window
//     desktop_probe cover WINDOW   lays a red window over it, then takes it away again,
//                                  so that the window is exposed and must draw itself
//
// A window manager that pings shows a window as not responding when no answer comes
// within a few seconds.
//
// Exit status: 0 when done (ping: with the time printed), 1 when no answer or no
// exposure came within five seconds, 2 with no display or bad arguments.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace {

constexpr int ANSWER_TIMEOUT_MS = 5000;
constexpr unsigned long RED = 0xFF0000;

using CSteady = std::chrono::steady_clock;

int MsSince(CSteady::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(CSteady::now() - start).count());
}

// Waits for the first event that pass accepts, for at most ANSWER_TIMEOUT_MS from start.
template <class TPass> bool WaitFor(Display* pDisplay, CSteady::time_point start, TPass pass) {
    for (;;) {
        while (XPending(pDisplay) > 0) {
            XEvent event;
            XNextEvent(pDisplay, &event);
            if (pass(event)) return true;
        }
        const int nLeft = ANSWER_TIMEOUT_MS - MsSince(start);
        if (nLeft <= 0) return false;
        pollfd connection{ConnectionNumber(pDisplay), POLLIN, 0};
        poll(&connection, 1, nLeft);
    }
}

int Ping(Display* pDisplay, Window target) {
    const Window root = DefaultRootWindow(pDisplay);
    const Atom protocols = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(pDisplay, "_NET_WM_PING", False);
    // The answer is sent to the root window for whoever listens there.
    XSelectInput(pDisplay, root, SubstructureNotifyMask);
    // The timestamp field doubles as the serial that tells this ping's answer apart.
    const long nSerial = static_cast<long>(CSteady::now().time_since_epoch().count() & 0x7fffffff);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = target;
    request.xclient.message_type = protocols;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(ping);
    request.xclient.data.l[1] = nSerial;
    request.xclient.data.l[2] = static_cast<long>(target);
    const CSteady::time_point start = CSteady::now();
    XSendEvent(pDisplay, target, False, NoEventMask, &request);
    XFlush(pDisplay);
    const bool bAnswered = WaitFor(pDisplay, start, [&](const XEvent& event) {
        return event.type == ClientMessage && event.xclient.message_type == protocols &&
               static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == nSerial;
    });
    if (!bAnswered) {
        std::fprintf(stderr, "desktop_probe: no answer to the ping within %d ms\n", ANSWER_TIMEOUT_MS);
        return 1;
    }
    std::printf("%d\n", MsSince(start));
    return 0;
}

// An override-redirect window, so no window manager frames or moves it, exactly over the
// target; shown until the server has drawn it, then destroyed.
int Cover(Display* pDisplay, Window target) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(pDisplay, target, &attributes)) return 2;
    const Window root = DefaultRootWindow(pDisplay);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(pDisplay, target, root, 0, 0, &x, &y, &child);
    XSetWindowAttributes set{};
    set.override_redirect = True;
    set.background_pixel = RED;
    set.event_mask = ExposureMask;
    const Window cover =
        XCreateWindow(pDisplay, root, x, y, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &set);
    XMapRaised(pDisplay, cover);
    const bool bShown =
        WaitFor(pDisplay, CSteady::now(), [&](const XEvent& event) { return event.type == Expose; });
    XDestroyWindow(pDisplay, cover);
    XSync(pDisplay, False);
    if (!bShown) {
        std::fprintf(stderr, "desktop_probe: the cover was never shown\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool bPing = argc == 3 && std::strcmp(argv[1], "ping") == 0;
    const bool bCover = argc == 3 && std::strcmp(argv[1], "cover") == 0;
    const Window target = argc == 3 ? std::strtoul(argv[2], nullptr, 0) : 0;
    Display* pDisplay = (bPing || bCover) && target ? XOpenDisplay(nullptr) : nullptr;
    if (!pDisplay) {
        std::fprintf(stderr, "usage: desktop_probe ping|cover WINDOW (on a display)\n");
        return 2;
    }
    const int nStatus = bPing ? Ping(pDisplay, target) : Cover(pDisplay, target);
    XCloseDisplay(pDisplay);
    return nStatus;
}
