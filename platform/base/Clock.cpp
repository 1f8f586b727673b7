#include "platform/base/Clock.h"

#include <atomic>

namespace {
std::atomic<CClock*> g_pClock{nullptr};
} // namespace

CClock& GetClock() {
    CClock* pClock = g_pClock.load(std::memory_order_acquire);
    if (!pClock) ReportNoDriver("clock");
    return *pClock;
}

CClock* SetClock(CClock* pClock) { return g_pClock.exchange(pClock, std::memory_order_acq_rel); }

void Sleep(DWORD nMilliseconds) { GetClock().SleepMs(nMilliseconds); }

DWORD GetTickCount() { return static_cast<DWORD>(GetClock().NowMs()); }
