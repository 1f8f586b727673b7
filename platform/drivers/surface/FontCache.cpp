// Fonts by face, size and weight: fontconfig's match (or the match cache's record of it),
// opened with FreeType at the display's dots per inch when text is drawn with it.
#include "platform/drivers/surface/FontCache.h"

#include "platform/drivers/surface/FontLibraries.h"
#include "platform/drivers/surface/FontconfigMatch.h"
#include "platform/string/Utf8.h"

#include <algorithm>
#include <cmath>
#include <sys/wait.h>
#include <unistd.h>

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

// Lines recorded before the first idle moment, at most: a first frame draws far fewer.
constexpr std::size_t MAX_RECORDED_RUNS = 256;

TEXT_RUN RunOf(CFontFace& font, const std::string& utf8) {
    return TEXT_RUN{font.TextWidth(utf8), font.Render(utf8)};
}

} // namespace

CFontCache::~CFontCache() {
    m_entries.clear(); // the faces go before their library
    if (m_library) FreeType()->FT_Done_FreeType(m_library);
}

void CFontCache::UseMatchCache(const std::string& strPath) {
    m_pMatchCache = strPath.empty() ? nullptr : std::make_unique<CFontMatchCache>(strPath);
}

void CFontCache::SetScale(const DISPLAY_SCALE& scale) {
    if (scale == m_scale) return;
    m_entries.clear();
    m_runs.clear();
    m_scale = scale;
}

FONT_METRICS CFontCache::GetMetrics(const FONT_SPEC& spec) { return Find(spec).used.metrics; }

int CFontCache::GetLineHeight(const FONT_SPEC& spec) { return Find(spec).used.nLineHeight; }

int CFontCache::TextWidth(const FONT_SPEC& spec, std::u16string_view text) {
    if (text.empty()) return 0;
    if (const TEXT_RUN* pRun = RecordedRun(spec, text, false)) return pRun->nWidth;
    CFontFace* pFont =
        Face(MatchKey(FONT_KEY{std::u16string(spec.face), spec.nPointSize, spec.nWeight}), Find(spec));
    return pFont ? pFont->TextWidth(Utf16ToUtf8(text)) : 0;
}

bool CFontCache::HasGlyph(const FONT_SPEC& spec, char32_t cp) {
    CFontFace* pFont =
        Face(MatchKey(FONT_KEY{std::u16string(spec.face), spec.nPointSize, spec.nWeight}), Find(spec));
    return !pFont || pFont->HasGlyph(cp);
}

TEXT_COVERAGE CFontCache::Render(const FONT_SPEC& spec, std::u16string_view text) {
    if (text.empty()) return {};
    if (const TEXT_RUN* pRun = RecordedRun(spec, text, true)) return pRun->coverage;
    CFontFace* pFont =
        Face(MatchKey(FONT_KEY{std::u16string(spec.face), spec.nPointSize, spec.nWeight}), Find(spec));
    return pFont ? pFont->Render(Utf16ToUtf8(text)) : TEXT_COVERAGE{};
}

FONT_MATCH_KEY CFontCache::MatchKey(const FONT_KEY& key) const {
    return FONT_MATCH_KEY{Utf16ToUtf8(key.strFace), key.nPointSize, key.nWeight, m_scale.nDpi};
}

CFontCache::CEntry& CFontCache::Find(const FONT_SPEC& spec) {
    FONT_KEY key{std::u16string(spec.face), spec.nPointSize, spec.nWeight};
    auto it = m_entries.find(key);
    if (it != m_entries.end()) return it->second;
    CEntry entry = Open(MatchKey(key));
    return m_entries.emplace(std::move(key), std::move(entry)).first->second;
}

// The font's match and measures: the match cache's, or else fontconfig's, with the font
// file then opened to measure it.
CFontCache::CEntry CFontCache::Open(const FONT_MATCH_KEY& key) {
    CEntry entry;
    if (key.nPointSize <= 0) return entry;
    if (const std::optional<FONT_MATCH> match = m_pMatchCache ? m_pMatchCache->Find(key) : std::nullopt) {
        entry.bMatched = entry.bFromMatchCache = true;
        entry.used = entry.kept = *match;
        return entry;
    }
    const std::optional<FONT_MATCH> match = Resolve(key, &entry.pFont);
    if (!match) return CEntry{};
    entry.bMatched = true;
    entry.used = entry.kept = *match;
    m_bUnsaved = m_pMatchCache != nullptr;
    return entry;
}

// The entry's font, opened on first use. A match taken from the match cache is never
// opened by the name the file gives: nothing in that file chooses what is opened. It is
// checked against fontconfig first, and fontconfig's file is drawn with, in the measures
// already given out.
CFontFace* CFontCache::Face(const FONT_MATCH_KEY& key, CEntry& entry) {
    if (entry.pFont || entry.bOpenFailed || !entry.bMatched) return entry.pFont.get();
    if (entry.bFromMatchCache && !entry.bChecked) Check(key, entry);
    entry.bOpenFailed = !entry.pFont;
    return entry.pFont.get();
}

std::unique_ptr<CFontFace> CFontCache::OpenFile(const std::string& strFile, int nIndex, int nPointSize,
                                                int nDpi) {
    if (!m_bLibraryTried) {
        m_bLibraryTried = true;
        const FREETYPE_CALLS* pFreeType = FreeType();
        if (!pFreeType || pFreeType->FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
    }
    if (!m_library) return nullptr;
    ++m_nFilesOpened;
    return CFontFace::Open(m_library, CFontFile::Open(strFile), nIndex, nPointSize, unsigned(nDpi));
}

// fontconfig's match for the key, measured. With ppOpen, the font is left open there at
// the key's density.
std::optional<FONT_MATCH> CFontCache::Resolve(const FONT_MATCH_KEY& key, std::unique_ptr<CFontFace>* ppOpen) {
    ++m_nFontconfigLookups;
    const std::optional<FONT_FILE> file = MatchFontFile(key.strFace, key.nWeight);
    if (!file) return std::nullopt;
    std::unique_ptr<CFontFace> pFont = OpenFile(file->strFile, file->nIndex, key.nPointSize, key.nDpi);
    if (!pFont) return std::nullopt;
    FONT_METRICS metrics;
    if (key.nDpi == DISPLAY_SCALE::BASE_DPI) {
        metrics = Measure(*pFont);
    } else {
        std::unique_ptr<CFontFace> pBase =
            OpenFile(file->strFile, file->nIndex, key.nPointSize, DISPLAY_SCALE::BASE_DPI);
        if (!pBase) return std::nullopt;
        metrics = ScaleMetrics(Measure(*pBase), key.nDpi);
    }
    const FONT_MATCH match{file->strFile, file->nIndex, metrics, pFont->Height()};
    if (ppOpen) *ppOpen = std::move(pFont);
    return match;
}

// A line measured (and with bDrawn, drawn) before the first idle moment, recorded: the
// match cache's, or measured and drawn now. nullptr without a match cache, once idle
// (other lines are drawn as they come), past a sane number of lines, or without a font.
const TEXT_RUN* CFontCache::RecordedRun(const FONT_SPEC& spec, std::u16string_view text, bool bDrawn) {
    const FONT_KEY fontKey{std::u16string(spec.face), spec.nPointSize, spec.nWeight};
    TEXT_RUN_KEY key{MatchKey(fontKey), Utf16ToUtf8(text)};
    auto it = m_runs.find(key);
    if (it != m_runs.end() && (it->second.bDrawn || !bDrawn)) return &it->second.used;
    if (!m_pMatchCache || m_bIdle || (it == m_runs.end() && m_runs.size() >= MAX_RECORDED_RUNS))
        return nullptr;
    CEntry& entry = Find(spec);
    if (it == m_runs.end()) {
        if (const std::optional<TEXT_RUN> cached =
                entry.bFromMatchCache ? m_pMatchCache->FindRun(key) : std::nullopt) {
            const CRun run{*cached, *cached, true, true};
            return &m_runs.emplace(std::move(key), run).first->second.used;
        }
    }
    CFontFace* pFont = Face(key.font, entry);
    if (!pFont) return nullptr;
    CRun& run = it != m_runs.end() ? it->second : m_runs[key];
    run.used.nWidth = pFont->TextWidth(key.strText);
    if (bDrawn) run.used.coverage = pFont->Render(key.strText);
    run.kept = run.used;
    run.bDrawn = bDrawn;
    m_bUnsaved = m_bUnsaved || bDrawn;
    return &run.used;
}

// A font from the match cache against what fontconfig says now: the same file (by its
// path and its state, which the cache's lookup compared with the file's now), face and
// measures. Where they differ, the cache is rewritten for the next start; the measures in
// use stay, so the window keeps the look it was laid out with, but what is drawn from here
// on is drawn with fontconfig's file, opened here.
void CFontCache::Check(const FONT_MATCH_KEY& key, CEntry& entry) {
    entry.bChecked = true;
    const std::optional<FONT_MATCH> fresh = Resolve(key, entry.pFont ? nullptr : &entry.pFont);
    if (fresh && *fresh == entry.kept) return;
    m_bUnsaved = true;
    if (fresh) {
        entry.kept = *fresh;
        return;
    }
    // fontconfig has no font for it now: the next start asks fontconfig again.
    entry.bMatched = entry.bFromMatchCache = false;
    m_pMatchCache->Forget(key);
}

// A line from the match cache against FreeType's drawing of it now; from here on the
// line is drawn as FreeType draws it.
void CFontCache::Check(const TEXT_RUN_KEY& key, CRun& run) {
    run.bChecked = true;
    auto it = m_entries.find(FONT_KEY{Utf8ToUtf16(key.font.strFace), key.font.nPointSize, key.font.nWeight});
    CFontFace* pFont = it == m_entries.end() ? nullptr : Face(key.font, it->second);
    if (!pFont) return;
    const TEXT_RUN fresh = RunOf(*pFont, key.strText);
    if (fresh == run.kept) return;
    run.used = run.kept = fresh;
    m_bUnsaved = true;
}

void CFontCache::OnIdle() {
    if (!m_pMatchCache) return;
    m_bIdle = true;
    if (m_nCheckProcess > 0 && waitpid(m_nCheckProcess, nullptr, WNOHANG) != 0) m_nCheckProcess = 0;
    // Once checked apart, this process checks again only when it has had to load the
    // font libraries anyway, for text the cache did not hold; it then checks and saves
    // as any process does.
    if (m_bCheckedApart && !FontLibrariesLoaded()) return;
    if (CheckedInAnotherProcess()) return;
    const bool bChecked = CheckAll();
    // What the cache depends on is looked at once fontconfig has answered, after the
    // first frame; a configuration that now reads other files than the cache watches
    // makes the cache stale too.
    if ((bChecked || m_bUnsaved) && m_inputs.empty()) m_inputs = FontconfigInputs();
    if (bChecked && m_inputs != m_pMatchCache->Watched()) m_bUnsaved = true;
    if (m_bUnsaved) Save();
}

void CFontCache::WaitForCheckApart() {
    if (m_nCheckProcess > 0) waitpid(m_nCheckProcess, nullptr, 0);
    m_nCheckProcess = 0;
}

// Checks every font and line taken from the match cache and not checked yet; whether
// there was one.
bool CFontCache::CheckAll() {
    bool bChecked = false;
    for (auto& [key, entry] : m_entries) {
        if (!entry.bFromMatchCache || entry.bChecked) continue;
        Check(MatchKey(key), entry);
        bChecked = true;
    }
    for (auto& [key, run] : m_runs) {
        if (!run.bFromMatchCache || run.bChecked) continue;
        Check(key, run);
        bChecked = true;
    }
    return bChecked;
}

// The check in a child, which makes it and ends (reaped at a later idle moment); only
// when the font libraries are not loaded here yet and there is something to check,
// since otherwise checking here costs nothing more. False when the check is this
// process's to make, a fork that fails included.
bool CFontCache::CheckedInAnotherProcess() {
    if (!m_bCheckApart || m_bCheckedApart || FontLibrariesLoaded() || m_bUnsaved) return false;
    const bool bAnyToCheck = std::any_of(m_entries.begin(), m_entries.end(), [](const auto& item) {
        return item.second.bFromMatchCache && !item.second.bChecked;
    });
    if (!bAnyToCheck) return false;
    const pid_t nChild = fork();
    if (nChild < 0) return false;
    if (nChild == 0) {
        m_bCheckApart = false;
        OnIdle();
        _exit(0); // nothing else of this process's (its stdio, its display) is touched
    }
    m_nCheckProcess = nChild;
    m_bCheckedApart = true;
    return true;
}

// Once per change: a folder that cannot be written is not tried again at every idle
// moment. A font whose match changed is saved without its lines, which were drawn in the
// font of the old match.
void CFontCache::Save() {
    m_bUnsaved = false;
    FONT_MATCHES matches;
    for (const auto& [key, entry] : m_entries)
        if (entry.bMatched && !entry.kept.strFile.empty()) matches[MatchKey(key)] = entry.kept;
    TEXT_RUNS runs;
    for (const auto& [key, run] : m_runs) {
        if (!run.bDrawn) continue;
        auto it = matches.find(key.font);
        auto entry =
            m_entries.find(FONT_KEY{Utf8ToUtf16(key.font.strFace), key.font.nPointSize, key.font.nWeight});
        if (it != matches.end() && entry != m_entries.end() && entry->second.used == it->second)
            runs.emplace(key, run.kept);
    }
    if (!m_inputs.empty()) m_pMatchCache->Save(matches, runs, m_inputs);
}
