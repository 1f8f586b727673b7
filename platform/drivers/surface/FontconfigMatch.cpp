#include "platform/drivers/surface/FontconfigMatch.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <dlfcn.h>
#include <hb.h>

#include <cstdlib>
#include <set>

namespace {

// Adds each path once, in the order first seen.
class CPathList {
public:
    void Add(const std::string& strPath) {
        if (strPath.empty() || !m_seen.insert(strPath).second) return;
        m_paths.push_back(WATCHED_PATH{strPath, WatchState(strPath)});
    }
    void AddWithFolder(const std::string& strPath) {
        Add(strPath);
        const std::size_t nSlash = strPath.rfind('/');
        if (nSlash != std::string::npos && nSlash > 0) Add(strPath.substr(0, nSlash));
    }
    // Takes the list fontconfig gives (and releases it).
    template <typename TAdd> void AddAll(FcStrList* pList, TAdd add) {
        if (!pList) return;
        while (FcChar8* pPath = FcStrListNext(pList))
            add(std::string(reinterpret_cast<const char*>(pPath)));
        FcStrListDone(pList);
    }
    std::vector<WATCHED_PATH> Take() { return std::move(m_paths); }

private:
    std::set<std::string> m_seen;
    std::vector<WATCHED_PATH> m_paths;
};

std::string Environment(const char* pszName) {
    const char* pszValue = std::getenv(pszName);
    return pszValue && pszValue[0] == '/' ? pszValue : "";
}

// The places fontconfig's usual configuration reads the user's own from, which may not
// exist yet: a configuration made there later must make the cache stale.
void AddUserPlaces(CPathList& paths) {
    const std::string strHome = Environment("HOME");
    std::string strConfig = Environment("XDG_CONFIG_HOME");
    if (strConfig.empty() && !strHome.empty()) strConfig = strHome + "/.config";
    if (!strConfig.empty()) paths.Add(strConfig + "/fontconfig");
    if (strHome.empty()) return;
    paths.Add(strHome + "/.fonts.conf");
    paths.Add(strHome + "/.fonts.conf.d");
}

// The shared object that holds a function, by its absolute path.
void AddLibraryOf(CPathList& paths, const void* pFunction) {
    Dl_info info{};
    if (dladdr(pFunction, &info) && info.dli_fname && info.dli_fname[0] == '/') paths.Add(info.dli_fname);
}

} // namespace

std::optional<FONT_FILE> MatchFontFile(const std::string& family, int nWeight) {
    if (!FcInit()) return std::nullopt;
    FcPattern* pPattern = FcPatternCreate();
    if (!pPattern) return std::nullopt;
    FcPatternAddString(pPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (nWeight != FW_NORMAL) FcPatternAddInteger(pPattern, FC_WEIGHT, FcWeightFromOpenType(nWeight));
    FcConfigSubstitute(nullptr, pPattern, FcMatchPattern);
    FcDefaultSubstitute(pPattern);
    FcResult result = FcResultNoMatch;
    FcPattern* pMatch = FcFontMatch(nullptr, pPattern, &result);
    FcPatternDestroy(pPattern);
    if (!pMatch) return std::nullopt;
    FONT_FILE font;
    FcChar8* pFile = nullptr;
    const bool bFound = FcPatternGetString(pMatch, FC_FILE, 0, &pFile) == FcResultMatch && pFile;
    if (bFound) font.strFile = reinterpret_cast<const char*>(pFile);
    if (FcPatternGetInteger(pMatch, FC_INDEX, 0, &font.nIndex) != FcResultMatch) font.nIndex = 0;
    FcPatternDestroy(pMatch);
    if (!bFound) return std::nullopt;
    return font;
}

std::vector<WATCHED_PATH> FontconfigInputs() {
    CPathList paths;
    if (FcInit()) {
        FcConfig* pConfig = FcConfigGetCurrent();
        paths.AddAll(FcConfigGetConfigFiles(pConfig), [&](const std::string& s) { paths.AddWithFolder(s); });
        paths.AddAll(FcConfigGetFontDirs(pConfig), [&](const std::string& s) { paths.Add(s); });
        paths.AddAll(FcConfigGetCacheDirs(pConfig), [&](const std::string& s) { paths.Add(s); });
    }
    AddUserPlaces(paths);
    AddLibraryOf(paths, reinterpret_cast<const void*>(&FcInit));
    AddLibraryOf(paths, reinterpret_cast<const void*>(&FT_Init_FreeType));
    AddLibraryOf(paths, reinterpret_cast<const void*>(&hb_shape));
    return paths.Take();
}
