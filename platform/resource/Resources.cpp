/*
 * Keeps a process-wide linked list of resource modules and answers lookups by walking it. Each
 * module links itself in on construction and out on destruction, so its entries are found only
 * while it lives. Lookups return views of the registered bytes, not copies.
 */
#include "platform/resource/Resources.h"

namespace {
// Head of the intrusive list of modules. Constant-initialised, so modules that register
// during static initialisation of other translation units always find it ready.
constinit CResourceModule* g_pFirstModule = nullptr;
} // namespace

// The module goes in at the head, so the one registered last is searched first and its entry wins
// over an earlier module's with the same type and id.
CResourceModule::CResourceModule(std::span<const RESOURCE_ENTRY> entries)
    : m_entries(entries), m_pNext(g_pFirstModule) {
    g_pFirstModule = this;
}

CResourceModule::~CResourceModule() {
    // pp points at the link that leads to the module, so unlinking the head needs no special case.
    for (CResourceModule** pp = &g_pFirstModule; *pp; pp = &(*pp)->m_pNext) {
        if (*pp == this) {
            *pp = m_pNext;
            return;
        }
    }
}

std::span<const BYTE> FindResource(WORD wType, WORD wId, WORD wLanguage) {
    for (const CResourceModule* pModule = g_pFirstModule; pModule; pModule = pModule->Next()) {
        for (const RESOURCE_ENTRY& entry : pModule->Entries()) {
            if (entry.wType != wType || entry.wId != wId) continue;
            if (wLanguage != LANG_ANY && entry.wLanguage != wLanguage) continue;
            return {entry.pData, entry.nSize};
        }
    }
    return {};
}

std::vector<std::span<const BYTE>> FindResources(WORD wType) {
    std::vector<std::span<const BYTE>> found;
    for (const CResourceModule* pModule = g_pFirstModule; pModule; pModule = pModule->Next()) {
        for (const RESOURCE_ENTRY& entry : pModule->Entries())
            if (entry.wType == wType) found.emplace_back(entry.pData, entry.nSize);
    }
    return found;
}

// 0 doubles as "none found yet": ids 128 and then 101 give 101.
WORD LowestResourceId(WORD wType) {
    WORD wLowest = 0;
    for (const CResourceModule* pModule = g_pFirstModule; pModule; pModule = pModule->Next()) {
        for (const RESOURCE_ENTRY& entry : pModule->Entries()) {
            if (entry.wType == wType && (wLowest == 0 || entry.wId < wLowest)) wLowest = entry.wId;
        }
    }
    return wLowest;
}
