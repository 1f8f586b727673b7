/*
 * Serves the time calls from the installed clock, except that Sleep on the thread that last set a
 * waiter goes to that waiter.
 */
#include "platform/base/Clock.h"

#include <atomic>
#include <thread>

namespace {
std::atomic<CClock*> g_pClock{nullptr};
// The waiter and the thread that installed it: the one whose handlers it serves.
std::atomic<SLEEP_WAITER> g_pfnSleepWaiter{nullptr};
std::atomic<std::thread::id> g_waiterThread{};
} // namespace

CClock& GetClock() {
    CClock* pClock = g_pClock.load(std::memory_order_acquire);
    if (!pClock) ReportNoDriver("clock");
    return *pClock;
}

CClock* SetClock(CClock* pClock) { return g_pClock.exchange(pClock, std::memory_order_acq_rel); }

SLEEP_WAITER SetSleepWaiter(SLEEP_WAITER pfnWaiter) {
    // Stored before the releasing exchange, so a thread that acquires the new waiter also sees
    // this id despite the relaxed order.
    g_waiterThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    return g_pfnSleepWaiter.exchange(pfnWaiter, std::memory_order_acq_rel);
}

void Sleep(DWORD nMilliseconds) {
    SLEEP_WAITER pfnWaiter = g_pfnSleepWaiter.load(std::memory_order_acquire);
    if (pfnWaiter && g_waiterThread.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
        pfnWaiter(nMilliseconds);
        return;
    }
    GetClock().SleepMs(nMilliseconds);
}

// Keeps the low 32 bits, so the count wraps to 0 after 2^32 ms, about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(GetClock().NowMs()); }
