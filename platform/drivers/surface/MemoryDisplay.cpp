// Surfaces kept in memory by number, each in the painter's layout. Nothing here needs a
// display, so tests run with no display at all.
#include "platform/drivers/surface/MemoryDisplay.h"

#include "platform/drivers/surface/FontCache.h"
#include "platform/drivers/surface/SurfacePainter.h"
#include "platform/png/PngWriter.h"

#include <cstdint>
#include <map>
#include <utility>

namespace {

constexpr BYTE OPAQUE = 255;

struct CSurfaceRecord {
    std::u16string strCaption;
    SURFACE_PIXELS surface;
    bool bShown{false};
    int nPresents{0};
};

// The colour of pixel (x, y) of a surface in the painter's layout.
COLOR ColorAt(const SURFACE_PIXELS& surface, int x, int y) {
    // Red is in bits 16 to 23, green in 8 to 15, blue in the lowest eight: 0x00FF8040 gives 255,
    // 128, 64. The top byte is dropped by the casts, which is why ImageOf supplies its own alpha.
    const std::uint32_t nPixel = surface.Row(y)[x];
    return COLOR{BYTE(nPixel >> 16), BYTE(nPixel >> 8), BYTE(nPixel)};
}

RGBA_IMAGE ImageOf(const SURFACE_PIXELS& surface) {
    RGBA_IMAGE image{surface.nWidth, surface.nHeight, {}};
    // Widening the first factor makes the whole product std::size_t, so a large surface does not
    // overflow int.
    image.pixels.reserve(std::size_t(surface.nWidth) * surface.nHeight * 4);
    for (int y = 0; y < surface.nHeight; ++y) {
        for (int x = 0; x < surface.nWidth; ++x) {
            const COLOR c = ColorAt(surface, x, y);
            image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, OPAQUE});
        }
    }
    return image;
}

} // namespace

struct CMemoryDisplay::CImpl {
    CFontCache fonts;
    // The painter is built from fonts, so fonts must stay declared before it: members are
    // constructed in that order and destroyed in reverse.
    CSurfacePainter painter{fonts};
    std::map<SURFACE_ID, CSurfaceRecord> surfaces;
    // Numbering starts at 1 because CreateSurface returns 0 for a refused size. It only counts up,
    // so a destroyed surface's number is not handed to the next one.
    SURFACE_ID nNextId{1};

    const CSurfaceRecord* Find(SURFACE_ID id) const {
        auto it = surfaces.find(id);
        return it == surfaces.end() ? nullptr : &it->second;
    }
    CSurfaceRecord* Find(SURFACE_ID id) { return const_cast<CSurfaceRecord*>(std::as_const(*this).Find(id)); }
};

CMemoryDisplay::CMemoryDisplay() : m_pImpl(std::make_unique<CImpl>()) {}

// Defined here, where CImpl is complete, because destroying the owned object needs its full type.
CMemoryDisplay::~CMemoryDisplay() = default;

SURFACE_ID CMemoryDisplay::CreateSurface(std::u16string_view caption, int nWidth, int nHeight) {
    if (nWidth <= 0 || nHeight <= 0) return 0;
    SURFACE_ID id = m_pImpl->nNextId++;
    m_pImpl->surfaces.emplace(id, CSurfaceRecord{std::u16string(caption), SURFACE_PIXELS(nWidth, nHeight)});
    return id;
}

void CMemoryDisplay::ShowSurface(SURFACE_ID id) {
    if (CSurfaceRecord* pRecord = m_pImpl->Find(id)) pRecord->bShown = true;
}

void CMemoryDisplay::DestroySurface(SURFACE_ID id) {
    auto it = m_pImpl->surfaces.find(id);
    if (it == m_pImpl->surfaces.end()) return;
    m_pImpl->surfaces.erase(it);
}

CPainter& CMemoryDisplay::BeginPaint(SURFACE_ID id) {
    // An unknown surface gets a painter that draws nothing, so a stale id is harmless.
    CSurfaceRecord* pRecord = m_pImpl->Find(id);
    // There is one painter for all surfaces, so a second BeginPaint redirects the reference an
    // earlier call returned. The map keeps its records in place when others are added or erased,
    // so the pointer holds until this surface itself is destroyed.
    m_pImpl->painter.Begin(pRecord ? &pRecord->surface : nullptr);
    return m_pImpl->painter;
}

void CMemoryDisplay::Present(SURFACE_ID id) {
    if (CSurfaceRecord* pRecord = m_pImpl->Find(id)) ++pRecord->nPresents;
}

int CMemoryDisplay::GetPixelScale() { return m_pImpl->fonts.Scale().nPixels; }

// Both must get the new scale: text is measured through the font cache, while the painter holds a
// pixel scale of its own.
void CMemoryDisplay::SetScale(const DISPLAY_SCALE& scale) {
    m_pImpl->fonts.SetScale(scale);
    m_pImpl->painter.SetPixelScale(scale.nPixels);
}

FONT_METRICS CMemoryDisplay::GetFontMetrics(const FONT_SPEC& font) { return m_pImpl->fonts.GetMetrics(font); }

bool CMemoryDisplay::CanDrawCharacter(const FONT_SPEC& font, char32_t cp) {
    return m_pImpl->fonts.HasGlyph(font, cp);
}

int CMemoryDisplay::GetTextWidth(const FONT_SPEC& font, std::u16string_view text) {
    return m_pImpl->fonts.TextWidth(font, text);
}

// Returns at once whatever the argument, since no input ever arrives here.
std::optional<INPUT_EVENT> CMemoryDisplay::WaitInput(std::uint64_t) { return std::nullopt; }

bool CMemoryDisplay::SavePng(SURFACE_ID id, const std::string& path) const {
    const CSurfaceRecord* pRecord = m_pImpl->Find(id);
    // An unknown id gives false before WritePng is called, so no file is touched.
    return pRecord && WritePng(path, ImageOf(pRecord->surface), PNG_CHANNELS::Rgb);
}

COLOR CMemoryDisplay::PixelAt(SURFACE_ID id, int x, int y) const {
    const CSurfaceRecord* pRecord = m_pImpl->Find(id);
    // The bounds are tested before Row is indexed. Black is also a possible pixel, so a caller
    // that must tell the cases apart has to check Width and Height first.
    if (!pRecord || x < 0 || y < 0 || x >= pRecord->surface.nWidth || y >= pRecord->surface.nHeight)
        return Colors::Black;
    return ColorAt(pRecord->surface, x, y);
}

int CMemoryDisplay::Width(SURFACE_ID id) const {
    const CSurfaceRecord* pRecord = m_pImpl->Find(id);
    return pRecord ? pRecord->surface.nWidth : 0;
}

int CMemoryDisplay::Height(SURFACE_ID id) const {
    const CSurfaceRecord* pRecord = m_pImpl->Find(id);
    return pRecord ? pRecord->surface.nHeight : 0;
}

// The count lives in the record, so it starts at 0 for a new surface and reads 0 again once the
// surface is destroyed.
int CMemoryDisplay::PresentCount(SURFACE_ID id) const {
    const CSurfaceRecord* pRecord = m_pImpl->Find(id);
    return pRecord ? pRecord->nPresents : 0;
}
