/*
 * Time is one counter, reached through atomic views and moved without waiting.
 */
#include "platform/drivers/virtual_clock/VirtualClock.h"

#include <atomic>

std::uint64_t CVirtualClock::NowMs() { return std::atomic_ref(m_nNow).load(std::memory_order_acquire); }

void CVirtualClock::SleepMs(DWORD nMs) { std::atomic_ref(m_nNow).fetch_add(nMs, std::memory_order_acq_rel); }

void CVirtualClock::AdvanceTo(std::uint64_t nMs) {
    std::atomic_ref now(m_nNow);
    std::uint64_t nOld = now.load(std::memory_order_acquire);
    // A failed exchange reloads nOld, so time already past nMs is never set back.
    while (nOld < nMs && !now.compare_exchange_weak(nOld, nMs, std::memory_order_acq_rel)) {}
}
