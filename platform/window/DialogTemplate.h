// The standard dialog template (not the extended one), read from a resource's bytes.
//
// DLGTEMPLATE: style, extended style, item count, x, y, cx, cy; then the menu, the
// window class and the caption, each 0x0000 (none), 0xFFFF + ordinal, or a zero-ended
// UTF-16 string; with DS_SETFONT the point size and the face. Then one DLGITEMTEMPLATE
// per item, each starting on a DWORD boundary: style, extended style, x, y, cx, cy, id
// (WORD), class (0xFFFF + atom, or a string), title (0xFFFF + ordinal, or a string) and
// the size of the creation data that follows. Sizes are in dialog units.
#pragma once

#include "platform/base/Types.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// Predefined window classes by atom.
constexpr WORD CLASS_ATOM_BUTTON = 0x0080;
constexpr WORD CLASS_ATOM_STATIC = 0x0082;

// A field that is either a number or a string.
struct NAME_OR_ORDINAL {
    bool bOrdinal{false}; // 0xFFFF + wOrdinal rather than a name
    WORD wOrdinal{0};
    std::u16string strName;
};

struct DIALOG_ITEM {
    DWORD dwStyle{0};
    DWORD dwExStyle{0};
    short x{0}, y{0}, cx{0}, cy{0};
    WORD wID{0};
    NAME_OR_ORDINAL windowClass;
    NAME_OR_ORDINAL title;
};

struct DIALOG_TEMPLATE {
    DWORD dwStyle{0};
    DWORD dwExStyle{0};
    short x{0}, y{0}, cx{0}, cy{0};
    NAME_OR_ORDINAL menu;
    NAME_OR_ORDINAL windowClass;
    std::u16string strCaption;
    WORD wPointSize{8};
    std::u16string strFace{u"System"};
    std::vector<DIALOG_ITEM> items;
};

// nullopt for bytes that do not hold a whole standard template.
std::optional<DIALOG_TEMPLATE> ParseDialogTemplate(std::span<const BYTE> bytes);
