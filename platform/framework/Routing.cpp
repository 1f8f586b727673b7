// The walk over a class's chain of routing tables: its own rows first, then its base's.
// WM_COMMAND rows match the notification code and a range of identifiers; every other
// row matches its message alone.
#include "platform/framework/Routing.h"

namespace {

constexpr ROUTING_ENTRY g_rootEntries[] = {{0, 0, 0, 0, Sig_end, nullptr}};
constexpr ROUTING_TABLE g_rootTable{nullptr, g_rootEntries};

bool Fits(const ROUTING_ENTRY& entry, UINT nMessage, WPARAM wParam) {
    if (entry.nMessage != nMessage) return false;
    if (nMessage != WM_COMMAND) return true;
    const UINT nID = LOWORD(wParam);
    return entry.nCode == HIWORD(wParam) && entry.nID <= nID && nID <= entry.nLastID;
}

} // namespace

const ROUTING_TABLE* CCmdTarget::GetRoutingTable() const { return GetThisRoutingTable(); }

const ROUTING_TABLE* CCmdTarget::GetThisRoutingTable() { return &g_rootTable; }

BOOL CCmdTarget::RouteMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const ROUTING_ENTRY* pEntry = FindRoutingEntry(GetRoutingTable(), nMessage, wParam);
    if (!pEntry) return FALSE;
    const LRESULT lResult = pEntry->pfnRoute(this, wParam, lParam);
    if (pResult) *pResult = lResult;
    return TRUE;
}

const ROUTING_ENTRY* FindRoutingEntry(const ROUTING_TABLE* pTable, UINT nMessage, WPARAM wParam) {
    for (; pTable; pTable = pTable->pfnGetBaseTable ? pTable->pfnGetBaseTable() : nullptr) {
        for (const ROUTING_ENTRY* pEntry = pTable->pEntries; pEntry->nSig != Sig_end; ++pEntry)
            if (Fits(*pEntry, nMessage, wParam)) return pEntry;
    }
    return nullptr;
}
