// A help page laid out in a column of a given width: every piece of text, every frame
// and fill, in page pixels from the page's top, and the page's height. The view scrolls
// over it and draws the pieces that show; nothing is measured while painting.
//
// Measures come from the fonts the pieces are drawn in, so the page follows the
// display's font sizes: the margins, indents and gaps are whole multiples or fractions
// of the body text's character width and line height.
#pragma once

#include "help/HelpPage.h"
#include "platform/window/Painter.h"

#include <string>
#include <string_view>
#include <vector>

// Where the layout gets its measures (the display driver, or a test's fixed ones).
class CTextMeasure {
public:
    virtual ~CTextMeasure() = default;
    virtual FONT_METRICS Metrics(const FONT_SPEC& font) = 0;
    // The width text takes on one line in font, in pixels.
    virtual int Width(const FONT_SPEC& font, std::u16string_view text) = 0;
    // The width of a line (a rule, a frame): the display's pixels per ordinary pixel.
    virtual int PixelScale() { return 1; }
};

enum class PAGE_ITEM_KIND { Fill, Frame, Text };

struct PAGE_ITEM {
    PAGE_ITEM_KIND eKind{PAGE_ITEM_KIND::Text};
    RECT rc{};
    COLOR color{};
    std::u16string text; // Text items
    FONT_SPEC font{};    // Text items
    TEXT_ALIGN eAlign{TEXT_ALIGN::LeftOneLine};
};

struct PAGE_LAYOUT {
    std::vector<PAGE_ITEM> items; // fills and frames of a block before its text
    LONG nHeight{0};              // the whole page, bottom margin included
    LONG nLineHeight{1};          // a line of body text: the view's scroll step
};

// The font of the page's body text.
FONT_SPEC BodyFont();

PAGE_LAYOUT LayOutPage(const HELP_PAGE& page, LONG nWidth, CTextMeasure& measure);
