// FreeType for the glyphs, HarfBuzz for where they go. Positions are kept in FreeType's
// 26.6 fixed point (1/64 pixel) until a glyph is placed on whole pixels.
#include "platform/drivers/surface/FontFace.h"

#include "platform/drivers/surface/FontLibraries.h"

#include <algorithm>

namespace {

// The libraries' calls, once a face exists (CFontFace::Open loads both first).
const FREETYPE_CALLS& Ft() { return *FreeType(); }
const HARFBUZZ_CALLS& Hb() { return *HarfBuzz(); }

// Hinted to the pixel grid, as the desktop's text is; the shaper measures advances with
// the same flags, so advances and pixels agree.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;
constexpr BYTE FULLY_COVERED = 255;

// 26.6 fixed point to whole pixels, rounding down (also for negative values) or up.
int FloorPixels(FT_Pos nValue) { return static_cast<int>((nValue & -64) / 64); }
int CeilPixels(FT_Pos nValue) { return FloorPixels(nValue + 63); }

// A Unicode character map, preferring the full UCS-4 one; the face's own choice when
// it has none of these.
void SelectUnicodeMap(FT_Face face) {
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap map = face->charmaps[i];
        if (map->platform_id == 3 && map->encoding_id == 10) {
            Ft().FT_Set_Charmap(face, map);
            return;
        }
    }
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap map = face->charmaps[i];
        const bool bWindows = map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 0);
        const bool bIso = map->platform_id == 2 && map->encoding_id == 1;
        if (bWindows || bIso || map->platform_id == 0) {
            Ft().FT_Set_Charmap(face, map);
            return;
        }
    }
}

bool SetSize(FT_Face face, int nPointSize, unsigned nDpi) {
    if (FT_IS_SCALABLE(face))
        return Ft().FT_Set_Char_Size(face, 0, FT_F26Dot6(nPointSize) * 64, nDpi, nDpi) == 0;
    // A bitmap font has fixed sizes only: the point size picks one of them by number.
    if (face->num_fixed_sizes <= 0) return false;
    return Ft().FT_Select_Size(face, std::clamp(nPointSize, 0, face->num_fixed_sizes - 1)) == 0;
}

// Where a glyph's ink lies, from its hinted outline metrics: left and top relative to
// the pen on the baseline, width and rows in pixels.
struct INK_BOX {
    int nLeft{0};
    int nTop{0};
    int nWidth{0};
    int nRows{0};
};

INK_BOX InkOf(const FT_Glyph_Metrics& metrics) {
    const int nMinX = FloorPixels(metrics.horiBearingX);
    const int nMaxX = CeilPixels(metrics.horiBearingX + metrics.width);
    const int nMaxY = FloorPixels(metrics.horiBearingY);
    const int nMinY = nMaxY - CeilPixels(metrics.height);
    return INK_BOX{nMinX, nMaxY, nMaxX - nMinX, nMaxY - nMinY};
}

struct GLYPH_PLACE {
    FT_UInt nIndex{0};
    FT_Pos x{0}; // pen position in 26.6, from the box's origin before it is shifted
    FT_Pos y{0}; // baseline position in 26.6, downwards
};

struct LINE_LAYOUT {
    std::vector<GLYPH_PLACE> places;
    int nWidth{0};
    int nHeight{0};
    int nOriginX{0}; // how far the pens are shifted right so no ink falls left of the box
    int nOriginY{0}; // the same downwards
};

// One coverage value laid over another: bit by bit, so overlapping glyph edges never
// add up past what either covers.
void Cover(BYTE& target, BYTE value) { target = static_cast<BYTE>(target | value); }

} // namespace

struct CFontFace::CImpl {
    std::unique_ptr<CFontFile> pFile; // the bytes the face reads, released after it
    FT_Face face{nullptr};
    hb_font_t* pShaper{nullptr};
    int nAscent{0};

    ~CImpl() {
        if (pShaper) Hb().hb_font_destroy(pShaper);
        if (face) Ft().FT_Done_Face(face);
    }

    bool Layout(const std::string& utf8, int nLineHeight, LINE_LAYOUT& layout);
    void Draw(const GLYPH_PLACE& place, const LINE_LAYOUT& layout, TEXT_COVERAGE& coverage);
};

bool CFontFace::CImpl::Layout(const std::string& utf8, int nLineHeight, LINE_LAYOUT& layout) {
    hb_buffer_t* pBuffer = Hb().hb_buffer_create();
    Hb().hb_buffer_set_direction(pBuffer, HB_DIRECTION_LTR);
    Hb().hb_buffer_set_script(pBuffer, HB_SCRIPT_UNKNOWN);
    // The text ends at its first NUL, as a C string does.
    Hb().hb_buffer_add_utf8(pBuffer, utf8.c_str(), -1, 0, -1);
    Hb().hb_shape(pShaper, pBuffer, nullptr, 0);
    unsigned nGlyphs = 0;
    const hb_glyph_info_t* pInfos = Hb().hb_buffer_get_glyph_infos(pBuffer, &nGlyphs);
    const hb_glyph_position_t* pPositions = Hb().hb_buffer_get_glyph_positions(pBuffer, &nGlyphs);

    // The box starts at the pen's origin and one line tall; ink beyond grows it.
    int nMinX = 0, nMaxX = 0, nMinY = 0, nMaxY = nLineHeight;
    FT_Pos x = 0, y = 0;
    bool bLoaded = true;
    for (unsigned i = 0; i < nGlyphs && bLoaded; ++i) {
        const GLYPH_PLACE place{pInfos[i].codepoint, x + pPositions[i].x_offset,
                                y + FT_Pos(nAscent) * 64 - pPositions[i].y_offset};
        x += pPositions[i].x_advance;
        y += pPositions[i].y_advance;
        bLoaded = Ft().FT_Load_Glyph(face, place.nIndex, LOAD_FLAGS) == 0;
        if (!bLoaded) break;
        const INK_BOX ink = InkOf(face->glyph->metrics);
        const int nLeft = FloorPixels(place.x) + ink.nLeft;
        const int nTop = FloorPixels(place.y) - ink.nTop;
        nMinX = std::min(nMinX, nLeft);
        nMaxX = std::max(nMaxX, nLeft + ink.nWidth);
        nMinY = std::min(nMinY, nTop);
        nMaxY = std::max(nMaxY, nTop + ink.nRows);
        layout.places.push_back(place);
    }
    Hb().hb_buffer_destroy(pBuffer);
    if (!bLoaded) return false;
    // A line of spaces has no ink but still takes the room its advances give it.
    nMaxX = std::max(nMaxX, FloorPixels(x));
    layout.nWidth = nMaxX - nMinX;
    layout.nHeight = nMaxY - nMinY;
    layout.nOriginX = -nMinX;
    layout.nOriginY = -nMinY;
    return true;
}

void CFontFace::CImpl::Draw(const GLYPH_PLACE& place, const LINE_LAYOUT& layout, TEXT_COVERAGE& coverage) {
    if (Ft().FT_Load_Glyph(face, place.nIndex, LOAD_FLAGS | FT_LOAD_COLOR) != 0) return;
    if (Ft().FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const bool bGray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    if ((!bGray && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) || bitmap.pitch <= 0) return;
    const int nLeft = layout.nOriginX + FloorPixels(place.x) + face->glyph->bitmap_left;
    const int nTop = layout.nOriginY + FloorPixels(place.y) - face->glyph->bitmap_top;
    for (int nRow = 0; nRow < int(bitmap.rows); ++nRow) {
        const int ty = nTop + nRow;
        if (ty < 0 || ty >= coverage.nHeight) continue;
        const unsigned char* pSource = bitmap.buffer + std::size_t(nRow) * std::size_t(bitmap.pitch);
        for (int nColumn = 0; nColumn < int(bitmap.width); ++nColumn) {
            const int tx = nLeft + nColumn;
            if (tx < 0 || tx >= coverage.nWidth) continue;
            // A bitmap font's one-bit pixels count as fully covered or not at all.
            const BYTE value = bGray ? pSource[nColumn]
                                     : ((pSource[nColumn / 8] >> (7 - nColumn % 8)) & 1 ? FULLY_COVERED : 0);
            Cover(coverage.alpha[std::size_t(ty) * std::size_t(coverage.nWidth) + std::size_t(tx)], value);
        }
    }
}

CFontFace::CFontFace(std::unique_ptr<CImpl> pImpl) : m_pImpl(std::move(pImpl)) {}

CFontFace::~CFontFace() = default;

std::unique_ptr<CFontFace> CFontFace::Open(FT_Library library, std::unique_ptr<CFontFile> pFile, int nIndex,
                                           int nPointSize, unsigned nDpi) {
    auto pImpl = std::make_unique<CImpl>();
    // A library handle means FreeType is loaded; the shaper must be too.
    if (!library || !pFile || !HarfBuzz()) return nullptr;
    pImpl->pFile = std::move(pFile);
    if (Ft().FT_New_Memory_Face(library, pImpl->pFile->Bytes(), FT_Long(pImpl->pFile->Size()), nIndex,
                                &pImpl->face) != 0)
        return nullptr;
    FT_Face face = pImpl->face;
    SelectUnicodeMap(face);
    if (!SetSize(face, nPointSize, nDpi)) return nullptr;
    int nHeight = 0;
    if (FT_IS_SCALABLE(face)) {
        const FT_Fixed nScale = face->size->metrics.y_scale;
        pImpl->nAscent = CeilPixels(Ft().FT_MulFix(face->ascender, nScale));
        nHeight = CeilPixels(Ft().FT_MulFix(face->ascender - face->descender, nScale));
    } else {
        pImpl->nAscent = CeilPixels(face->size->metrics.ascender);
        nHeight = CeilPixels(face->size->metrics.height);
    }
    // The shaper reads the face at its size now, and measures with the glyphs' own flags.
    pImpl->pShaper = Hb().hb_ft_font_create(face, nullptr);
    if (!pImpl->pShaper) return nullptr;
    Hb().hb_ft_font_set_load_flags(pImpl->pShaper, LOAD_FLAGS);
    std::unique_ptr<CFontFace> pFace(new CFontFace(std::move(pImpl)));
    pFace->m_nHeight = nHeight;
    return pFace;
}

int CFontFace::TextWidth(const std::string& utf8) {
    LINE_LAYOUT layout;
    return m_pImpl->Layout(utf8, m_nHeight, layout) ? layout.nWidth : 0;
}

TEXT_COVERAGE CFontFace::Render(const std::string& utf8) {
    LINE_LAYOUT layout;
    if (!m_pImpl->Layout(utf8, m_nHeight, layout) || layout.nWidth <= 0 || layout.nHeight <= 0) return {};
    TEXT_COVERAGE coverage{layout.nWidth, layout.nHeight,
                           std::vector<BYTE>(std::size_t(layout.nWidth) * std::size_t(layout.nHeight))};
    for (const GLYPH_PLACE& place : layout.places)
        m_pImpl->Draw(place, layout, coverage);
    return coverage;
}

bool CFontFace::HasGlyph(char32_t cp) const {
    return Ft().FT_Get_Char_Index(m_pImpl->face, FT_ULong(cp)) != 0;
}
