// Top-level surfaces in memory, painted by the same painter as the SDL window driver.
// It has no input of its own: the headless test driver builds on it, adding scripted
// input; the SDL window driver uses the same painter on its window's surface.
#pragma once

#include "platform/drivers/surface/DisplayScale.h"
#include "platform/window/DisplayDriver.h"

#include <memory>
#include <string>

class CMemoryDisplay : public CDisplayDriver {
public:
    CMemoryDisplay();
    ~CMemoryDisplay() override;

    SURFACE_ID CreateSurface(std::u16string_view caption, int nWidth, int nHeight) override;
    void ShowSurface(SURFACE_ID id) override;
    void DestroySurface(SURFACE_ID id) override;
    CPainter& BeginPaint(SURFACE_ID id) override;
    void Present(SURFACE_ID id) override;
    FONT_METRICS GetFontMetrics(const FONT_SPEC& font) override;
    int GetPixelScale() override;
    // Paints as for a screen of this density from now on (96 dpi until told).
    void SetScale(const DISPLAY_SCALE& scale);
    int GetTextWidth(const FONT_SPEC& font, std::u16string_view text) override;
    bool CanDrawCharacter(const FONT_SPEC& font, char32_t cp) override;
    // A memory display has no input: returns nullopt at once.
    std::optional<INPUT_EVENT> WaitInput(std::uint64_t nDeadlineMs) override;

    // Inspection, for tests and screenshots.
    bool SavePng(SURFACE_ID id, const std::string& path) const;
    COLOR PixelAt(SURFACE_ID id, int x, int y) const;
    int Width(SURFACE_ID id) const;
    int Height(SURFACE_ID id) const;
    int PresentCount(SURFACE_ID id) const;

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_pImpl;
};
