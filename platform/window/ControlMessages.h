// Messages the window system and its controls exchange among themselves; none of them
// reaches a program's routing table unless it asks for it.
#pragma once

#include "platform/base/Messages.h"

// The pointer left the window it was over.
constexpr UINT WM_MOUSELEAVE = 0x02A3;
// Click the button as if tapped (Space, Enter).
constexpr UINT BM_CLICK = 0x00F5;
// Command bar: wParam = command identifier, lParam = RECT* to fill; FALSE if no such button.
constexpr UINT TB_GETRECT = WM_USER + 51;
// Command bar: load toolbar resource wParam and its bitmap; FALSE if either is missing or malformed.
constexpr UINT TB_LOADRESOURCE = WM_USER + 200;

// WM_KEYDOWN key data: bit 0-15 repeat count; we use reserved bit 28 for "Shift was held".
constexpr LPARAM KEYDATA_SHIFT = LPARAM{1} << 28;

// The window system's private timer of the command bar's tool tip.
constexpr UINT_PTR IDT_TOOLTIP = 0xFFFF0001;
