// The framework's window object, bound to one window of the window system.
//
// A CWnd reaches its window by handle; the window system hands it the window's messages
// (its routing table first, then DefWindowProc) and unbinds it when the window goes.
// Controls of a dialog are created by the dialog's modal run; looking one up gives a
// CWnd the caller does not own.
#pragma once

#include "platform/framework/Routing.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTarget.h"

#include <memory>

class CWnd : public CCmdTarget, public CWindowTarget {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd{nullptr};
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The framework object of a window; for a window that has none (a control), a
    // lasting object that the window system owns and keeps until the window is destroyed.
    static CWnd* FromHandle(HWND hWnd);

    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    void SetWindowText(LPCTSTR lpszString);
    CString GetWindowText() const;
    void UpdateWindow();
    void Invalidate();
    LRESULT SendMessage(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0);
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);
    BOOL IsWindowEnabled() const;
    RECT GetWindowRect() const; // in the top-level window's client coordinates

    // Handles a message sent to this window: its routing table first, then DefWindowProc.
    virtual LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam);

    // Binds this object to hWnd, which has none: it gets hWnd's messages from now on.
    BOOL Attach(HWND hWnd);

    // The window system's side of the binding.
    LRESULT DeliverMessage(UINT nMessage, WPARAM wParam, LPARAM lParam) override;
    void Unbind() override;

protected:
    // Binds pObject to hWnd, which has none, and hands it to the window system, which
    // keeps it until the window is destroyed. The object, or nullptr for a stale handle.
    static CWnd* AttachLasting(HWND hWnd, std::unique_ptr<CWnd> pObject);

    // The window system's own behaviour for a message no row handled.
    virtual LRESULT DefWindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam);

    DECLARE_ROUTING()
};
