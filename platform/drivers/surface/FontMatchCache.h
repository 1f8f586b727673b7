// What fontconfig resolved for each face, size and density, kept in a file between runs,
// so a start whose fonts have not changed opens its font file at once instead of loading
// fontconfig's whole configuration first.
//
// The file is one per user ($XDG_CACHE_HOME/tonquil/fonts, else ~/.cache/tonquil/fonts)
// and holds, besides the matches (font file, face index and the measures dialog units
// come from), everything the matches depended on:
//   - the environment fontconfig and the cache read (FONTCONFIG_FILE, the locale, the
//     home and XDG folders, ...), the program's name, FreeType's version;
//   - the state (device, inode, size, modification and change times, or absence) of each
//     watched path: fontconfig's configuration files and folders, its font and cache
//     folders, the user's configuration places, the libraries that matched and measured;
//   - each font file's own state.
// A file is used only when all of that is as it is now. Anything else about it (not
// ours, too large, cut short, a wrong checksum or version, a line that does not parse
// exactly) makes it count as absent: the caller asks fontconfig, and at worst the start
// is as slow as without the file. It is written whole to a temporary file beside it and
// renamed over it, readable by its owner only; a folder that cannot be written leaves
// things as they are, silently.
#pragma once

#include "platform/window/Painter.h"

#include <map>
#include <optional>
#include <string>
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

    bool operator==(const FONT_MATCH& other) const {
        return strFile == other.strFile && nIndex == other.nIndex &&
               metrics.nAveCharWidth == other.metrics.nAveCharWidth &&
               metrics.nHeight == other.metrics.nHeight;
    }
};

// A path and its state when it was looked at (WatchState).
struct WATCHED_PATH {
    std::string strPath;
    std::string strState;

    bool operator==(const WATCHED_PATH&) const = default;
};

using FONT_MATCHES = std::map<FONT_MATCH_KEY, FONT_MATCH>;

class CFontMatchCache {
public:
    // The file at strPath; nothing is read before the first Find.
    explicit CFontMatchCache(std::string strPath) : m_strPath(std::move(strPath)) {}

    // $XDG_CACHE_HOME/tonquil/fonts, or ~/.cache/tonquil/fonts when XDG_CACHE_HOME is not
    // an absolute path; empty when HOME is not one either.
    static std::string UserPath();

    // The match kept for key, when the file is whole and current and the font file is as
    // it was; nullopt otherwise.
    std::optional<FONT_MATCH> Find(const FONT_MATCH_KEY& key);
    // The watched paths of the file read, in its order; empty when it was not usable.
    const std::vector<WATCHED_PATH>& Watched();

    // Drops the match kept for key, so that Save does not keep it.
    void Forget(const FONT_MATCH_KEY& key);

    // Writes matches, with every other match of a usable file already there whose font
    // file is as it was, as depending on watched. False when it could not be written (nothing is reported).
    bool Save(const FONT_MATCHES& matches, const std::vector<WATCHED_PATH>& watched);

private:
    void Load();

    std::string m_strPath;
    bool m_bLoaded{false};
    FONT_MATCHES m_matches;
    std::map<FONT_MATCH_KEY, std::string> m_fileStates;
    std::vector<WATCHED_PATH> m_watched;
};

// The state of path now: its kind, device, inode, size and modification and change
// times, "absent" when nothing is there, "unreadable" when it cannot be looked at.
std::string WatchState(const std::string& strPath);
