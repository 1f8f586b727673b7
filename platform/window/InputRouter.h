// Turns the driver's input events into posted messages, the way the platform delivers
// input: a press goes to the control under the pointer (or to the dialog's own surface
// outside every control), the release and moves to the control that took the pointer,
// keys (WM_KEYDOWN), typed text (one WM_CHAR per character), the wheel (WM_MOUSEWHEEL)
// and close requests to the top-level window. Input for a disabled window (the owner of
// a running modal dialog) is dropped; a press or a close request there brings the dialog
// forward.
#pragma once

#include "platform/window/DisplayDriver.h"

class CInputRouter {
public:
    void Route(const INPUT_EVENT& event);

private:
    void OnDisabledWindow(const INPUT_EVENT& event);
    void RouteMouse(HWND hTop, const INPUT_EVENT& event);
    void TrackHover(HWND hOver);

    HWND m_hHover{nullptr}; // the window the pointer is over, told when it leaves
};

CInputRouter& GetInputRouter();
