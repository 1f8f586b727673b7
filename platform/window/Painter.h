// What a control needs to draw itself. Controls paint only through this interface, so a
// driver may draw the same controls another way: pixels into an SDL surface, or a
// terminal's character cells.
#pragma once

#include "platform/base/Color.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <span>
#include <string_view>

// The colours the controls use.
namespace Colors {
constexpr COLOR Black{0, 0, 0};
constexpr COLOR White{255, 255, 255};
constexpr COLOR Face{212, 208, 200}; // buttons, command bar
constexpr COLOR Shadow{128, 128, 128};
constexpr COLOR Highlight{255, 255, 255};
constexpr COLOR DarkShadow{64, 64, 64};
constexpr COLOR Window{255, 255, 255}; // static text backgrounds
constexpr COLOR Dialog{212, 208, 200}; // dialog surface
constexpr COLOR Text{0, 0, 0};
constexpr COLOR Disabled{128, 128, 128};
constexpr COLOR TipBack{255, 255, 225};
constexpr COLOR Focus{0, 0, 0};
} // namespace Colors

enum class TEXT_ALIGN {
    LeftOneLine,   // one line, flush left, vertically centred, cut at the right edge
    CenterOneLine, // one line, centred both ways (button captions)
    CenterLines,   // each carriage return starts a line; lines centred, from the top
};

// Font weights, as the platform numbers them.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

struct FONT_SPEC {
    std::u16string_view face; // as the template names it: "Tahoma", "System"
    int nPointSize{8};
    int nWeight{FW_NORMAL};
    constexpr bool operator==(const FONT_SPEC&) const = default;
};

// The words a picture stands for, for a painter that cannot draw the picture so that
// it is recognised (a terminal's cells): the symbol it shows, the same in plain ASCII
// for a terminal without Unicode, and in words for a screen read aloud or in braille.
// Empty texts: no label, the picture is drawn.
struct PICTURE_LABEL {
    std::u16string_view symbol;
    std::u16string_view ascii;
    std::u16string_view words;
};

struct FONT_METRICS {
    int nAveCharWidth{0}; // the 52 Latin letters' width / 52, rounded
    int nHeight{0};       // line height in pixels
};

class CPainter {
public:
    virtual ~CPainter() = default;
    // All rectangles are in the painted window's client pixels, right and bottom exclusive.
    // Drawing is clipped to the current clip rectangle.
    virtual void SetClip(const RECT& rc) = 0;
    virtual void Fill(const RECT& rc, COLOR color) = 0;
    // A one-pixel line along the inside of rc.
    virtual void Frame(const RECT& rc, COLOR color) = 0;
    virtual void DottedFrame(const RECT& rc, COLOR color) = 0;
    // A bevel nWidth pixels wide along the inside of rc: colour a above and left, b below
    // and right, so a lighter a looks raised and a darker one pressed in. Four fills,
    // unless the painter draws edges its own way (a terminal's box-drawing characters).
    virtual void Bevel(const RECT& rc, COLOR a, COLOR b, LONG nWidth) {
        if (rc.right <= rc.left || rc.bottom <= rc.top) return;
        Fill(RECT{rc.left, rc.top, rc.right, rc.top + nWidth}, a);
        Fill(RECT{rc.left, rc.top, rc.left + nWidth, rc.bottom}, a);
        Fill(RECT{rc.left, rc.bottom - nWidth, rc.right, rc.bottom}, b);
        Fill(RECT{rc.right - nWidth, rc.top, rc.right, rc.bottom}, b);
    }
    virtual void Text(const RECT& rc, std::u16string_view text, TEXT_ALIGN align, const FONT_SPEC& font,
                      COLOR color) = 0;
    // Draws the part src of a packed device-independent bitmap (BITMAPINFOHEADER, colour
    // table, rows; 1, 4 or 8 bits per pixel, rows bottom-up when the height is positive)
    // with its top-left corner at (x, y).
    virtual void Bitmap(int x, int y, std::span<const BYTE> dib, const RECT& src) = 0;
    // The same picture where it stands for label (a command-bar button's): drawn as
    // Bitmap draws it, unless the painter shows the label instead.
    virtual void LabelledBitmap(int x, int y, std::span<const BYTE> dib, const RECT& src,
                                const PICTURE_LABEL& label) {
        (void)label;
        Bitmap(x, y, dib, src);
    }
    // Draws an icon image (a DIB with doubled height: colour rows, then a 1-bit mask in
    // which set bits are transparent) at (x, y).
    virtual void Icon(int x, int y, std::span<const BYTE> iconImage) = 0;
};
