// Fonts by face and size: fontconfig's match for the face, opened with FreeType at the
// display's dots per inch.
#include "platform/drivers/surface/FontCache.h"

#include "platform/string/Utf8.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace {

// The average character width is measured over the 52 Latin letters.
constexpr char LATIN_LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int LATIN_LETTER_COUNT = 52;

// The file and face index fontconfig picks for the family name and weight; false when it
// has none. A normal weight is not asked for, so the match is fontconfig's default one.
bool MatchFace(const std::string& family, int nWeight, std::string& file, int& nIndex) {
    FcPattern* pPattern = FcPatternCreate();
    if (!pPattern) return false;
    FcPatternAddString(pPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (nWeight != FW_NORMAL) FcPatternAddInteger(pPattern, FC_WEIGHT, FcWeightFromOpenType(nWeight));
    FcConfigSubstitute(nullptr, pPattern, FcMatchPattern);
    FcDefaultSubstitute(pPattern);
    FcResult result = FcResultNoMatch;
    FcPattern* pMatch = FcFontMatch(nullptr, pPattern, &result);
    FcPatternDestroy(pPattern);
    if (!pMatch) return false;
    FcChar8* pFile = nullptr;
    bool bFound = FcPatternGetString(pMatch, FC_FILE, 0, &pFile) == FcResultMatch && pFile;
    if (bFound) file = reinterpret_cast<const char*>(pFile);
    if (FcPatternGetInteger(pMatch, FC_INDEX, 0, &nIndex) != FcResultMatch) nIndex = 0;
    FcPatternDestroy(pMatch);
    return bFound;
}

FONT_METRICS Measure(CFontFace& font) {
    FONT_METRICS metrics;
    metrics.nAveCharWidth =
        static_cast<int>(std::lround(double(font.TextWidth(LATIN_LETTERS)) / LATIN_LETTER_COUNT));
    metrics.nHeight = font.Height();
    return metrics;
}

// Measures at 96 dpi, at nDpi, rounded.
FONT_METRICS ScaleMetrics(const FONT_METRICS& base, int nDpi) {
    auto scale = [nDpi](int n) {
        return static_cast<int>((static_cast<long long>(n) * nDpi + DISPLAY_SCALE::BASE_DPI / 2) /
                                DISPLAY_SCALE::BASE_DPI);
    };
    return FONT_METRICS{scale(base.nAveCharWidth), scale(base.nHeight)};
}

} // namespace

// Each cache has a FreeType library of its own, so every display may make and drop its own.
CFontCache::CFontCache() {
    if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
}

CFontCache::~CFontCache() {
    m_entries.clear(); // the faces go before their library
    if (m_library) FT_Done_FreeType(m_library);
}

CFontFace* CFontCache::GetFont(const FONT_SPEC& spec) { return Find(spec).pFont.get(); }

FONT_METRICS CFontCache::GetMetrics(const FONT_SPEC& spec) { return Find(spec).metrics; }

int CFontCache::GetLineHeight(const FONT_SPEC& spec) { return Find(spec).nLineHeight; }

void CFontCache::SetScale(const DISPLAY_SCALE& scale) {
    if (scale == m_scale) return;
    m_entries.clear();
    m_scale = scale;
}

int CFontCache::TextWidth(const FONT_SPEC& spec, std::u16string_view text) {
    CFontFace* pFont = GetFont(spec);
    return pFont && !text.empty() ? pFont->TextWidth(Utf16ToUtf8(text)) : 0;
}

const CFontCache::CEntry& CFontCache::Find(const FONT_SPEC& spec) {
    FONT_KEY key{std::u16string(spec.face), spec.nPointSize, spec.nWeight};
    auto it = m_entries.find(key);
    if (it != m_entries.end()) return it->second;
    CEntry entry = Open(key);
    return m_entries.emplace(std::move(key), std::move(entry)).first->second;
}

// FcInit loads fontconfig's configuration the first time only.
CFontCache::CEntry CFontCache::Open(const FONT_KEY& key) const {
    CEntry entry;
    std::string file;
    int nIndex = 0;
    if (!m_library || key.nPointSize <= 0 || !FcInit() ||
        !MatchFace(Utf16ToUtf8(key.strFace), key.nWeight, file, nIndex))
        return entry;
    entry.pFont =
        CFontFace::Open(m_library, file, nIndex, key.nPointSize, static_cast<unsigned>(m_scale.nDpi));
    if (!entry.pFont) return entry;
    entry.nLineHeight = entry.pFont->Height();
    entry.metrics = Measure(*entry.pFont);
    if (m_scale.nDpi == DISPLAY_SCALE::BASE_DPI) return entry;
    if (std::unique_ptr<CFontFace> pBase =
            CFontFace::Open(m_library, file, nIndex, key.nPointSize, DISPLAY_SCALE::BASE_DPI))
        entry.metrics = ScaleMetrics(Measure(*pBase), m_scale.nDpi);
    return entry;
}
