// Fonts by face and size: fontconfig's match for the face, opened with SDL2_ttf at 96 dpi.
#include "platform/drivers/surface/FontCache.h"

#include "platform/string/Utf8.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>

namespace {

constexpr unsigned SCREEN_DPI = 96;
// The average character width is measured over the 52 Latin letters.
constexpr char LATIN_LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int LATIN_LETTER_COUNT = 52;

// The file and face index fontconfig picks for the family name; false when it has none.
bool MatchFace(const std::string& family, std::string& file, int& nIndex) {
    FcPattern* pPattern = FcPatternCreate();
    if (!pPattern) return false;
    FcPatternAddString(pPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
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

FONT_METRICS Measure(TTF_Font* pFont) {
    FONT_METRICS metrics;
    int nWidth = 0, nHeight = 0;
    if (TTF_SizeUTF8(pFont, LATIN_LETTERS, &nWidth, &nHeight) == 0)
        metrics.nAveCharWidth = static_cast<int>(std::lround(double(nWidth) / LATIN_LETTER_COUNT));
    metrics.nHeight = TTF_FontHeight(pFont);
    return metrics;
}

} // namespace

CFontCache::CFontCache() {
    // Counts its users, so every display may make and drop its own cache.
    m_bTextReady = TTF_Init() == 0;
}

CFontCache::~CFontCache() {
    for (auto& [key, entry] : m_entries)
        if (entry.pFont) TTF_CloseFont(entry.pFont);
    if (m_bTextReady) TTF_Quit();
}

TTF_Font* CFontCache::GetFont(const FONT_SPEC& spec) { return Find(spec).pFont; }

FONT_METRICS CFontCache::GetMetrics(const FONT_SPEC& spec) { return Find(spec).metrics; }

const CFontCache::CEntry& CFontCache::Find(const FONT_SPEC& spec) {
    FONT_KEY key(spec.face, spec.nPointSize);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) return it->second;
    CEntry entry = Open(key);
    return m_entries.emplace(std::move(key), entry).first->second;
}

// FcInit loads fontconfig's configuration the first time only.
CFontCache::CEntry CFontCache::Open(const FONT_KEY& key) const {
    CEntry entry;
    std::string file;
    int nIndex = 0;
    if (!m_bTextReady || key.second <= 0 || !FcInit() || !MatchFace(Utf16ToUtf8(key.first), file, nIndex))
        return entry;
    entry.pFont = TTF_OpenFontIndexDPI(file.c_str(), key.second, nIndex, SCREEN_DPI, SCREEN_DPI);
    if (entry.pFont) entry.metrics = Measure(entry.pFont);
    return entry;
}
