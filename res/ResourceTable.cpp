// The program's resource table, linked into the registry when the program loads.
//
// Every resource is constant data made at compile time (see the headers beside this
// file); this table only names each one by type, number and language.
#include "platform/resource/Resources.h"
#include "res/Dialogs.h"
#include "res/Resource.h"

namespace {

template <std::size_t N>
constexpr RESOURCE_ENTRY Entry(WORD wType, UINT nId, WORD wLanguage, const std::array<BYTE, N>& bytes) {
    return {wType, static_cast<WORD>(nId), wLanguage, bytes.data(), bytes.size()};
}

constexpr RESOURCE_ENTRY g_resources[] = {
    Entry(RT_DIALOG, IDD_TONQUIL_DIALOG, LANG_ENGLISH_UK, g_tonquilDialogTemplate),
    Entry(RT_DIALOG, IDD_ABOUTBOX, LANG_ENGLISH_UK, g_aboutDialogTemplate),
};

CResourceModule g_module(g_resources);

} // namespace
