// The process-wide process-start driver, defaulting to the spawning driver.
#include "platform/process/ProcessDriver.h"

#include "platform/process/SpawnProcessDriver.h"

#include <atomic>

namespace {
CProcessDriver& DefaultDriver() {
    // Built on first use, so the helper folder is looked up only by a program that starts one.
    static CSpawnProcessDriver s_driver;
    return s_driver;
}

std::atomic<CProcessDriver*> g_pProcessDriver{nullptr};
} // namespace

CProcessDriver& GetProcessDriver() {
    CProcessDriver* pDriver = g_pProcessDriver.load(std::memory_order_acquire);
    return pDriver ? *pDriver : DefaultDriver();
}

void SetProcessDriver(CProcessDriver* pDriver) { g_pProcessDriver.store(pDriver, std::memory_order_release); }
