// ping_probe WINDOW: pings a window as a window manager does (_NET_WM_PING sent to the
// window) and prints how many milliseconds its answer took to come back to the root
// window. A window manager that pings shows a window as not responding when no answer
// comes within a few seconds.
//
// Exit status: 0 with the time printed, 1 when no answer came within five seconds,
// 2 with no display or a bad window id.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>

namespace {

constexpr int ANSWER_TIMEOUT_MS = 5000;

using CSteady = std::chrono::steady_clock;

int MsSince(CSteady::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(CSteady::now() - start).count());
}

bool IsAnswer(const XEvent& event, Atom protocols, Atom ping, long nSerial) {
    return event.type == ClientMessage && event.xclient.message_type == protocols &&
           static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == nSerial;
}

} // namespace

int main(int argc, char** argv) {
    const Window target = argc == 2 ? std::strtoul(argv[1], nullptr, 0) : 0;
    Display* pDisplay = target ? XOpenDisplay(nullptr) : nullptr;
    if (!pDisplay) {
        std::fprintf(stderr, "usage: ping_probe WINDOW (on a display)\n");
        return 2;
    }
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
    for (;;) {
        while (XPending(pDisplay) > 0) {
            XEvent event;
            XNextEvent(pDisplay, &event);
            if (!IsAnswer(event, protocols, ping, nSerial)) continue;
            std::printf("%d\n", MsSince(start));
            XCloseDisplay(pDisplay);
            return 0;
        }
        const int nLeft = ANSWER_TIMEOUT_MS - MsSince(start);
        if (nLeft <= 0) break;
        pollfd connection{ConnectionNumber(pDisplay), POLLIN, 0};
        poll(&connection, 1, nLeft);
    }
    std::fprintf(stderr, "ping_probe: no answer within %d ms\n", ANSWER_TIMEOUT_MS);
    XCloseDisplay(pDisplay);
    return 1;
}
