// The help page as its window shows it: any bytes make a page, laid out at any width
// with fixed measures, and every piece of it lies on the page.
#include "fuzz/FuzzInput.h"
#include "help/HelpPage.h"
#include "help/PageLayout.h"

#include <cstdlib>
#include <string_view>

namespace {

// Measures that depend on the text only: a font's size, a character each.
class CFixedMeasure final : public CTextMeasure {
public:
    FONT_METRICS Metrics(const FONT_SPEC& font) override {
        return FONT_METRICS{font.nPointSize, 2 * font.nPointSize};
    }
    int Width(const FONT_SPEC& font, std::u16string_view text) override {
        return font.nPointSize * static_cast<int>(text.size());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    CFuzzInput input(pData, nSize);
    const LONG nWidth = input.Word() % 2048;
    const std::span<const BYTE> html = input.Rest();
    const HELP_PAGE page =
        BuildHelpPage(std::string_view(reinterpret_cast<const char*>(html.data()), html.size()));
    CFixedMeasure measure;
    const PAGE_LAYOUT layout = LayOutPage(page, nWidth, measure);
    for (const PAGE_ITEM& item : layout.items)
        if (item.rc.top < 0 || item.rc.bottom > layout.nHeight || item.rc.left < 0) std::abort();
    return 0;
}
