// The window services by handle, and the styles windows are made with.
//
// A window is a record owned by the window system, named by its HWND; the framework's
// objects above it are bound to one through CWindowTarget.
#pragma once

#include "platform/base/Messages.h"
#include "platform/base/Types.h"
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
constexpr DWORD WS_THICKFRAME = 0x00040000; // the person may resize it
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD DS_SETFONT = 0x00000040;
constexpr DWORD DS_MODALFRAME = 0x00000080;
constexpr DWORD SS_LEFT = 0x00000000;
constexpr DWORD SS_CENTER = 0x00000001;
constexpr DWORD SS_ICON = 0x00000003;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0000000C;
constexpr DWORD SS_TYPEMASK = 0x0000001F; // the bits of a static's style that say its kind
constexpr DWORD BS_PUSHBUTTON = 0x00000000;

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
