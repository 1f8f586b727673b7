/*
 * Loads three shared libraries at run time and hands out tables of their functions. The first call
 * to an accessor such as FreeType() constructs a static CLoaded, which opens the library and has
 * the matching Bind function fill its table. A table is handed out only when complete; otherwise
 * callers get nullptr. The outcome, failure included, is kept for the rest of the process, so
 * callers may keep the pointer and a failed load is not retried.
 */
#include "platform/drivers/surface/FontLibraries.h"

#include <dlfcn.h>

namespace {

// The shared objects by the names their packages install them under (the names
// programs linked against them record).
constexpr char FREETYPE_LIBRARY[] = "libfreetype.so.6";
constexpr char HARFBUZZ_LIBRARY[] = "libharfbuzz.so.0";
constexpr char FONTCONFIG_LIBRARY[] = "libfontconfig.so.1";

// TCall is deduced from the table member, so the address dlsym returns takes the type declared
// there.
template <typename TCall> bool Bind(void* pLibrary, const char* pszName, TCall& call) {
    call = reinterpret_cast<TCall>(dlsym(pLibrary, pszName));
    return call != nullptr;
}

// Binds the call of that name into the table's member of the same name.
#define BIND(calls, name) Bind(pLibrary, #name, calls.name)

// The chain stops at the first name not found, leaving the later members null, so a table may be
// used only when this returned true.
bool BindFreeType(void* pLibrary, FREETYPE_CALLS& ft) {
    return BIND(ft, FT_Init_FreeType) && BIND(ft, FT_Done_FreeType) && BIND(ft, FT_New_Memory_Face) &&
           BIND(ft, FT_Done_Face) && BIND(ft, FT_Set_Charmap) && BIND(ft, FT_Set_Char_Size) &&
           BIND(ft, FT_Select_Size) && BIND(ft, FT_Load_Glyph) && BIND(ft, FT_Get_Char_Index) &&
           BIND(ft, FT_Render_Glyph) && BIND(ft, FT_MulFix);
}

bool BindHarfBuzz(void* pLibrary, HARFBUZZ_CALLS& hb) {
    return BIND(hb, hb_ft_font_create) && BIND(hb, hb_ft_font_set_load_flags) && BIND(hb, hb_font_destroy) &&
           BIND(hb, hb_buffer_create) && BIND(hb, hb_buffer_destroy) && BIND(hb, hb_buffer_set_direction) &&
           BIND(hb, hb_buffer_set_script) && BIND(hb, hb_buffer_add_utf8) &&
           BIND(hb, hb_buffer_get_glyph_infos) && BIND(hb, hb_buffer_get_glyph_positions) &&
           BIND(hb, hb_shape);
}

// One missing name refuses the whole library: without FcWeightFromOpenType, Fontconfig() gives
// nullptr even if the other calls were found.
bool BindFontconfig(void* pLibrary, FONTCONFIG_CALLS& fc) {
    return BIND(fc, FcInit) && BIND(fc, FcConfigGetCurrent) && BIND(fc, FcConfigGetConfigFiles) &&
           BIND(fc, FcConfigGetFontDirs) && BIND(fc, FcConfigGetCacheDirs) && BIND(fc, FcStrListNext) &&
           BIND(fc, FcStrListDone) && BIND(fc, FcPatternCreate) && BIND(fc, FcPatternDestroy) &&
           BIND(fc, FcPatternAddString) && BIND(fc, FcPatternAddInteger) && BIND(fc, FcPatternGetString) &&
           BIND(fc, FcPatternGetInteger) && BIND(fc, FcWeightFromOpenType) && BIND(fc, FcConfigSubstitute) &&
           BIND(fc, FcDefaultSubstitute) && BIND(fc, FcFontMatch);
}

#undef BIND

// The library's table once bound, loaded by the first caller. The library stays loaded
// (fonts and fontconfig's configuration live as long as the program), its handle kept.
template <typename TCalls> class CLoaded {
public:
    // The null check comes first because dlsym given a null handle would search the symbols
    // already loaded in the process.
    CLoaded(const char* pszLibrary, bool (*pfnBind)(void*, TCalls&))
        : m_pLibrary(dlopen(pszLibrary, RTLD_LAZY | RTLD_LOCAL)),
          m_bBound(m_pLibrary && pfnBind(m_pLibrary, m_calls)) {}
    const TCalls* Get() const { return m_bBound ? &m_calls : nullptr; }

private:
    void* m_pLibrary;
    // Must stay declared between the handle and the flag: members initialise in this order, and a
    // table initialised after binding would be reset to nulls.
    TCalls m_calls;
    bool m_bBound;
};

// The file a call was found in.
void AddFileOf(std::vector<std::string>& files, const void* pCall) {
    Dl_info info{};
    // Asking by address gives the file the loader really picked; a name that is not an absolute
    // path is skipped.
    if (pCall && dladdr(pCall, &info) && info.dli_fname && info.dli_fname[0] == '/')
        files.emplace_back(info.dli_fname);
}

} // namespace

const FREETYPE_CALLS* FreeType() {
    static const CLoaded<FREETYPE_CALLS> loaded(FREETYPE_LIBRARY, BindFreeType);
    return loaded.Get();
}

const HARFBUZZ_CALLS* HarfBuzz() {
    static const CLoaded<HARFBUZZ_CALLS> loaded(HARFBUZZ_LIBRARY, BindHarfBuzz);
    return loaded.Get();
}

const FONTCONFIG_CALLS* Fontconfig() {
    static const CLoaded<FONTCONFIG_CALLS> loaded(FONTCONFIG_LIBRARY, BindFontconfig);
    return loaded.Get();
}

// Holds up to three paths, since a library that did not load adds none.
std::vector<std::string> FontLibraryFiles() {
    std::vector<std::string> files;
    if (const FREETYPE_CALLS* pFreeType = FreeType())
        AddFileOf(files, reinterpret_cast<const void*>(pFreeType->FT_New_Memory_Face));
    if (const HARFBUZZ_CALLS* pHarfBuzz = HarfBuzz())
        AddFileOf(files, reinterpret_cast<const void*>(pHarfBuzz->hb_shape));
    if (const FONTCONFIG_CALLS* pFontconfig = Fontconfig())
        AddFileOf(files, reinterpret_cast<const void*>(pFontconfig->FcInit));
    return files;
}
