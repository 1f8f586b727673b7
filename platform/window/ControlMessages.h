// Messages the window system and its controls exchange among themselves; none of them
// reaches a program's routing table unless it asks for it.
#pragma once

#include "platform/base/Messages.h"

// The pointer left the window it was over.
constexpr UINT WM_MOUSELEAVE = 0x02A3;
// Draw the button pressed in (wParam TRUE) or raised again (FALSE); sends no click.
constexpr UINT BM_SETSTATE = 0x00F3;
// Click the button as if tapped (Space, Enter).
constexpr UINT BM_CLICK = 0x00F5;
// Command bar: wParam = command identifier, lParam = RECT* to fill; FALSE if no such button.
constexpr UINT TB_GETRECT = WM_USER + 51;
// Command bar, as the keyboard moves through it: wParam TRUE for backward. When the bar
// has the focus, its next (or previous) button takes it, or FALSE when there is none and
// the focus leaves the bar; when it has not, the first (or last) button is the one to
// take it with the bar.
constexpr UINT TB_MOVEFOCUS = WM_USER + 52;
// Command bar: load toolbar resource wParam and its bitmap; FALSE if either is missing or malformed.
constexpr UINT TB_LOADRESOURCE = WM_USER + 200;
// Command bar: wParam labels at lParam (const COMMAND_LABEL*, kept by the caller for
// the life of the bar) for the buttons' pictures.
constexpr UINT TB_SETLABELS = WM_USER + 201;

// WM_KEYDOWN key data: bit 0-15 repeat count; we use reserved bits 27 and 28 for "Ctrl
// was held" and "Shift was held", and bit 29, the platform's context code, for Alt.
constexpr LPARAM KEYDATA_CONTROL = LPARAM{1} << 27;
constexpr LPARAM KEYDATA_SHIFT = LPARAM{1} << 28;
constexpr LPARAM KEYDATA_ALT = LPARAM{1} << 29;

// The window system's private timer of the command bar's tool tip.
constexpr UINT_PTR IDT_TOOLTIP = 0xFFFF0001;
// A button pressed from the keyboard comes up again when this timer fires.
constexpr UINT_PTR IDT_KEY_RELEASE = 0xFFFF0002;
// A message shown in the dialog's tool tip is taken down when this timer fires.
constexpr UINT_PTR IDT_TIP_EXPIRY = 0xFFFF0003;
