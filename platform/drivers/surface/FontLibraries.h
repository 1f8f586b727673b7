// FreeType, HarfBuzz and fontconfig, loaded when text is first drawn or matched rather
// than with the program.
//
// Loading the three (and what they load: glib, graphite, expat, libpng, brotli, zlib)
// costs a start about two milliseconds before main, and a start whose first frame comes
// whole from the font match cache (FontMatchCache.h) needs none of them until it is idle.
// Each is opened by its shared object's name and its calls bound by name into a table of
// pointers of the declared types, so every call is checked against the library's own
// header. A library that cannot be loaded is nullptr: no font opens, as when the machine
// has no fonts.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <string>
#include <vector>

struct FREETYPE_CALLS {
    decltype(&::FT_Init_FreeType) FT_Init_FreeType{nullptr};
    decltype(&::FT_Done_FreeType) FT_Done_FreeType{nullptr};
    decltype(&::FT_New_Memory_Face) FT_New_Memory_Face{nullptr};
    decltype(&::FT_Done_Face) FT_Done_Face{nullptr};
    decltype(&::FT_Set_Charmap) FT_Set_Charmap{nullptr};
    decltype(&::FT_Set_Char_Size) FT_Set_Char_Size{nullptr};
    decltype(&::FT_Select_Size) FT_Select_Size{nullptr};
    decltype(&::FT_Load_Glyph) FT_Load_Glyph{nullptr};
    decltype(&::FT_Get_Char_Index) FT_Get_Char_Index{nullptr};
    decltype(&::FT_Render_Glyph) FT_Render_Glyph{nullptr};
    decltype(&::FT_MulFix) FT_MulFix{nullptr};
};

struct HARFBUZZ_CALLS {
    decltype(&::hb_ft_font_create) hb_ft_font_create{nullptr};
    decltype(&::hb_ft_font_set_load_flags) hb_ft_font_set_load_flags{nullptr};
    decltype(&::hb_font_destroy) hb_font_destroy{nullptr};
    decltype(&::hb_buffer_create) hb_buffer_create{nullptr};
    decltype(&::hb_buffer_destroy) hb_buffer_destroy{nullptr};
    decltype(&::hb_buffer_set_direction) hb_buffer_set_direction{nullptr};
    decltype(&::hb_buffer_set_script) hb_buffer_set_script{nullptr};
    decltype(&::hb_buffer_add_utf8) hb_buffer_add_utf8{nullptr};
    decltype(&::hb_buffer_get_glyph_infos) hb_buffer_get_glyph_infos{nullptr};
    decltype(&::hb_buffer_get_glyph_positions) hb_buffer_get_glyph_positions{nullptr};
    decltype(&::hb_shape) hb_shape{nullptr};
};

struct FONTCONFIG_CALLS {
    decltype(&::FcInit) FcInit{nullptr};
    decltype(&::FcConfigGetCurrent) FcConfigGetCurrent{nullptr};
    decltype(&::FcConfigGetConfigFiles) FcConfigGetConfigFiles{nullptr};
    decltype(&::FcConfigGetFontDirs) FcConfigGetFontDirs{nullptr};
    decltype(&::FcConfigGetCacheDirs) FcConfigGetCacheDirs{nullptr};
    decltype(&::FcStrListNext) FcStrListNext{nullptr};
    decltype(&::FcStrListDone) FcStrListDone{nullptr};
    decltype(&::FcPatternCreate) FcPatternCreate{nullptr};
    decltype(&::FcPatternDestroy) FcPatternDestroy{nullptr};
    decltype(&::FcPatternAddString) FcPatternAddString{nullptr};
    decltype(&::FcPatternAddInteger) FcPatternAddInteger{nullptr};
    decltype(&::FcPatternGetString) FcPatternGetString{nullptr};
    decltype(&::FcPatternGetInteger) FcPatternGetInteger{nullptr};
    decltype(&::FcWeightFromOpenType) FcWeightFromOpenType{nullptr};
    decltype(&::FcConfigSubstitute) FcConfigSubstitute{nullptr};
    decltype(&::FcDefaultSubstitute) FcDefaultSubstitute{nullptr};
    decltype(&::FcFontMatch) FcFontMatch{nullptr};
};

// Each library, loaded on the first call; nullptr when it cannot be.
const FREETYPE_CALLS* FreeType();
const HARFBUZZ_CALLS* HarfBuzz();
const FONTCONFIG_CALLS* Fontconfig();

// The shared object files of the three (each loaded if it is not yet), by absolute path.
std::vector<std::string> FontLibraryFiles();
