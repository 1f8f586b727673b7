// The process-wide process-start driver, as the program's entry or a test installed it.
#include "platform/process/ProcessDriver.h"

#include <atomic>

namespace {
std::atomic<CProcessDriver*> g_pProcessDriver{nullptr};
} // namespace

CProcessDriver& GetProcessDriver() {
    CProcessDriver* pDriver = g_pProcessDriver.load(std::memory_order_acquire);
    if (!pDriver) ReportNoDriver("process-start");
    return *pDriver;
}

CProcessDriver* SetProcessDriver(CProcessDriver* pDriver) {
    return g_pProcessDriver.exchange(pDriver, std::memory_order_acq_rel);
}
