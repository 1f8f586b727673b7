// Window objects and the window services that reach them by handle.
//
// A window is a record owned by the window system, named by its HWND; a CWnd is the
// framework's object bound to one. Controls of a dialog are created by the dialog's modal
// run; looking one up gives a CWnd the caller does not own.
#pragma once

#include "platform/base/Messages.h"
#include "platform/base/Types.h"
#include "platform/framework/Routing.h"
#include "platform/string/CString.h"

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Window styles.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD DS_SETFONT = 0x00000040;
constexpr DWORD DS_MODALFRAME = 0x00000080;
constexpr DWORD SS_LEFT = 0x00000000;
constexpr DWORD SS_CENTER = 0x00000001;
constexpr DWORD SS_ICON = 0x00000003;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0000000C;
constexpr DWORD BS_PUSHBUTTON = 0x00000000;

class CWnd : public CCmdTarget {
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
    BOOL EnableWindow(BOOL bEnable);
    BOOL IsWindowEnabled() const;
    RECT GetWindowRect() const; // in the top-level window's client coordinates

    // Handles a message sent to this window: its routing table first, then DefWindowProc.
    virtual LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam);

protected:
    // The window system's own behaviour for a message no row handled.
    virtual LRESULT DefWindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam);

    DECLARE_ROUTING()
};

// The same services by handle. Each fails without effect for a null or stale handle.
HWND GetDlgItem(HWND hDlg, int nID);
BOOL SetWindowText(HWND hWnd, LPCTSTR lpszString);
BOOL UpdateWindow(HWND hWnd); // paints now if the window needs it, and presents it
BOOL InvalidateRect(HWND hWnd, const RECT* pRect, BOOL bErase);
LRESULT SendMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent); // a killed timer never fires again, queued or not
BOOL IsWindow(HWND hWnd);
