// Drawing on a surface: rectangles and images pixel by pixel within the clip
// rectangle, text as the font's coverage of each pixel composited over the surface.
#include "platform/drivers/surface/SurfacePainter.h"

#include "platform/drivers/surface/FontCache.h"
#include "platform/resource/Dib.h"
#include "platform/string/Utf8.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char16_t CARRIAGE_RETURN = u'\r';
constexpr char16_t LINE_FEED = u'\n';
constexpr int OPAQUE = 255;

RECT Intersect(const RECT& a, const RECT& b) {
    RECT rc{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    return rc;
}

bool Contains(const RECT& rc, int x, int y) {
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

std::uint32_t Pack(COLOR c) { return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b; }

BYTE Mix(BYTE below, BYTE above, int nAlpha) {
    return BYTE((above * nAlpha + below * (OPAQUE - nAlpha) + 127) / 255);
}

// The lines of CenterLines text: each carriage return (with the line feed that may
// follow it) ends one.
std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t nStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != CARRIAGE_RETURN) continue;
        lines.push_back(text.substr(nStart, i - nStart));
        if (i + 1 < text.size() && text[i + 1] == LINE_FEED) ++i;
        nStart = i + 1;
    }
    lines.push_back(text.substr(nStart));
    return lines;
}

} // namespace

void CSurfacePainter::Begin(SURFACE_PIXELS* pSurface) {
    m_pSurface = pSurface;
    m_rcClip = Bounds();
}

RECT CSurfacePainter::Bounds() const {
    if (!m_pSurface) return RECT{};
    return RECT{0, 0, m_pSurface->nWidth, m_pSurface->nHeight};
}

void CSurfacePainter::SetClip(const RECT& rc) { m_rcClip = Intersect(rc, Bounds()); }

void CSurfacePainter::Plot(int x, int y, COLOR color) {
    if (!Contains(m_rcClip, x, y)) return;
    m_pSurface->Row(y)[x] = Pack(color);
}

void CSurfacePainter::Fill(const RECT& rc, COLOR color) {
    RECT rcFill = Intersect(rc, m_rcClip);
    std::uint32_t nPixel = Pack(color);
    for (int y = rcFill.top; y < rcFill.bottom; ++y) {
        std::uint32_t* pRow = m_pSurface->Row(y);
        std::fill(pRow + rcFill.left, pRow + rcFill.right, nPixel);
    }
}

void CSurfacePainter::Frame(const RECT& rc, COLOR color) {
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    Fill(RECT{rc.left, rc.top, rc.right, rc.top + 1}, color);
    Fill(RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, color);
    Fill(RECT{rc.left, rc.top, rc.left + 1, rc.bottom}, color);
    Fill(RECT{rc.right - 1, rc.top, rc.right, rc.bottom}, color);
}

void CSurfacePainter::DottedFrame(const RECT& rc, COLOR color) {
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    // Every other pixel, counted from the top-left corner, so the dots meet at the corners
    // the way a focus mark's do.
    for (int x = rc.left; x < rc.right; ++x) {
        if ((x - rc.left) % 2 == 0) Plot(x, rc.top, color);
        if ((x - rc.left + rc.bottom - 1 - rc.top) % 2 == 0) Plot(x, rc.bottom - 1, color);
    }
    for (int y = rc.top; y < rc.bottom; ++y) {
        if ((y - rc.top) % 2 == 0) Plot(rc.left, y, color);
        if ((rc.right - 1 - rc.left + y - rc.top) % 2 == 0) Plot(rc.right - 1, y, color);
    }
}

int CSurfacePainter::TextWidth(std::u16string_view line, const FONT_SPEC& font) {
    CFontFace* pFont = m_fonts.GetFont(font);
    if (!pFont || line.empty()) return 0;
    return pFont->TextWidth(Utf16ToUtf8(line));
}

void CSurfacePainter::Text(const RECT& rc, std::u16string_view text, TEXT_ALIGN align, const FONT_SPEC& font,
                           COLOR color) {
    int nLineHeight = m_fonts.GetMetrics(font).nHeight;
    if (!m_pSurface || text.empty() || nLineHeight <= 0) return;
    // Text never leaves its rectangle: a long line is cut at the edge.
    RECT rcClip = Intersect(rc, m_rcClip);
    int nWidth = rc.right - rc.left;
    int nMiddleY = rc.top + (rc.bottom - rc.top - nLineHeight) / 2;
    switch (align) {
    case TEXT_ALIGN::LeftOneLine:
        TextLine(rcClip, rc.left, nMiddleY, text, font, color);
        return;
    case TEXT_ALIGN::CenterOneLine:
        TextLine(rcClip, rc.left + (nWidth - TextWidth(text, font)) / 2, nMiddleY, text, font, color);
        return;
    case TEXT_ALIGN::CenterLines: {
        int y = rc.top;
        for (std::u16string_view line : SplitLines(text)) {
            TextLine(rcClip, rc.left + (nWidth - TextWidth(line, font)) / 2, y, line, font, color);
            y += nLineHeight;
        }
        return;
    }
    }
}

void CSurfacePainter::TextLine(const RECT& rcClip, int x, int y, std::u16string_view line,
                               const FONT_SPEC& font, COLOR color) {
    CFontFace* pFont = m_fonts.GetFont(font);
    if (!pFont || line.empty() || rcClip.right <= rcClip.left || rcClip.bottom <= rcClip.top) return;
    const TEXT_COVERAGE glyphs = pFont->Render(Utf16ToUtf8(line));
    RECT rcDraw = Intersect(rcClip, RECT{x, y, x + glyphs.nWidth, y + glyphs.nHeight});
    for (int py = rcDraw.top; py < rcDraw.bottom; ++py) {
        const BYTE* pSrc = glyphs.alpha.data() + std::size_t(py - y) * std::size_t(glyphs.nWidth);
        std::uint32_t* pDst = m_pSurface->Row(py);
        for (int px = rcDraw.left; px < rcDraw.right; ++px) {
            int nAlpha = pSrc[px - x];
            if (nAlpha == 0) continue;
            std::uint32_t nBelow = pDst[px];
            COLOR below{BYTE(nBelow >> 16), BYTE(nBelow >> 8), BYTE(nBelow)};
            pDst[px] = Pack(COLOR{Mix(below.r, color.r, nAlpha), Mix(below.g, color.g, nAlpha),
                                  Mix(below.b, color.b, nAlpha)});
        }
    }
}

void CSurfacePainter::Bitmap(int x, int y, std::span<const BYTE> dib, const RECT& src) {
    CDib image;
    if (!m_pSurface || !image.Parse(dib, false)) return;
    RECT rcSrc = Intersect(src, RECT{0, 0, image.Width(), image.Height()});
    for (int sy = rcSrc.top; sy < rcSrc.bottom; ++sy)
        for (int sx = rcSrc.left; sx < rcSrc.right; ++sx)
            Plot(x + sx - src.left, y + sy - src.top, image.PixelAt(sx, sy));
}

void CSurfacePainter::Icon(int x, int y, std::span<const BYTE> iconImage) {
    CDib image;
    if (!m_pSurface || !image.Parse(iconImage, true)) return;
    for (int sy = 0; sy < image.Height(); ++sy)
        for (int sx = 0; sx < image.Width(); ++sx)
            if (!image.IsTransparent(sx, sy)) Plot(x + sx, y + sy, image.PixelAt(sx, sy));
}
