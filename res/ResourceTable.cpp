// The program's resource table, linked into the registry when the program loads.
//
// Every resource is constant data made at compile time (see the headers beside this
// file); this table only names each one by type, number and language.
#include "platform/resource/Resources.h"
#include "res/AppIcon.h"
#include "res/Dialogs.h"
#include "res/Resource.h"
#include "res/Toolbar.h"
#include "res/VersionInfo.h"

namespace {

template <std::size_t N>
constexpr RESOURCE_ENTRY Entry(WORD wType, UINT nId, WORD wLanguage, const std::array<BYTE, N>& bytes) {
    return {wType, static_cast<WORD>(nId), wLanguage, bytes.data(), bytes.size()};
}

constexpr RESOURCE_ENTRY g_resources[] = {
    Entry(RT_DIALOG, IDD_TONQUIL_DIALOG, LANG_ENGLISH_UK, g_tonquilDialogTemplate),
    Entry(RT_DIALOG, IDD_ABOUTBOX, LANG_ENGLISH_UK, g_aboutDialogTemplate),
    Entry(RT_TOOLBAR, IDR_COMMANDBAR, LANG_ENGLISH_UK, g_toolbar),
    Entry(RT_BITMAP, IDR_COMMANDBAR, LANG_ENGLISH_UK, g_toolbarBitmap),
    Entry(RT_GROUP_ICON, IDI_APPICON, LANG_ENGLISH_UK, g_iconGroup),
    Entry(RT_ICON, ICON_LARGE_ID, LANG_ENGLISH_UK, g_icon32Image),
    Entry(RT_ICON, ICON_SMALL_ID, LANG_ENGLISH_UK, g_icon16Image),
    Entry(RT_VERSION, VERSION_INFO_ID, LANG_ENGLISH_US, g_versionInfo),
};

CResourceModule g_module(g_resources);

} // namespace

// Named by the link option of the res target, so that the linker always keeps this table.
extern "C" {
extern const int g_resourceTableLinked;
const int g_resourceTableLinked = 1;
}
