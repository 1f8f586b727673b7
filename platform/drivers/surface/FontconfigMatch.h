// fontconfig's side of opening a font: its match for a face name, and what that match
// was made from, for the match cache to watch (FontMatchCache.h).
#pragma once

#include "platform/drivers/surface/FontMatchCache.h"

#include <optional>
#include <string>
#include <vector>

struct FONT_FILE {
    std::string strFile;
    int nIndex{0};
};

// The file and face index fontconfig picks for the family name and weight (its
// configuration is loaded on the first call); nullopt when it has none. A normal weight
// is not asked for, so the match is fontconfig's default one.
std::optional<FONT_FILE> MatchFontFile(const std::string& family, int nWeight);

// Every path what this process matched, measured and drew depends on, with its state
// now: fontconfig's configuration files and the folders holding them, its font and cache
// folders, the user's configuration places (whether or not they exist yet), the font
// libraries and the program itself. Loads fontconfig's configuration when it is not
// loaded yet.
std::vector<WATCHED_PATH> FontconfigInputs();
