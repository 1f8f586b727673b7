// Watches the window system for the screen reader's bridge (platform/access) and answers
// the bridge's requests: the window system calls it as windows are made, shown, changed,
// focused, pressed and destroyed, and it tells the bridge in the bridge's terms.
//
// A top-level window and its controls reach the bridge when the window is first shown;
// controls made later reach it as they are made. The window classes map to roles: a
// top-level window is a frame, a dialog when it is modal for an owner; a push button
// stays a push button, named by its caption; a static is a label, an icon when it shows
// one, and the read-only one-line text "Display" when it is bordered on one line; the
// command bar is a tool bar whose buttons are named by their tool tips and bound to the
// shortcuts that send their commands. Tool tips themselves are left out: the buttons'
// names say what they would.
//
// The display's changes are announced (Announcement.h). A replay's mark is announced as
// it is shown; other changes once the program is idle again, so a paste of many keys is
// one announcement of them all.
#pragma once

#include "platform/access/AccessBridge.h"
#include "platform/base/Types.h"

#include <string_view>

class CAccessObserver final : public CAccessHost {
public:
    void OnCreated(HWND hWnd);
    void OnDestroying(HWND hWnd);
    void OnTextSet(HWND hWnd);
    void OnStateChanged(HWND hWnd);
    void OnShown(HWND hWnd);
    void OnActivated(HWND hWnd);
    void OnFocus(HWND hWnd);
    // After hWnd handled nMessage with lResult: a tool bar's buttons, the focus among
    // them, or a press may follow from it.
    void OnMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT lResult);
    // The program is idle: changes held back are announced now.
    void OnIdle();

    bool Press(ACCESS_ID id) override;
    void OnBarFocusMoved(HWND hBar, bool bBackward, bool bMoved);
    bool Focus(ACCESS_ID id) override;
    POINT ScreenOrigin(ACCESS_ID top) override;
};

CAccessObserver& GetAccessObserver();
