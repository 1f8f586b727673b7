// The fonts the painter draws with, opened once per face and size.
//
// A template names a face ("Tahoma", "System") and a point size; fontconfig's best match
// for the face gives the file, and the size is scaled at 96 dots per inch, so a face
// the machine lacks still draws with its nearest stand-in. Each font stays open for the
// life of the cache, which is the life of its display.
//
// Fonts open on first use, fontconfig's configuration included. (Loading that on a
// thread of its own beside the display's opening was tried: once a process has a second
// thread, every stdio call locks, and the X library reads its compose table a character
// at a time, so the display opened slower by more than the fonts took.)
#pragma once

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

    // The open font for spec; nullptr when no font file can be found or opened.
    CFontFace* GetFont(const FONT_SPEC& spec);
    FONT_METRICS GetMetrics(const FONT_SPEC& spec);

private:
    using FONT_KEY = std::pair<std::u16string, int>;
    struct CEntry {
        std::unique_ptr<CFontFace> pFont;
        FONT_METRICS metrics;
    };
    const CEntry& Find(const FONT_SPEC& spec);
    CEntry Open(const FONT_KEY& key) const;

    FT_Library m_library{nullptr};
    std::map<FONT_KEY, CEntry> m_entries;
};
