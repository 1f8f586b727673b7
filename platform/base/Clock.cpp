#include "platform/base/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

std::uint64_t CSteadyClock::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CSteadyClock::SleepMs(DWORD nMs) { std::this_thread::sleep_for(std::chrono::milliseconds(nMs)); }

std::uint64_t CVirtualClock::NowMs() { return std::atomic_ref(m_nNow).load(std::memory_order_acquire); }

void CVirtualClock::SleepMs(DWORD nMs) { std::atomic_ref(m_nNow).fetch_add(nMs, std::memory_order_acq_rel); }

void CVirtualClock::AdvanceTo(std::uint64_t nMs) {
    std::atomic_ref now(m_nNow);
    std::uint64_t nOld = now.load(std::memory_order_acquire);
    while (nOld < nMs && !now.compare_exchange_weak(nOld, nMs, std::memory_order_acq_rel)) {}
}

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
