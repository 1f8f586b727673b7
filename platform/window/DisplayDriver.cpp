// The process-wide display driver, as the program's entry or a test installed it.
#include "platform/window/DisplayDriver.h"

namespace {
CDisplayDriver* g_pInstalledDriver = nullptr;
} // namespace

CDisplayDriver& GetDisplayDriver() {
    if (!g_pInstalledDriver) ReportNoDriver("display");
    return *g_pInstalledDriver;
}

CDisplayDriver* SetDisplayDriver(CDisplayDriver* pDriver) {
    return std::exchange(g_pInstalledDriver, pDriver);
}

bool InstalledDisplayFailed() { return g_pInstalledDriver && g_pInstalledDriver->DisplayFailed(); }
