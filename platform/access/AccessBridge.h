// The seam between the window system and a screen reader.
//
// The window system tells the installed bridge what a screen reader needs to know of its
// windows: each one as a node of a tree (a frame or dialog per top-level window, a push
// button, a text, a label, an icon, a tool bar and its buttons below it), every change of
// a node's text or states, focus, activation, presses, and short announcements of what
// the display gained or lost. The bridge answers the screen reader from its own copy of
// that tree and asks the window system, through the host, to press or focus a node.
//
// No bridge is installed while nobody listens, and then the null bridge takes every call
// and does nothing: unlike the other seams, the absence of a driver here is the ordinary
// case (no screen reader), not a missing line in the program's entry.
//
// A bridge that talks to the desktop has descriptors of its own: the display driver adds
// them to the descriptors it waits on (PrepareWait) and hands back what became ready
// (FinishWait), so the bridge is served inside the program's one wait and never polls.
#pragma once

#include "platform/base/DriverSeam.h"
#include "platform/base/Types.h"

#include <poll.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A node's identity: a window's handle, or one of a tool bar's buttons (AccessItemID).
using ACCESS_ID = std::uint64_t;

inline ACCESS_ID AccessWindowID(HWND hWnd) {
    return static_cast<ACCESS_ID>(reinterpret_cast<std::uintptr_t>(hWnd)) << 8;
}
inline HWND AccessWindowOf(ACCESS_ID id) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id >> 8));
}
// The tool-bar button's index, or -1 when id is a window's.
inline int AccessItemOf(ACCESS_ID id) { return static_cast<int>(id & 0xFF) - 1; }
// The nItem-th button (0-based, below 255) of the tool bar hBar.
inline ACCESS_ID AccessItemID(HWND hBar, int nItem) { return AccessWindowID(hBar) | ACCESS_ID(nItem + 1); }

enum class ACCESS_ROLE { Frame, Dialog, PushButton, Text, Label, Icon, ToolBar };

struct ACCESS_NODE {
    ACCESS_ID id{0};
    ACCESS_ID parent{0}; // 0: a top-level window, a child of the application
    ACCESS_ROLE role{ACCESS_ROLE::Label};
    std::u16string name;       // what the screen reader calls it
    std::u16string text;       // a text's or label's contents
    std::u16string keyBinding; // the key that presses it: "5", "<Control>r"
    RECT rect{};               // in the top-level window's client pixels; its own: (0, 0, w, h)
    bool bFocusable{false};
    bool bFocused{false};
    bool bEnabled{true};
    bool bShowing{false};
    bool bModal{false};
    bool bActive{false}; // a top-level window that has the keyboard
};

// A key as the keyboard reported it, for a screen reader's key listeners.
struct ACCESS_KEY {
    bool bPress{true};
    UINT nKeySym{0};       // X keysym: 0x35 for "5", 0xff09 for Tab
    UINT nHardwareCode{0}; // the keyboard's own code for the key (X keycode)
    UINT nModifiers{0};    // ACCESS_SHIFT | ACCESS_CONTROL | ACCESS_ALT
    std::uint32_t nTimeMs{0};
    std::string text; // UTF-8: what the key types, or its name ("Tab")
};
constexpr UINT ACCESS_SHIFT = 1 << 0;
constexpr UINT ACCESS_CONTROL = 1 << 2;
constexpr UINT ACCESS_ALT = 1 << 3;

// What the bridge asks of the window system, on the program's one thread.
class CAccessHost {
public:
    virtual ~CAccessHost() = default;
    // Presses the node as a tap would, in turn with the taps queued before it.
    virtual bool Press(ACCESS_ID id) = 0;
    virtual bool Focus(ACCESS_ID id) = 0;
    // Where the top-level window's client area lies on the screen; (0, 0) where the
    // desktop does not say.
    virtual POINT ScreenOrigin(ACCESS_ID top) = 0;
};

class CAccessBridge {
public:
    virtual ~CAccessBridge() = default;

    // A parent is added before its children and removed after them.
    virtual void OnAdded(const ACCESS_NODE& node) { (void)node; }
    virtual void OnChanged(const ACCESS_NODE& node) { (void)node; }
    virtual void OnRemoved(ACCESS_ID id) { (void)id; }
    virtual void OnFocus(ACCESS_ID id) { (void)id; }
    virtual void OnActivated(ACCESS_ID top) { (void)top; }
    virtual void OnPressed(ACCESS_ID id) { (void)id; }
    // A short text for the screen reader to speak, said from the top-level window top.
    virtual void Announce(ACCESS_ID top, std::u16string_view text) {
        (void)top;
        (void)text;
    }
    // Before the window system sees the key: true when a listener took it for itself.
    virtual bool OnKey(const ACCESS_KEY& key) {
        (void)key;
        return false;
    }

    // Adds the descriptors to wait on and returns the wait's time limit in ms, at most
    // nTimeoutMs (negative: none). FinishWait follows each PrepareWait with the same
    // descriptors, their revents filled in, and says whether it did any work: what it did
    // may have posted messages the message loop should look at now.
    virtual int PrepareWait(std::vector<pollfd>& fds, int nTimeoutMs) {
        (void)fds;
        return nTimeoutMs;
    }
    virtual bool FinishWait(std::span<const pollfd> fds) {
        (void)fds;
        return false;
    }
};

// The installed bridge, or the null bridge when none is.
CAccessBridge& GetAccessBridge();
// Whether a bridge is installed: with none, nobody listens and what the bridge would be
// told need not be worked out.
bool IsAccessBridgeInstalled();
CAccessBridge* SetAccessBridge(CAccessBridge* pBridge);
using CScopedAccessBridge = CScopedDriver<CAccessBridge, SetAccessBridge>;
