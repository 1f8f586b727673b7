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
// Fonts open on first use, fontconfig's configuration included. (Loading that on a
// thread of its own beside the display's opening was tried: once a process has a second
// thread, every stdio call locks, and the X library reads its compose table a character
// at a time, so the display opened slower by more than the fonts took.)
#pragma once

#include "platform/drivers/surface/DisplayScale.h"
#include "platform/drivers/surface/FontFace.h"
#include "platform/window/Painter.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

class CFontCache {
public:
    CFontCache();
    ~CFontCache();
    CFontCache(const CFontCache&) = delete;
    CFontCache& operator=(const CFontCache&) = delete;

    // The display's scale; fonts opened before at another scale are closed.
    void SetScale(const DISPLAY_SCALE& scale);
    const DISPLAY_SCALE& Scale() const { return m_scale; }

    // The open font for spec; nullptr when no font file can be found or opened.
    CFontFace* GetFont(const FONT_SPEC& spec);
    // The measures dialog units come from (see above).
    FONT_METRICS GetMetrics(const FONT_SPEC& spec);
    // The open font's own line height, in device pixels.
    int GetLineHeight(const FONT_SPEC& spec);
    // The width of text on one line in spec's font; 0 without a font.
    int TextWidth(const FONT_SPEC& spec, std::u16string_view text);

private:
    struct FONT_KEY {
        std::u16string strFace;
        int nPointSize{0};
        int nWeight{FW_NORMAL};
        auto operator<=>(const FONT_KEY&) const = default;
    };
    struct CEntry {
        std::unique_ptr<CFontFace> pFont;
        FONT_METRICS metrics;
        int nLineHeight{0};
    };
    const CEntry& Find(const FONT_SPEC& spec);
    CEntry Open(const FONT_KEY& key) const;

    FT_Library m_library{nullptr};
    DISPLAY_SCALE m_scale;
    std::map<FONT_KEY, CEntry> m_entries;
};
