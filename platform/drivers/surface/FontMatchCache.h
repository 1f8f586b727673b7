// What fontconfig resolved for each face, size, weight and density, and the text the
// program's first frame drew with it, kept in a file between runs, so a start whose
// fonts have not changed draws its first frame without loading fontconfig's whole
// configuration, or even FreeType and HarfBuzz.
//
// The file is one per user and program ($XDG_CACHE_HOME/tonquil/PROGRAM.fonts, else
// ~/.cache/tonquil/PROGRAM.fonts) and holds, besides the matches (font file, face index,
// the measures dialog units come from, the line height) and the first frame's lines of
// text (their widths and coverage), everything they depended on:
//   - the environment fontconfig and the cache read (FONTCONFIG_FILE, the locale, the
//     home and XDG folders, ...) and the program's name;
//   - the state (device, inode, size, modification and change times, or absence) of each
//     watched path: fontconfig's configuration files and folders, its font and cache
//     folders, the user's configuration places, the font libraries and the program;
//   - each font file's own state.
// A file is used only when all of that is as it is now. Anything else about it (not
// ours, in a folder that is not ours alone or is a link, too large, cut short, a wrong
// checksum or version, a line that does not parse exactly, a font that is no regular
// file) makes it count as absent: the caller asks fontconfig and FreeType, and at worst
// the start is as slow as without the file. It is written whole to a temporary file
// beside it and renamed over it, readable by its owner only; a folder that cannot be
// written leaves things as they are, silently.
#pragma once

#include "platform/drivers/surface/FontFace.h"
#include "platform/window/Painter.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FONT_MATCH_KEY {
    std::string strFace; // UTF-8
    int nPointSize{0};
    int nWeight{FW_NORMAL};
    int nDpi{0};

    auto operator<=>(const FONT_MATCH_KEY&) const = default;
};

struct FONT_MATCH {
    std::string strFile;
    int nIndex{0};
    FONT_METRICS metrics; // at the key's density, as CFontCache reports them
    int nLineHeight{0};

    bool operator==(const FONT_MATCH& other) const {
        return strFile == other.strFile && nIndex == other.nIndex &&
               metrics.nAveCharWidth == other.metrics.nAveCharWidth &&
               metrics.nHeight == other.metrics.nHeight && nLineHeight == other.nLineHeight;
    }
};

// One line of text in one font.
struct TEXT_RUN_KEY {
    FONT_MATCH_KEY font;
    std::string strText; // UTF-8

    auto operator<=>(const TEXT_RUN_KEY&) const = default;
};

// The line as CFontFace measures and renders it.
struct TEXT_RUN {
    int nWidth{0};
    TEXT_COVERAGE coverage;

    bool operator==(const TEXT_RUN& other) const {
        return nWidth == other.nWidth && coverage.nWidth == other.coverage.nWidth &&
               coverage.nHeight == other.coverage.nHeight && coverage.alpha == other.coverage.alpha;
    }
};

// A path and its state when it was looked at (WatchState).
struct WATCHED_PATH {
    std::string strPath;
    std::string strState;

    bool operator==(const WATCHED_PATH&) const = default;
};

using FONT_MATCHES = std::map<FONT_MATCH_KEY, FONT_MATCH>;
using TEXT_RUNS = std::map<TEXT_RUN_KEY, TEXT_RUN>;

// A file's contents, taken apart.
struct FONT_MATCH_RECORD {
    std::vector<WATCHED_PATH> watched;
    FONT_MATCHES matches;
    std::map<FONT_MATCH_KEY, std::string> fileStates; // each match's font file's state
    TEXT_RUNS runs;
};

// The text of a file, taken apart: nullopt unless it is exactly what a writer whose first
// lines are header writes, checksum included. Nothing on disk is looked at.
std::optional<FONT_MATCH_RECORD> ParseFontMatchFile(std::string_view text, std::string_view header);
// The line that ends a file whose other lines are body.
std::string FontMatchSumLine(std::string_view body);

class CFontMatchCache {
public:
    // The file at strPath; nothing is read before it is first asked for.
    explicit CFontMatchCache(std::string strPath) : m_strPath(std::move(strPath)) {}

    // The program's file in the user's cache folder: $XDG_CACHE_HOME/tonquil/PROGRAM.fonts,
    // or ~/.cache/tonquil/PROGRAM.fonts when XDG_CACHE_HOME is not an absolute path;
    // empty when HOME is not one either.
    static std::string UserPath();

    // The match kept for key, when the file is usable and the font file is as it was;
    // nullopt otherwise.
    std::optional<FONT_MATCH> Find(const FONT_MATCH_KEY& key);
    // The line kept for key, when its font's match is found.
    std::optional<TEXT_RUN> FindRun(const TEXT_RUN_KEY& key);
    // The watched paths of the file read, in its order; empty when it was not usable.
    const std::vector<WATCHED_PATH>& Watched();
    // Drops the match kept for key, so that Save does not keep it.
    void Forget(const FONT_MATCH_KEY& key);

    // Writes matches, with every other match of a usable file already there whose font
    // file is as it was, and runs, as depending on watched. False when it could not be
    // written (nothing is reported).
    bool Save(const FONT_MATCHES& matches, const TEXT_RUNS& runs, const std::vector<WATCHED_PATH>& watched);

private:
    void Load();

    std::string m_strPath;
    bool m_bLoaded{false};
    FONT_MATCH_RECORD m_record;
};

// The state of path now: its kind, device, inode, size and modification and change
// times, "absent" when nothing is there, "unreadable" when it cannot be looked at.
std::string WatchState(const std::string& strPath);
