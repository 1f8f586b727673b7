// The fonts the painter draws with, opened once per face and size.
//
// A template names a face ("Tahoma", "System") and a point size; fontconfig's best match
// for the face gives the file, and the size is scaled at 96 dots per inch, so a face
// the machine lacks still draws with its nearest stand-in. Each font stays open for the
// life of the cache, which is the life of its display.
#pragma once

#include "platform/window/Painter.h"

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

class CFontCache {
public:
    CFontCache();
    ~CFontCache();
    CFontCache(const CFontCache&) = delete;
    CFontCache& operator=(const CFontCache&) = delete;

    // The open font for spec; nullptr when no font file can be found or opened.
    TTF_Font* GetFont(const FONT_SPEC& spec);
    FONT_METRICS GetMetrics(const FONT_SPEC& spec);

private:
    struct CEntry {
        TTF_Font* pFont{nullptr};
        FONT_METRICS metrics;
    };
    const CEntry& Find(const FONT_SPEC& spec);
    static CEntry Open(const FONT_SPEC& spec);

    bool m_bReady{false};
    std::map<std::pair<std::u16string, int>, CEntry> m_entries;
};
