/*
 * Runs each timer through a cycle: Set stores a deadline, QueueDue posts a message once it has
 * passed, and Claim starts the next period when that message is handled. The callers pass in the
 * time, which must come from one clock for the deadlines to compare.
 */
#include "platform/window/TimerList.h"

#include <algorithm>

UINT_PTR CTimerList::Set(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse, TIMERPROC pfnTimer,
                         std::uint64_t nNowMs) {
    // Leaves at most one timer per window and identifier. The new one gets a new serial, so a
    // message still queued for the old one fails in Claim.
    Kill(hWnd, nIDEvent);
    const UINT nPeriod = std::max(nElapse, MINIMUM_ELAPSE_MS);
    m_timers.push_back(TIMER{hWnd, nIDEvent, nPeriod, pfnTimer, nNowMs + nPeriod, m_nNextSerial++, false});
    return nIDEvent == 0 ? 1 : nIDEvent;
}

bool CTimerList::Kill(HWND hWnd, UINT_PTR nIDEvent) {
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const TIMER& t) { return t.hWnd == hWnd && t.nIDEvent == nIDEvent; });
    if (it == m_timers.end()) return false;
    m_timers.erase(it);
    return true;
}

void CTimerList::KillAll(HWND hWnd) {
    std::erase_if(m_timers, [&](const TIMER& t) { return t.hWnd == hWnd; });
}

std::uint64_t CTimerList::NextDeadline() const {
    std::uint64_t nDeadline = NO_DEADLINE;
    for (const TIMER& timer : m_timers)
        if (!timer.bQueued) nDeadline = std::min(nDeadline, timer.nDueMs);
    return nDeadline;
}

void CTimerList::QueueDue(std::uint64_t nNowMs, CMessageQueue& queue) {
    for (TIMER& timer : m_timers) {
        if (timer.bQueued || timer.nDueMs > nNowMs) continue;
        timer.bQueued = true;
        queue.Post(QUEUED_MESSAGE{timer.hWnd, WM_TIMER, timer.nIDEvent,
                                  reinterpret_cast<LPARAM>(timer.pfnTimer), timer.nSerial});
    }
}

bool CTimerList::Claim(std::uint64_t nSerial, std::uint64_t nNowMs, TIMERPROC* ppfnTimer) {
    auto it =
        std::find_if(m_timers.begin(), m_timers.end(), [&](const TIMER& t) { return t.nSerial == nSerial; });
    if (it == m_timers.end()) return false;
    it->bQueued = false;
    // The period restarts at handling, so missed ones are not made up: a 100 ms timer due at 1000
    // but claimed at 1250 is next due at 1350.
    it->nDueMs = nNowMs + it->nElapse;
    *ppfnTimer = it->pfnTimer;
    return true;
}
