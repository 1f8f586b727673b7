// clipboard_manager: a clipboard manager as far as a program's hand-off goes. It owns
// the CLIPBOARD_MANAGER selection; asked by a program to convert it to SAVE_TARGETS, it
// fetches the clipboard's text from its owner, takes the clipboard over, prints
// "saved TEXT" and answers the program; from then on it serves the clipboard's text
// (UTF8_STRING, and TARGETS) itself, until it is ended by a signal. It prints "ready"
// once it owns CLIPBOARD_MANAGER.
//
// Exit status: 2 with no display, 3 when another manager runs.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>

namespace {

struct ATOMS {
    Atom clipboard, manager, saveTargets, targets, utf8, saved;
};

// The clipboard's text as its owner gives it, fetched into our window's property.
std::string FetchClipboard(Display* pDisplay, Window window, const ATOMS& atoms) {
    XConvertSelection(pDisplay, atoms.clipboard, atoms.utf8, atoms.saved, window, CurrentTime);
    XEvent event;
    do
        XNextEvent(pDisplay, &event);
    while (event.type != SelectionNotify);
    if (event.xselection.property == None) return {};
    Atom type = None;
    int nFormat = 0;
    unsigned long nItems = 0, nAfter = 0;
    unsigned char* pData = nullptr;
    XGetWindowProperty(pDisplay, window, atoms.saved, 0, 1 << 20, True, AnyPropertyType, &type, &nFormat,
                       &nItems, &nAfter, &pData);
    std::string text(
        reinterpret_cast<const char*>(pData ? pData : reinterpret_cast<const unsigned char*>("")), nItems);
    if (pData) XFree(pData);
    return text;
}

void Answer(Display* pDisplay, const XSelectionRequestEvent& request, Atom property) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(pDisplay, request.requestor, False, NoEventMask, &reply);
    XFlush(pDisplay);
}

// A request for the clipboard we took over.
void ServeClipboard(Display* pDisplay, const XSelectionRequestEvent& request, const ATOMS& atoms,
                    const std::string& text) {
    const Atom property = request.property ? request.property : request.target;
    if (request.target == atoms.targets) {
        const Atom offered[] = {atoms.targets, atoms.utf8};
        XChangeProperty(pDisplay, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
    } else if (request.target == atoms.utf8) {
        XChangeProperty(pDisplay, request.requestor, property, atoms.utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    } else {
        Answer(pDisplay, request, None);
        return;
    }
    Answer(pDisplay, request, property);
}

} // namespace

int main() {
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) {
        std::fprintf(stderr, "clipboard_manager: no display\n");
        return 2;
    }
    const ATOMS atoms{
        XInternAtom(pDisplay, "CLIPBOARD", False),    XInternAtom(pDisplay, "CLIPBOARD_MANAGER", False),
        XInternAtom(pDisplay, "SAVE_TARGETS", False), XInternAtom(pDisplay, "TARGETS", False),
        XInternAtom(pDisplay, "UTF8_STRING", False),  XInternAtom(pDisplay, "SAVED", False)};
    if (XGetSelectionOwner(pDisplay, atoms.manager) != None) {
        std::fprintf(stderr, "clipboard_manager: another manager runs\n");
        return 3;
    }
    const Window window = XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(pDisplay, atoms.manager, window, CurrentTime);
    XSync(pDisplay, False);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string text;
    for (XEvent event;;) {
        XNextEvent(pDisplay, &event);
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        if (request.selection == atoms.clipboard) {
            ServeClipboard(pDisplay, request, atoms, text);
            continue;
        }
        if (request.selection != atoms.manager || request.target != atoms.saveTargets) {
            Answer(pDisplay, request, None);
            continue;
        }
        text = FetchClipboard(pDisplay, window, atoms);
        XSetSelectionOwner(pDisplay, atoms.clipboard, window, CurrentTime);
        std::printf("saved %s\n", text.c_str());
        std::fflush(stdout);
        // The property names nothing to read: its presence says the hand-off is done.
        XChangeProperty(pDisplay, request.requestor, request.property, XA_ATOM, 32, PropModeReplace, nullptr,
                        0);
        Answer(pDisplay, request, request.property);
    }
}
