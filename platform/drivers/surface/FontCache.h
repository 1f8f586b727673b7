// The fonts the painter draws with, opened once per face, size and weight.
//
// A template names a face ("Tahoma", "System") and a point size, and a page may ask for
// a bold weight; fontconfig's best match for the face and weight gives the file, and the size is scaled at
// the display's dots per inch, so a face the machine lacks still draws with its nearest stand-in. Each font
// stays open for the life of the cache, which is the life of its display.
//
// Two measures are kept per font. The line height the painter lays text out with is the
// open font's own. The measures reported to the window system, from which dialog units
// come, are the font's measures at 96 dpi times the display's scale: hinting makes a small
// font relatively wider and taller than the same font at twice the size, so the open
// font's own measures would make a dialog at 192 dpi about 7% short of twice its size.
//
// Fonts open on first use. Loading fontconfig's configuration, and FreeType and HarfBuzz
// themselves, is most of what a start spends on text, so a display may keep a match
// cache (FontMatchCache.h): while nothing it depends on has changed, a font's match and
// measures come from there without fontconfig, and the lines of text the first frame
// draws (until the first OnIdle) come from there without FreeType. Nothing the cache's
// file says chooses a file to open: a font is opened only as fontconfig names it, so
// fontconfig is asked as soon as a font from the cache must draw some other text. Once
// the program is idle, each font and line taken from the cache is checked against
// fontconfig and FreeType, and the cache rewritten when they differ, for the next start;
// what is on screen stays as it is, as a program's fonts do when the machine's fonts
// change under it. (Loading fontconfig on a thread of
// its own beside the display's opening was tried: once a process has a second thread,
// every stdio call locks, and the X library reads its compose table a character at a
// time, so the display opened slower by more than the fonts took.)
#pragma once

#include "platform/drivers/surface/DisplayScale.h"
#include "platform/drivers/surface/FontFace.h"
#include "platform/drivers/surface/FontMatchCache.h"
#include "platform/window/Painter.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CFontCache {
public:
    CFontCache() = default;
    ~CFontCache();
    CFontCache(const CFontCache&) = delete;
    CFontCache& operator=(const CFontCache&) = delete;

    // Looks fonts and lines up in the match cache file at strPath first and keeps there
    // what fontconfig and FreeType give; an empty path: no cache (as until this is called).
    void UseMatchCache(const std::string& strPath);
    // For when the program is idle after it has shown its first frame: checks what was
    // taken from the match cache against fontconfig and FreeType, once, and saves what
    // they gave that the cache did not hold. Costs nothing once done.
    void OnIdle();
    // From now on, a check that would be the first use of fontconfig, FreeType and
    // HarfBuzz in this process (a start whose first frame came whole from the match
    // cache) runs in a short-lived process of its own, which rewrites the cache where it
    // is wrong: the three and what they load, about 3 MiB, stay out of this one until
    // it draws text the cache does not hold, and then checks again itself.
    void CheckApart() { m_bCheckApart = true; }
    // Waits for a check made apart to end, if one is running.
    void WaitForCheckApart();
    // How many fonts fontconfig has resolved, and how many font files have been opened,
    // for this cache (none, before the first OnIdle, when the match cache held it all).
    int FontconfigLookups() const { return m_nFontconfigLookups; }
    int FontFilesOpened() const { return m_nFilesOpened; }

    // The display's scale; fonts opened before at another scale are closed.
    void SetScale(const DISPLAY_SCALE& scale);
    const DISPLAY_SCALE& Scale() const { return m_scale; }

    // The measures dialog units come from (see above).
    FONT_METRICS GetMetrics(const FONT_SPEC& spec);
    // The open font's own line height, in device pixels.
    int GetLineHeight(const FONT_SPEC& spec);
    // The width of text on one line in spec's font; 0 without a font.
    int TextWidth(const FONT_SPEC& spec, std::u16string_view text);
    // Whether the font matched for spec draws cp with a glyph of its own; true when no
    // font can be opened to ask.
    bool HasGlyph(const FONT_SPEC& spec, char32_t cp);
    // Text on one line in spec's font, as coverage (CFontFace::Render); empty without a font.
    TEXT_COVERAGE Render(const FONT_SPEC& spec, std::u16string_view text);

private:
    struct FONT_KEY {
        std::u16string strFace;
        int nPointSize{0};
        int nWeight{FW_NORMAL};
        auto operator<=>(const FONT_KEY&) const = default;
    };
    struct CEntry {
        std::unique_ptr<CFontFace> pFont; // opened when first drawn with
        bool bOpenFailed{false};
        bool bMatched{false};
        FONT_MATCH used;             // the file and measures in use
        FONT_MATCH kept;             // what the match cache keeps for it
        bool bFromMatchCache{false}; // whether it came from there
        bool bChecked{false};        // against fontconfig, when it did
    };
    // A line measured, and maybe drawn, before the first OnIdle. Only drawn lines are
    // kept in the match cache: a line only measured (to lay out others) keeps its width
    // for this run alone.
    struct CRun {
        TEXT_RUN used;
        TEXT_RUN kept;
        bool bDrawn{false};          // used.coverage is the line's
        bool bFromMatchCache{false}; // whether it came from there
        bool bChecked{false};        // against FreeType, when it did
    };

    FONT_MATCH_KEY MatchKey(const FONT_KEY& key) const;
    CEntry& Find(const FONT_SPEC& spec);
    CEntry Open(const FONT_MATCH_KEY& key);
    CFontFace* Face(const FONT_MATCH_KEY& key, CEntry& entry);
    std::unique_ptr<CFontFace> OpenFile(const std::string& strFile, int nIndex, int nPointSize, int nDpi);
    std::optional<FONT_MATCH> Resolve(const FONT_MATCH_KEY& key, std::unique_ptr<CFontFace>* ppOpen);
    const TEXT_RUN* RecordedRun(const FONT_SPEC& spec, std::u16string_view text, bool bDrawn);
    void Check(const FONT_MATCH_KEY& key, CEntry& entry);
    void Check(const TEXT_RUN_KEY& key, CRun& run);
    bool CheckAll();
    bool CheckedInAnotherProcess();
    bool FontLibrariesLoaded() const { return m_bLibraryTried || m_nFontconfigLookups > 0; }
    void Save();

    FT_Library m_library{nullptr};
    bool m_bLibraryTried{false};
    DISPLAY_SCALE m_scale;
    std::map<FONT_KEY, CEntry> m_entries;
    std::unique_ptr<CFontMatchCache> m_pMatchCache;
    std::map<TEXT_RUN_KEY, CRun> m_runs; // the lines drawn before the first OnIdle
    bool m_bIdle{false};
    bool m_bCheckApart{false};
    bool m_bCheckedApart{false};
    int m_nCheckProcess{0};             // the process making the check apart, until it is reaped
    std::vector<WATCHED_PATH> m_inputs; // what fontconfig's answers came from
    bool m_bUnsaved{false};
    int m_nFontconfigLookups{0};
    int m_nFilesOpened{0};
};
