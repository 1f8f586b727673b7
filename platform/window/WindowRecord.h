// What the window system keeps of one window. Records live on the heap, one per HWND,
// and never move, so a pointer to one stays good until the window is destroyed.
#pragma once

#include "platform/base/Types.h"
#include "platform/string/CString.h"
#include "platform/window/Control.h"
#include "platform/window/DisplayDriver.h"
#include "platform/window/Shortcuts.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTarget.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

// Custom: a window whose behaviour the program gives it, a CControl of its own.
enum class WINDOW_CLASS { Dialog, Static, Button, CommandBar, ToolTip, Custom };

struct WINDOW_RECORD {
    HWND hWnd{nullptr};
    HWND hParent{nullptr};
    WINDOW_CLASS windowClass{WINDOW_CLASS::Static};
    DWORD dwStyle{0};
    int nID{0};
    RECT rect{}; // in the top-level window's client pixels; a top-level window's is (0, 0, w, h)
    CString strText;
    WORD wIconID{0};                               // SS_ICON statics: the icon group to show
    std::vector<HWND> children;                    // creation order: tab order and paint order
    CWindowTarget* pTarget{nullptr};               // the object bound to the window, if any
    std::unique_ptr<CWindowTarget> pLastingTarget; // a bound object the window system keeps
    std::unique_ptr<CControl> pControl;            // the window class's behaviour
    bool bInvalid{false};
    bool bExported{false}; // top-level windows: on the screen reader's tree (AccessObserver.h)

    // Top-level windows only.
    SURFACE_ID surface{0};
    HWND hOwner{nullptr}; // a modal dialog's owner, kept below it
    std::u16string strFace{u"System"};
    int nPointSize{8};
    RECT rcInvalidArea{}; // part of the surface itself to repaint (background and what lies on it)
    HWND hFocus{nullptr};
    HWND hToolTip{nullptr};
    std::span<const SHORTCUT> shortcuts; // dialogs: the application's shortcuts (Shortcuts.h)

    bool IsTopLevel() const { return hParent == nullptr; }
    bool IsVisible() const { return (dwStyle & WS_VISIBLE) != 0; }
    bool IsEnabled() const { return (dwStyle & WS_DISABLED) == 0; }
    FONT_SPEC Font() const { return FONT_SPEC{strFace, nPointSize}; }
};
