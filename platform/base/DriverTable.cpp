/*
 * Picks one row for a request and installs that row alone; when its install fails, no later row is
 * tried.
 */
#include "platform/base/DriverTable.h"

namespace {

bool Allows(const DRIVER_REQUEST& request, const DRIVER_ROW& row) {
    if (request.bWindowsOnly && !row.bWindows) return false;
    return request.svDriver.empty() || request.svDriver == row.pszName;
}

const DRIVER_ROW* Pick(std::span<const DRIVER_ROW> rows, const DRIVER_REQUEST& request) {
    const DRIVER_ROW* pFirst = nullptr;
    for (const DRIVER_ROW& row : rows) {
        if (!Allows(request, row)) continue;
        if (row.pfnRunsHere()) return &row;
        if (!pFirst) pFirst = &row;
    }
    // A named driver that cannot run gives null, hence NotHere. Without a name the first allowed
    // row is used, or null if bWindowsOnly ruled out all of them.
    return request.svDriver.empty() ? pFirst : nullptr;
}

} // namespace

DRIVER_RESULT InstallDriver(std::span<const DRIVER_ROW> rows, const DRIVER_REQUEST& request,
                            const char** ppszInstalled) {
    const DRIVER_ROW* pRow = Pick(rows, request);
    if (!pRow) return DRIVER_RESULT::NotHere;
    if (!pRow->pfnInstall()) return DRIVER_RESULT::Failed;
    if (ppszInstalled) *ppszInstalled = pRow->pszName;
    return DRIVER_RESULT::Installed;
}
