/*
 * Notes which window owns the X11 clipboard after a copy, and at exit uses it to ask the clipboard
 * manager to take the contents over. The request goes out once; the wait then alternates between
 * draining SDL's queue and sleeping on the X connection. With a null display, neither entry point
 * does anything.
 */
#include "platform/drivers/sdl_display/ClipboardHandOff.h"

#include "platform/drivers/sdl_display/X11Connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>

namespace {

bool IsManagersAnswer(const SDL_Event& event, Atom manager) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& xevent = event.syswm.msg->msg.x11.event;
    // The property is not checked, so a refusal, sent as the same event with property None, also
    // ends the wait.
    return xevent.type == SelectionNotify && xevent.xselection.selection == manager;
}

} // namespace

unsigned long ClipboardOwner(_XDisplay* pDisplay) {
    if (!pDisplay) return 0;
    // False keeps events already queued for SDL to read.
    XSync(pDisplay, False);
    return XGetSelectionOwner(pDisplay, XInternAtom(pDisplay, "CLIPBOARD", False));
}

void HandClipboardToManager(_XDisplay* pDisplay, unsigned long ownerWindow) {
    if (!pDisplay || !ownerWindow) return;
    const Atom clipboard = XInternAtom(pDisplay, "CLIPBOARD", False);
    const Atom manager = XInternAtom(pDisplay, "CLIPBOARD_MANAGER", False);
    if (XGetSelectionOwner(pDisplay, clipboard) != ownerWindow ||
        XGetSelectionOwner(pDisplay, manager) == None)
        return;
    // Every X event reaches the queue as SDL_SYSWMEVENT only while this waits.
    const Uint8 nWas = SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    XConvertSelection(pDisplay, manager, XInternAtom(pDisplay, "SAVE_TARGETS", False),
                      XInternAtom(pDisplay, "TONQUIL_SAVE_TARGETS", False), ownerWindow, CurrentTime);
    // Fixed once, so unrelated events cannot prolong the wait: after 300 ms of them, 700 remain.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(HAND_OFF_MS);
    bool bAnswered = false;
    while (!bAnswered) {
        SDL_Event event;
        // SDL answers the manager's requests for the clipboard as it reads them.
        while (!bAnswered && SDL_PollEvent(&event))
            bAnswered = IsManagersAnswer(event, manager);
        // Truncated, so less than a millisecond left counts as expired.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (bAnswered || left.count() <= 0) break;
        WaitForX11(pDisplay, static_cast<int>(left.count()));
    }
    SDL_EventState(SDL_SYSWMEVENT, nWas);
}
