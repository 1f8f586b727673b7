// Drawing on a surface: rectangles and images pixel by pixel within the clip
// rectangle, text as the font's coverage of each pixel composited over the surface.
#include "platform/drivers/surface/SurfacePainter.h"
#include "platform/window/CenterLines.h"

#include "platform/drivers/surface/FontCache.h"
#include "platform/resource/Dib.h"
#include "platform/string/Utf8.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int OPAQUE = 255;
// Characters a left-aligned line is first measured for when it may be cut (VisiblePart).
constexpr std::size_t FIRST_VISIBLE_GUESS = 32;

// A code unit that belongs with the character before it: a low surrogate, a combining
// mark of the common blocks, a zero-width joiner or a variation selector.
bool IsContinuation(char16_t c) {
    return (c >= 0xDC00 && c <= 0xDFFF) || (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) ||
           c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

RECT Intersect(const RECT& a, const RECT& b) {
    RECT rc{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    return rc;
}

std::uint32_t Pack(COLOR c) { return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b; }

BYTE Mix(BYTE below, BYTE above, int nAlpha) {
    return BYTE((above * nAlpha + below * (OPAQUE - nAlpha) + 127) / 255);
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

// One pixel of an image or a dotted line: a square of the pixel factor's side.
void CSurfacePainter::Dot(int x, int y, COLOR color) { Fill(RECT{x, y, x + m_nScale, y + m_nScale}, color); }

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
    const int n = m_nScale;
    Fill(RECT{rc.left, rc.top, rc.right, rc.top + n}, color);
    Fill(RECT{rc.left, rc.bottom - n, rc.right, rc.bottom}, color);
    Fill(RECT{rc.left, rc.top, rc.left + n, rc.bottom}, color);
    Fill(RECT{rc.right - n, rc.top, rc.right, rc.bottom}, color);
}

void CSurfacePainter::DottedFrame(const RECT& rc, COLOR color) {
    // Every other dot, counted from the top-left corner, so the dots meet at the corners
    // the way a focus mark's do. A dot is a square of the pixel factor's side.
    const int n = m_nScale;
    const int nColumns = (rc.right - rc.left) / n, nRows = (rc.bottom - rc.top) / n;
    if (nColumns <= 0 || nRows <= 0) return;
    const int xRight = rc.left + (nColumns - 1) * n, yBottom = rc.top + (nRows - 1) * n;
    for (int i = 0; i < nColumns; ++i) {
        if (i % 2 == 0) Dot(rc.left + i * n, rc.top, color);
        if ((i + nRows - 1) % 2 == 0) Dot(rc.left + i * n, yBottom, color);
    }
    for (int j = 0; j < nRows; ++j) {
        if (j % 2 == 0) Dot(rc.left, rc.top + j * n, color);
        if ((nColumns - 1 + j) % 2 == 0) Dot(xRight, rc.top + j * n, color);
    }
}

int CSurfacePainter::TextWidth(std::u16string_view line, const FONT_SPEC& font) {
    return m_fonts.TextWidth(font, line);
}

void CSurfacePainter::Text(const RECT& rc, std::u16string_view text, TEXT_ALIGN align, const FONT_SPEC& font,
                           COLOR color) {
    int nLineHeight = m_fonts.GetLineHeight(font);
    if (!m_pSurface || text.empty() || nLineHeight <= 0) return;
    // Text never leaves its rectangle: a long line is cut at the edge.
    RECT rcClip = Intersect(rc, m_rcClip);
    int nWidth = rc.right - rc.left;
    int nMiddleY = rc.top + (rc.bottom - rc.top - nLineHeight) / 2;
    switch (align) {
    case TEXT_ALIGN::LeftOneLine:
        TextLine(rcClip, rc.left, nMiddleY, VisiblePart(text, font, rcClip.right - rc.left), font, color);
        return;
    case TEXT_ALIGN::CenterOneLine:
        TextLine(rcClip, rc.left + (nWidth - TextWidth(text, font)) / 2, nMiddleY, text, font, color);
        return;
    case TEXT_ALIGN::CenterLines: {
        int y = rc.top;
        for (std::u16string_view line : SplitCenterLines(text)) {
            TextLine(rcClip, rc.left + (nWidth - TextWidth(line, font)) / 2, y, line, font, color);
            y += nLineHeight;
        }
        return;
    }
    }
}

// The beginning of a left-aligned line that reaches past nWidth pixels and a margin
// beyond, so that what is drawn inside nWidth is the same as for the whole line: the
// glyphs past the cut start a line's height beyond the edge, too far for their ink or
// their kerning to reach back in. So a line costs what shows of it, not its length (a
// dialed sequence of ten thousand keys shows twenty). Prefixes are measured doubling
// from a few characters, which costs at most twice the visible part.
std::u16string_view CSurfacePainter::VisiblePart(std::u16string_view line, const FONT_SPEC& font,
                                                 int nWidth) {
    const int nReach = std::max(nWidth, 0) + m_fonts.GetLineHeight(font);
    for (std::size_t nLength = FIRST_VISIBLE_GUESS; nLength < line.size(); nLength *= 2) {
        // Never between the two halves of a surrogate pair, nor before a combining mark.
        std::size_t nCut = nLength;
        while (nCut < line.size() && IsContinuation(line[nCut]))
            ++nCut;
        const std::u16string_view prefix = line.substr(0, nCut);
        if (TextWidth(prefix, font) > nReach) return prefix;
    }
    return line;
}

void CSurfacePainter::TextLine(const RECT& rcClip, int x, int y, std::u16string_view line,
                               const FONT_SPEC& font, COLOR color) {
    if (line.empty() || rcClip.right <= rcClip.left || rcClip.bottom <= rcClip.top) return;
    const TEXT_COVERAGE glyphs = m_fonts.Render(font, line);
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
            Dot(x + (sx - src.left) * m_nScale, y + (sy - src.top) * m_nScale, image.PixelAt(sx, sy));
}

void CSurfacePainter::Icon(int x, int y, std::span<const BYTE> iconImage) {
    CDib image;
    if (!m_pSurface || !image.Parse(iconImage, true)) return;
    for (int sy = 0; sy < image.Height(); ++sy)
        for (int sx = 0; sx < image.Width(); ++sx)
            if (!image.IsTransparent(sx, sy))
                Dot(x + sx * m_nScale, y + sy * m_nScale, image.PixelAt(sx, sy));
}
