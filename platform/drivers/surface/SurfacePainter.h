// The painter of both display drivers: draws into 32-bit pixels in memory.
//
// Every operation writes whole pixels directly; the SDL window driver copies the
// finished pixels to its window. Text is rendered with anti-aliasing (CFontFace) and
// blended onto what is below, so a caption looks the same on a button face and on a
// white display.
#pragma once

#include "platform/drivers/surface/SurfacePixels.h"
#include "platform/window/Painter.h"

class CFontCache;

class CSurfacePainter final : public CPainter {
public:
    explicit CSurfacePainter(CFontCache& fonts) : m_fonts(fonts) {}

    // Device pixels per pixel of a bitmap, an icon, a frame's line and a focus mark's dot.
    void SetPixelScale(int nScale) { m_nScale = nScale < 1 ? 1 : nScale; }

    // Starts painting pSurface (not owned; nullptr draws nothing), clipped to all of it.
    void Begin(SURFACE_PIXELS* pSurface);

    void SetClip(const RECT& rc) override;
    void Fill(const RECT& rc, COLOR color) override;
    void Frame(const RECT& rc, COLOR color) override;
    void DottedFrame(const RECT& rc, COLOR color) override;
    void Text(const RECT& rc, std::u16string_view text, TEXT_ALIGN align, const FONT_SPEC& font,
              COLOR color) override;
    void Bitmap(int x, int y, std::span<const BYTE> dib, const RECT& src) override;
    void Icon(int x, int y, std::span<const BYTE> iconImage) override;

private:
    RECT Bounds() const;
    void Dot(int x, int y, COLOR color);
    void TextLine(const RECT& rcClip, int x, int y, std::u16string_view line, const FONT_SPEC& font,
                  COLOR color);
    int TextWidth(std::u16string_view line, const FONT_SPEC& font);
    std::u16string_view VisiblePart(std::u16string_view line, const FONT_SPEC& font, int nWidth);

    CFontCache& m_fonts;
    SURFACE_PIXELS* m_pSurface{nullptr};
    RECT m_rcClip;
    int m_nScale{1};
};
