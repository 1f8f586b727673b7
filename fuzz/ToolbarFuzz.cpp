// The command bar's toolbar and its bitmap, loaded as a dialog loads them and painted
// on a small surface, at any whole scale. Input: the scale's byte, then the toolbar and
// the bitmap as parts.
#include "fuzz/FuzzInput.h"
#include "platform/drivers/surface/MemoryDisplay.h"
#include "platform/resource/Resources.h"
#include "platform/window/CommandBarControl.h"
#include "platform/window/ControlMessages.h"
#include "platform/window/WindowRecord.h"

namespace {

constexpr WORD TOOLBAR_ID = 168;
constexpr int BAR_WIDTH = 240;

// A memory display whose pixel scale the input chooses.
class CScaledDisplay final : public CMemoryDisplay {
public:
    int GetPixelScale() override { return m_nScale; }
    int m_nScale{1};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    static CScaledDisplay s_display;
    static const bool s_bInstalled = (SetDisplayDriver(&s_display), true);
    (void)s_bInstalled;
    CFuzzInput input(pData, nSize);
    s_display.m_nScale = 1 + (input.Byte() & 3);
    const std::span<const BYTE> toolbar = input.Part(), bitmap = input.Rest();
    const RESOURCE_ENTRY entries[] = {
        {RT_TOOLBAR, TOOLBAR_ID, LANG_ANY, toolbar.data(), toolbar.size()},
        {RT_BITMAP, TOOLBAR_ID, LANG_ANY, bitmap.data(), bitmap.size()},
    };
    const CResourceModule module(entries);

    CCommandBarControl bar;
    if (!bar.WndProc(nullptr, TB_LOADRESOURCE, TOOLBAR_ID, 0)) return 0;
    WINDOW_RECORD window;
    window.rect = RECT{0, 0, BAR_WIDTH, CCommandBarControl::BarHeight()};
    const SURFACE_ID surface = s_display.CreateSurface(u"", BAR_WIDTH, window.rect.bottom);
    bar.Paint(s_display.BeginPaint(surface), window);
    s_display.DestroySurface(surface);
    return 0;
}
