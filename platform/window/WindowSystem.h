// The window system: every window record by handle, the tree of parents and children,
// focus, pointer capture, and sending a message to a window.
//
// Handles are serial numbers that are never reused, so a stale handle finds no record
// and every call on it fails without effect. A window's messages go to the object bound
// to it when it has one (CWindowTarget::DeliverMessage), or else straight to its class's
// behaviour (CControl::WndProc), which the object reaches through CallClassProc.
#pragma once

#include "platform/window/MessageQueue.h"
#include "platform/window/TimerList.h"
#include "platform/window/WindowRecord.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

struct WINDOW_CREATE {
    WINDOW_CLASS windowClass{WINDOW_CLASS::Static};
    DWORD dwStyle{0};
    int nID{0};
    RECT rect{};
    std::u16string_view text;
    HWND hParent{nullptr};
};

class CWindowSystem {
public:
    HWND CreateWindow(const WINDOW_CREATE& create, std::unique_ptr<CControl> pControl);
    // Destroys the window and its children, children first; each gets WM_DESTROY.
    void DestroyWindow(HWND hWnd);

    // Binds pTarget (not owned) to hWnd, which must have no object yet; false if it has
    // one or the handle is stale. From now on the window's messages go to pTarget.
    bool Bind(HWND hWnd, CWindowTarget* pTarget);
    // The same for an object the window system keeps until the window is destroyed.
    bool BindLasting(HWND hWnd, std::unique_ptr<CWindowTarget> pTarget);

    WINDOW_RECORD* Find(HWND hWnd) const;
    WINDOW_RECORD* TopLevelOf(HWND hWnd) const;
    HWND TopLevelBySurface(SURFACE_ID surface) const;
    // The topmost shown, enabled top-level window: the one input goes to.
    HWND ActiveWindow() const;
    const std::vector<HWND>& TopLevels() const { return m_topLevels; }

    HWND ChildByID(HWND hParent, int nID) const;
    HWND ChildOfClass(HWND hParent, WINDOW_CLASS windowClass) const;
    // The shown child of hTop under pt (client pixels) that takes the pointer, or nullptr.
    HWND ChildFromPoint(HWND hTop, POINT pt) const;

    LRESULT Send(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    LRESULT CallClassProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    void Post(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

    void SetText(HWND hWnd, std::u16string_view text);
    void Enable(HWND hWnd, bool bEnable);
    // A top-level window appears: its surface is made at its final size and shown, above
    // its owner's if it has one.
    bool Show(HWND hWnd);
    // A shown top-level window comes to the front and takes the keyboard; its focused
    // control is the one it had.
    void Activate(HWND hWnd);
    // The display made top-level hWnd nWidth x nHeight: it is told with WM_SIZE.
    void OnSurfaceResized(HWND hWnd, LONG nWidth, LONG nHeight);
    void Invalidate(HWND hWnd, const RECT* pRect = nullptr);

    void SetFocus(HWND hWnd);
    HWND GetFocus(HWND hTop) const;
    HWND GetCapture() const { return m_hCapture; }
    void SetCapture(HWND hWnd) { m_hCapture = hWnd; }
    void ReleaseCapture() { m_hCapture = nullptr; }

    CMessageQueue& Queue() { return m_queue; }
    CTimerList& Timers() { return m_timers; }

private:
    void Unlink(WINDOW_RECORD& window);

    std::unordered_map<std::uintptr_t, std::unique_ptr<WINDOW_RECORD>> m_windows;
    std::vector<HWND> m_topLevels; // oldest first: the last one is on top
    std::uintptr_t m_nNextHandle{1};
    HWND m_hCapture{nullptr};
    CMessageQueue m_queue;
    CTimerList m_timers;
};

CWindowSystem& GetWindowSystem();
