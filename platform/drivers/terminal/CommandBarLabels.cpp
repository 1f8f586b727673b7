/*
 * Finds a picture's label from its position alone: the bitmap must measure as a strip of LABELS
 * pictures, and the rectangle's left edge divided by its width is the index.
 */
#include "platform/drivers/terminal/CommandBarLabels.h"

#include "platform/resource/Dib.h"

#include <iterator>

namespace {

struct LABEL {
    std::u16string_view unicode;
    std::u16string_view ascii;
};

// In the toolbar's order: about, clear display, slow, normal and fast replay.
constexpr LABEL LABELS[] = {
    {u"?", u"?"},
    {u"CLR", u"CLR"},
    {u"\u25B6", u">"},
    {u"\u25B6\u25B6", u">>"},
    {u"\u25B6\u25B6\u25B6", u">>>"},
};

} // namespace

std::u16string_view CommandBarLabel(std::span<const BYTE> dib, const RECT& src, bool bUnicode) {
    CDib image;
    const LONG nWidth = src.right - src.left;
    // A positive width is needed before the remainder and division below.
    if (nWidth <= 0 || !image.Parse(dib, false)) return {};
    if (image.Width() != nWidth * LONG(std::size(LABELS)) || image.Height() != src.bottom - src.top)
        return {};
    if (src.top != 0 || src.left < 0 || src.left % nWidth != 0 || src.right > image.Width()) return {};
    // With 16-pixel pictures the strip is 80 wide, and left 32 gives index 2, one triangle.
    const LABEL& label = LABELS[static_cast<std::size_t>(src.left / nWidth)];
    return bUnicode ? label.unicode : label.ascii;
}
