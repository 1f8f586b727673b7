// What the window system knows of an object bound to a window: it hands the object the
// window's messages, and tells it when the binding ends. The framework's window class
// is one such object; the window system needs nothing else of it.
#pragma once

#include "platform/base/Types.h"

class CWindowTarget {
public:
    virtual ~CWindowTarget() = default;

    // A message sent to the bound window. The object answers it; what it leaves to the
    // window's class it passes on through CWindowSystem::CallClassProc.
    virtual LRESULT DeliverMessage(UINT nMessage, WPARAM wParam, LPARAM lParam) = 0;
    // The window is being destroyed: the object must forget its handle.
    virtual void Unbind() = 0;
};
