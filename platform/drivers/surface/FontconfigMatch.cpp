/*
 * Asks fontconfig, through a table of calls that may be null, which font file fits a family and
 * weight, and separately lists the paths such an answer rests on. Both entry points call FcInit
 * themselves, so neither needs the other to have run first. The listing gathers everything in one
 * CPathList, which takes each path's state at the moment it is added.
 */
#include "platform/drivers/surface/FontconfigMatch.h"

#include "platform/drivers/surface/FontLibraries.h"

#include <climits>
#include <cstdlib>
#include <set>
#include <unistd.h>

namespace {

// Adds each path once, in the order first seen.
class CPathList {
public:
    void Add(const std::string& strPath) {
        // A repeated path fails the insert and returns before WatchState, so the state kept is the
        // one from its first sighting.
        if (strPath.empty() || !m_seen.insert(strPath).second) return;
        m_paths.push_back(WATCHED_PATH{strPath, WatchState(strPath)});
    }
    void AddWithFolder(const std::string& strPath) {
        Add(strPath);
        const std::size_t nSlash = strPath.rfind('/');
        // "/etc/fonts/fonts.conf" also adds "/etc/fonts", so a file later created beside it shows
        // as a change of the folder. For a path directly under the root the slash is at 0 and no
        // folder is added.
        if (nSlash != std::string::npos && nSlash > 0) Add(strPath.substr(0, nSlash));
    }
    // Takes the list fontconfig gives (and releases it).
    template <typename TAdd> void AddAll(const FONTCONFIG_CALLS& fc, FcStrList* pList, TAdd add) {
        if (!pList) return;
        // The strings belong to the list, so each is copied before FcStrListDone frees them.
        while (FcChar8* pPath = fc.FcStrListNext(pList))
            add(std::string(reinterpret_cast<const char*>(pPath)));
        fc.FcStrListDone(pList);
    }
    std::vector<WATCHED_PATH> Take() { return std::move(m_paths); }

private:
    std::set<std::string> m_seen;
    std::vector<WATCHED_PATH> m_paths;
};

std::string AbsoluteVariable(const char* pszName) {
    const char* pszValue = std::getenv(pszName);
    return pszValue && pszValue[0] == '/' ? pszValue : "";
}

// The places fontconfig's usual configuration reads the user's own from, which may not
// exist yet: a configuration made there later must make the cache stale.
void AddUserPlaces(CPathList& paths) {
    const std::string strHome = AbsoluteVariable("HOME");
    std::string strConfig = AbsoluteVariable("XDG_CONFIG_HOME");
    if (strConfig.empty() && !strHome.empty()) strConfig = strHome + "/.config";
    if (!strConfig.empty()) paths.Add(strConfig + "/fontconfig");
    if (strHome.empty()) return;
    paths.Add(strHome + "/.fonts.conf");
    paths.Add(strHome + "/.fonts.conf.d");
}

// The program itself: its measuring and drawing of text is part of what is kept.
void AddProgram(CPathList& paths) {
    char szPath[PATH_MAX];
    const ssize_t nLength = readlink("/proc/self/exe", szPath, sizeof szPath - 1);
    if (nLength > 0) paths.Add(std::string(szPath, std::size_t(nLength)));
}

} // namespace

std::optional<FONT_FILE> MatchFontFile(const std::string& family, int nWeight) {
    const FONTCONFIG_CALLS* pFc = Fontconfig();
    if (!pFc || !pFc->FcInit()) return std::nullopt;
    const FONTCONFIG_CALLS& fc = *pFc;
    FcPattern* pPattern = fc.FcPatternCreate();
    if (!pPattern) return std::nullopt;
    fc.FcPatternAddString(pPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Fontconfig has its own weight scale: OpenType 700 becomes 200, its bold.
    if (nWeight != FW_NORMAL) fc.FcPatternAddInteger(pPattern, FC_WEIGHT, fc.FcWeightFromOpenType(nWeight));
    // FcFontMatch expects both substitutions to have been made, the configuration's rules before
    // the defaults. The null argument means the current configuration.
    fc.FcConfigSubstitute(nullptr, pPattern, FcMatchPattern);
    fc.FcDefaultSubstitute(pPattern);
    FcResult result = FcResultNoMatch;
    FcPattern* pMatch = fc.FcFontMatch(nullptr, pPattern, &result);
    fc.FcPatternDestroy(pPattern);
    if (!pMatch) return std::nullopt;
    FONT_FILE font;
    FcChar8* pFile = nullptr;
    // pFile points into pMatch, so the name must be copied before the pattern is destroyed below.
    const bool bFound = fc.FcPatternGetString(pMatch, FC_FILE, 0, &pFile) == FcResultMatch && pFile;
    if (bFound) font.strFile = reinterpret_cast<const char*>(pFile);
    if (fc.FcPatternGetInteger(pMatch, FC_INDEX, 0, &font.nIndex) != FcResultMatch) font.nIndex = 0;
    fc.FcPatternDestroy(pMatch);
    if (!bFound) return std::nullopt;
    return font;
}

std::vector<WATCHED_PATH> FontconfigInputs() {
    CPathList paths;
    const FONTCONFIG_CALLS* pFc = Fontconfig();
    // When fontconfig cannot be loaded or initialised, the user's places, the libraries and the
    // program are still listed.
    if (pFc && pFc->FcInit()) {
        const FONTCONFIG_CALLS& fc = *pFc;
        FcConfig* pConfig = fc.FcConfigGetCurrent();
        paths.AddAll(fc, fc.FcConfigGetConfigFiles(pConfig),
                     [&](const std::string& s) { paths.AddWithFolder(s); });
        paths.AddAll(fc, fc.FcConfigGetFontDirs(pConfig), [&](const std::string& s) { paths.Add(s); });
        paths.AddAll(fc, fc.FcConfigGetCacheDirs(pConfig), [&](const std::string& s) { paths.Add(s); });
    }
    AddUserPlaces(paths);
    for (const std::string& strLibrary : FontLibraryFiles())
        paths.Add(strLibrary);
    AddProgram(paths);
    return paths.Take();
}
