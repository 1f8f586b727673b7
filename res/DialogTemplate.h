// Dialog templates in the platform's standard (not extended) layout, written from a
// table of controls at compile time.
//
// The layout: the dialog's header (style, extended style, control count, position and
// size in dialog units), then its menu, window class and caption, and with DS_SETFONT the
// font's point size and face; then each control, starting on a DWORD boundary: style,
// extended style, position and size, identifier, class, title and the size of its
// creation data. Menu and class are a zero word for "none" and "the standard dialog
// class"; a control's class is 0xFFFF and a predefined class atom; a title is either
// text or 0xFFFF and a resource ordinal (the icon a static icon control shows).
#pragma once

#include "res/ByteWriter.h"

#include <span>
#include <string_view>

// Predefined control classes.
constexpr WORD DLG_CLASS_BUTTON = 0x0080;
constexpr WORD DLG_CLASS_STATIC = 0x0082;

constexpr DWORD DLG_STYLE_SETFONT = 0x00000040; // the header carries a font

struct DIALOG_HEADER {
    DWORD dwStyle{0};
    short x{0}, y{0}, cx{0}, cy{0};
    std::u16string_view caption;
    WORD wPointSize{0};
    std::u16string_view fontFace;
};

struct DIALOG_ITEM {
    UINT nId{0};
    WORD wClass{0};
    DWORD dwStyle{0};
    short x{0}, y{0}, cx{0}, cy{0};
    std::u16string_view text; // the title, unless wTitleOrdinal is set
    UINT nTitleOrdinal{0};    // a resource number as the title (icon controls)
};

constexpr WORD DLG_ORDINAL_MARK = 0xFFFF;

template <typename TWriter>
constexpr void WriteDialogTemplate(TWriter& w, const DIALOG_HEADER& dlg, std::span<const DIALOG_ITEM> items) {
    w.DWord(dlg.dwStyle);
    w.DWord(0); // no extended style
    w.Word(static_cast<WORD>(items.size()));
    for (short n : {dlg.x, dlg.y, dlg.cx, dlg.cy})
        w.Word(static_cast<WORD>(n));
    w.Word(0); // no menu
    w.Word(0); // the standard dialog class
    w.Text(dlg.caption);
    if (dlg.dwStyle & DLG_STYLE_SETFONT) {
        w.Word(dlg.wPointSize);
        w.Text(dlg.fontFace);
    }
    for (const DIALOG_ITEM& item : items) {
        w.AlignDWord();
        w.DWord(item.dwStyle);
        w.DWord(0); // no extended style
        for (short n : {item.x, item.y, item.cx, item.cy})
            w.Word(static_cast<WORD>(n));
        w.Word(static_cast<WORD>(item.nId));
        w.Word(DLG_ORDINAL_MARK);
        w.Word(item.wClass);
        if (item.nTitleOrdinal != 0) {
            w.Word(DLG_ORDINAL_MARK);
            w.Word(static_cast<WORD>(item.nTitleOrdinal));
        } else {
            w.Text(item.text);
        }
        w.Word(0); // no creation data
    }
}
