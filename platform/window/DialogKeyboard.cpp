/*
 * Turns a dialog's key presses and typed characters into messages to the dialog or its controls. A
 * key press has its modifiers unpacked from the key data, is looked up in the dialog's own
 * shortcuts and, if none matches, in the table of built-in keys, whose entry points to the
 * function that acts. IsCancelKey makes the same two lookups in the same order but sends nothing.
 * No state is kept here: focus, styles and shortcuts are read afresh from the window system.
 */
#include "platform/window/DialogKeyboard.h"

#include "platform/window/CaptionMatch.h"
#include "platform/window/ControlMessages.h"
#include "platform/window/DialogClipboard.h"
#include "platform/window/Shortcuts.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <vector>

namespace {

bool IsTabStop(const WINDOW_RECORD& control) {
    return (control.dwStyle & WS_TABSTOP) && control.IsVisible() && control.IsEnabled();
}

// The order of the dialog's children is the tab order. The list is rebuilt for each use, so a
// control hidden or disabled since the last Tab drops out.
std::vector<HWND> TabStops(HWND hDlg) {
    CWindowSystem& windows = GetWindowSystem();
    std::vector<HWND> stops;
    if (const WINDOW_RECORD* pDlg = windows.Find(hDlg))
        for (HWND hChild : pDlg->children)
            if (IsTabStop(*windows.Find(hChild))) stops.push_back(hChild);
    return stops;
}

bool IsCommandBar(HWND hWnd) {
    const WINDOW_RECORD* pWindow = GetWindowSystem().Find(hWnd);
    return pWindow && pWindow->windowClass == WINDOW_CLASS::CommandBar;
}

// The command bar is one tab stop whose buttons Tab visits in turn before it goes on.
void MoveFocus(HWND hDlg, bool bBackward) {
    const std::vector<HWND> stops = TabStops(hDlg);
    // Also keeps the remainders below from dividing by zero.
    if (stops.empty()) return;
    CWindowSystem& windows = GetWindowSystem();
    const HWND hFocus = windows.GetFocus(hDlg);
    // A bar that has the focus is asked first; a nonzero answer means another of its buttons took
    // the focus, so it must not move on.
    if (IsCommandBar(hFocus) && windows.Send(hFocus, TB_MOVEFOCUS, bBackward, 0)) return;
    auto it = std::find(stops.begin(), stops.end(), hFocus);
    // Without a current stop, Tab starts at the first and Shift+Tab at the last. Otherwise the
    // index wraps round; adding size() before subtracting 1 keeps it from going below zero, so
    // with 3 stops, backward from 0 gives (0 + 3 - 1) % 3 = 2.
    std::size_t nNext = 0;
    if (it == stops.end())
        nNext = bBackward ? stops.size() - 1 : 0;
    else if (bBackward)
        nNext = (static_cast<std::size_t>(it - stops.begin()) + stops.size() - 1) % stops.size();
    else
        nNext = (static_cast<std::size_t>(it - stops.begin()) + 1) % stops.size();
    // Sent before SetFocus, while the bar is still without the focus, so that it picks its first
    // or last button instead of stepping on from one.
    if (IsCommandBar(stops[nNext])) windows.Send(stops[nNext], TB_MOVEFOCUS, bBackward, 0);
    windows.SetFocus(stops[nNext]);
}

void MoveFocusForward(HWND hDlg) { MoveFocus(hDlg, false); }
void MoveFocusBackward(HWND hDlg) { MoveFocus(hDlg, true); }

void ClickFocused(HWND hDlg) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pFocus = windows.Find(windows.GetFocus(hDlg));
    if (pFocus &&
        (pFocus->windowClass == WINDOW_CLASS::Button || pFocus->windowClass == WINDOW_CLASS::CommandBar))
        windows.Send(pFocus->hWnd, BM_CLICK, 0, 0);
}

// IsCancelKey recognises the cancelling key by this function's address, so a table entry that
// cancels must point here.
void Cancel(HWND hDlg) { GetWindowSystem().Send(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }

void SendHelp(HWND hDlg) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pFocus = windows.Find(windows.GetFocus(hDlg));
    // Lives on this stack frame, so the handler may use the pointer only until Send returns.
    HELPINFO info;
    info.iCtrlId = pFocus ? pFocus->nID : 0;
    info.hItemHandle = pFocus ? pFocus->hWnd : hDlg;
    windows.Send(hDlg, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

// A key every dialog knows: the modifiers that must be held with it, and those that
// may be held or not (Shift+Space clicks as Space does).
struct DIALOG_KEY {
    UINT nVirtKey;
    BYTE fModifiers;
    BYTE fEither;
    void (*pfnAction)(HWND hDlg);
};

// clang-format off
constexpr DIALOG_KEY DIALOG_KEYS[] = {
    // key         held       either  action
    {VK_TAB,    0,        0,      MoveFocusForward},
    {VK_TAB,    FSHIFT,   0,      MoveFocusBackward},
    {VK_SPACE,  0,        FSHIFT, ClickFocused},
    {VK_RETURN, 0,        FSHIFT, ClickFocused},
    {VK_ESCAPE, 0,        FSHIFT, Cancel},
    {VK_F1,     0,        FSHIFT, SendHelp},
    {'C',       FCONTROL, 0,      CopyTextLine},
    {VK_INSERT, FCONTROL, 0,      CopyTextLine},
    {'V',       FCONTROL, 0,      PasteCaptions},
    {VK_INSERT, FSHIFT,   0,      PasteCaptions},
};
// clang-format on

const DIALOG_KEY* FindDialogKey(UINT nVirtKey, BYTE fModifiers) {
    // Modifiers in fEither are masked out before comparing: Shift+Space leaves 0 and matches,
    // Ctrl+Space leaves FCONTROL and does not. Tab masks nothing, so Shift+Tab passes over the
    // first entry and finds the second.
    for (const DIALOG_KEY& key : DIALOG_KEYS)
        if (key.nVirtKey == nVirtKey && (fModifiers & ~key.fEither) == key.fModifiers) return &key;
    return nullptr;
}

BYTE ModifiersOf(LPARAM lKeyData) {
    return static_cast<BYTE>(((lKeyData & KEYDATA_SHIFT) ? FSHIFT : 0) |
                             ((lKeyData & KEYDATA_CONTROL) ? FCONTROL : 0) |
                             ((lKeyData & KEYDATA_ALT) ? FALT : 0));
}

} // namespace

HWND FirstTabStop(HWND hDlg) {
    const std::vector<HWND> stops = TabStops(hDlg);
    return stops.empty() ? nullptr : stops.front();
}

void OnDialogKeyDown(HWND hDlg, UINT nVirtKey, LPARAM lKeyData) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pDlg = windows.Find(hDlg);
    if (!pDlg) return;
    const BYTE fModifiers = ModifiersOf(lKeyData);
    // Shortcuts come first, so a dialog can give a built-in key a command of its own. The return
    // then keeps one press from acting twice.
    if (const std::optional<UINT> nCommand = FindShortcut(pDlg->shortcuts, nVirtKey, fModifiers)) {
        windows.Send(hDlg, WM_COMMAND, MAKEWPARAM(*nCommand, BN_CLICKED), 0);
        return;
    }
    if (const DIALOG_KEY* pKey = FindDialogKey(nVirtKey, fModifiers)) pKey->pfnAction(hDlg);
}

bool IsCancelKey(HWND hDlg, UINT nVirtKey, BYTE fModifiers) {
    const WINDOW_RECORD* pDlg = GetWindowSystem().Find(hDlg);
    if (!pDlg) return false;
    // A shortcut settles the answer: Escape bound to another command does not cancel.
    if (const std::optional<UINT> nCommand = FindShortcut(pDlg->shortcuts, nVirtKey, fModifiers))
        return *nCommand == IDCANCEL;
    const DIALOG_KEY* pKey = FindDialogKey(nVirtKey, fModifiers);
    return pKey && pKey->pfnAction == Cancel;
}

void OnDialogChar(HWND hDlg, char16_t ch) {
    if (HWND hButton = ButtonByCaption(hDlg, ch)) GetWindowSystem().Send(hButton, BM_CLICK, 0, 0);
}
