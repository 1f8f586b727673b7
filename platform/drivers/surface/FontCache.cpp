// Fonts by face, size and weight: fontconfig's match (or the match cache's record of it),
// opened with FreeType at the display's dots per inch.
#include "platform/drivers/surface/FontCache.h"

#include "platform/drivers/surface/FontconfigMatch.h"
#include "platform/string/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace {

// The average character width is measured over the 52 Latin letters.
constexpr char LATIN_LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int LATIN_LETTER_COUNT = 52;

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

void CFontCache::UseMatchCache(const std::string& strPath) {
    m_pMatchCache = strPath.empty() ? nullptr : std::make_unique<CFontMatchCache>(strPath);
}

CFontFace* CFontCache::GetFont(const FONT_SPEC& spec) { return Find(spec).pFont.get(); }

int CFontCache::TextWidth(const FONT_SPEC& spec, std::u16string_view text) {
    CFontFace* pFont = GetFont(spec);
    return pFont && !text.empty() ? pFont->TextWidth(Utf16ToUtf8(text)) : 0;
}

FONT_METRICS CFontCache::GetMetrics(const FONT_SPEC& spec) { return Find(spec).metrics; }

int CFontCache::GetLineHeight(const FONT_SPEC& spec) { return Find(spec).nLineHeight; }

void CFontCache::SetScale(const DISPLAY_SCALE& scale) {
    if (scale == m_scale) return;
    m_entries.clear();
    m_scale = scale;
}

const CFontCache::CEntry& CFontCache::Find(const FONT_SPEC& spec) {
    FONT_KEY key{std::u16string(spec.face), spec.nPointSize, spec.nWeight};
    auto it = m_entries.find(key);
    if (it != m_entries.end()) return it->second;
    CEntry entry = Open(key);
    return m_entries.emplace(std::move(key), std::move(entry)).first->second;
}

FONT_MATCH_KEY CFontCache::MatchKey(const FONT_KEY& key) const {
    return FONT_MATCH_KEY{Utf16ToUtf8(key.strFace), key.nPointSize, key.nWeight, m_scale.nDpi};
}

CFontCache::CEntry CFontCache::Open(const FONT_KEY& key) {
    if (!m_library || key.nPointSize <= 0) return CEntry{};
    const FONT_MATCH_KEY matchKey = MatchKey(key);
    if (CEntry entry = OpenCached(matchKey); entry.pFont) return entry;
    CEntry entry;
    if (!Resolve(matchKey, &entry)) return CEntry{};
    m_bUnsaved = m_pMatchCache != nullptr;
    return entry;
}

// The font as the match cache has it, opened; no font when the cache has none or its
// file no longer opens.
CFontCache::CEntry CFontCache::OpenCached(const FONT_MATCH_KEY& key) {
    CEntry entry;
    const std::optional<FONT_MATCH> match = m_pMatchCache ? m_pMatchCache->Find(key) : std::nullopt;
    if (!match) return entry;
    entry.pFont =
        CFontFace::Open(m_library, match->strFile, match->nIndex, key.nPointSize, unsigned(key.nDpi));
    if (!entry.pFont) return entry;
    entry.nLineHeight = entry.pFont->Height();
    entry.metrics = match->metrics;
    entry.match = *match;
    entry.bFromMatchCache = true;
    return entry;
}

// fontconfig's match for the key, measured. With pOpen, the font is left open there at
// the key's density with its measures; without, only the match is made.
std::optional<FONT_MATCH> CFontCache::Resolve(const FONT_MATCH_KEY& key, CEntry* pOpen) {
    ++m_nFontconfigLookups;
    const std::optional<FONT_FILE> file = MatchFontFile(key.strFace, key.nWeight);
    if (!file) return std::nullopt;
    const bool bBase = key.nDpi == DISPLAY_SCALE::BASE_DPI;
    std::unique_ptr<CFontFace> pFont;
    if (pOpen || bBase) {
        pFont = CFontFace::Open(m_library, file->strFile, file->nIndex, key.nPointSize, unsigned(key.nDpi));
        if (!pFont) return std::nullopt;
    }
    FONT_METRICS metrics;
    if (bBase) {
        metrics = Measure(*pFont);
    } else {
        std::unique_ptr<CFontFace> pBase =
            CFontFace::Open(m_library, file->strFile, file->nIndex, key.nPointSize, DISPLAY_SCALE::BASE_DPI);
        if (!pBase) return std::nullopt;
        metrics = ScaleMetrics(Measure(*pBase), key.nDpi);
    }
    const FONT_MATCH match{file->strFile, file->nIndex, metrics};
    if (pOpen) {
        pOpen->nLineHeight = pFont->Height();
        pOpen->pFont = std::move(pFont);
        pOpen->metrics = metrics;
        pOpen->match = match;
    }
    return match;
}

// A font from the match cache against what fontconfig says now. Where they differ, the
// cache is rewritten for the next start; the font in use stays, so the window keeps the
// look it was laid out with.
void CFontCache::Check(const FONT_MATCH_KEY& key, CEntry& entry) {
    entry.bChecked = true;
    const std::optional<FONT_MATCH> fresh = Resolve(key, nullptr);
    if (fresh && *fresh == entry.match) return;
    m_bUnsaved = true;
    if (fresh) {
        entry.match = *fresh;
        return;
    }
    // fontconfig has no font for it now: the next start asks fontconfig again.
    entry.match = FONT_MATCH{};
    m_pMatchCache->Forget(key);
}

void CFontCache::OnIdle() {
    if (!m_pMatchCache) return;
    bool bChecked = false;
    for (auto& [key, entry] : m_entries) {
        if (!entry.bFromMatchCache || entry.bChecked) continue;
        Check(MatchKey(key), entry);
        bChecked = true;
    }
    // What the matches depend on is looked at once fontconfig has answered, after the
    // first frame; a configuration that now reads other files than the cache watches
    // makes the cache stale too.
    if ((bChecked || m_bUnsaved) && m_inputs.empty()) m_inputs = FontconfigInputs();
    if (bChecked && m_inputs != m_pMatchCache->Watched()) m_bUnsaved = true;
    if (m_bUnsaved) Save();
}

// Once per change: a folder that cannot be written is not tried again at every idle moment.
void CFontCache::Save() {
    m_bUnsaved = false;
    FONT_MATCHES matches;
    for (const auto& [key, entry] : m_entries)
        if (!entry.match.strFile.empty()) matches[MatchKey(key)] = entry.match;
    if (!m_inputs.empty()) m_pMatchCache->Save(matches, m_inputs);
}
