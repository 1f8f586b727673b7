// One font file opened at one size: its line height, the width of a line of text, and
// a line of text rendered as coverage (how much of each pixel the glyphs cover).
//
// Glyphs are hinted and rendered with FreeType's normal anti-aliasing and placed by
// HarfBuzz's shaping of the line, left to right, so kerning and ligatures come from the
// font. A line's box is as tall as the font and as wide as its glyphs reach; the first
// glyph's pen starts at the box's left edge unless a glyph reaches further left, and
// the baseline sits the font's ascent below the top. Where glyphs overlap, their
// coverages are combined bit by bit, so a pixel covered by two never darkens twice.
#pragma once

#include "platform/base/Types.h"
#include "platform/drivers/surface/FontFile.h"

#include <memory>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;

struct TEXT_COVERAGE {
    int nWidth{0};
    int nHeight{0};
    std::vector<BYTE> alpha; // nWidth * nHeight, rows top to bottom; 255 is fully covered
};

class CFontFace {
public:
    // Face nIndex of the file at nPointSize points and nDpi dots per inch; nullptr when
    // the file cannot be read as a font at that size. The face keeps the file.
    static std::unique_ptr<CFontFace> Open(FT_Library library, std::unique_ptr<CFontFile> pFile, int nIndex,
                                           int nPointSize, unsigned nDpi);
    ~CFontFace();
    CFontFace(const CFontFace&) = delete;
    CFontFace& operator=(const CFontFace&) = delete;

    // The height of a line: from the tallest ascender to the deepest descender, in pixels.
    int Height() const { return m_nHeight; }
    // The width of the line's box in pixels (0 for empty text).
    int TextWidth(const std::string& utf8);
    // Whether the font has a glyph of its own for the code point (else it draws a box).
    bool HasGlyph(char32_t cp) const;
    // The line rendered into its box; an empty box for empty text.
    TEXT_COVERAGE Render(const std::string& utf8);

private:
    struct CImpl;
    explicit CFontFace(std::unique_ptr<CImpl> pImpl);

    std::unique_ptr<CImpl> m_pImpl;
    int m_nHeight{0};
};
