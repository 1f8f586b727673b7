// Timers by (window, identifier) on the process clock.
//
// A due timer queues one WM_TIMER and queues no other until that one is handled, as the
// platform does. Each setting of a timer gets a serial number that its queued message
// carries; a message whose setting was killed or replaced meanwhile finds no live timer
// and is dropped, so a killed timer never fires again, queued or not.
#pragma once

#include "platform/base/Types.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

#include <cstdint>
#include <limits>
#include <vector>

class CTimerList {
public:
    static constexpr std::uint64_t NO_DEADLINE = std::numeric_limits<std::uint64_t>::max();

    UINT_PTR Set(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse, TIMERPROC pfnTimer, std::uint64_t nNowMs);
    bool Kill(HWND hWnd, UINT_PTR nIDEvent);
    void KillAll(HWND hWnd);

    // The earliest time a timer is due that has no message queued yet.
    std::uint64_t NextDeadline() const;
    // Queues WM_TIMER for every timer due at nNowMs that has none queued.
    void QueueDue(std::uint64_t nNowMs, CMessageQueue& queue);
    // A queued WM_TIMER comes up: false if its setting is gone; else the timer runs on
    // from now and *ppfnTimer is its callback (nullptr: send WM_TIMER to the window).
    bool Claim(std::uint64_t nSerial, std::uint64_t nNowMs, TIMERPROC* ppfnTimer);

private:
    struct TIMER {
        HWND hWnd{nullptr};
        UINT_PTR nIDEvent{0};
        UINT nElapse{0};
        TIMERPROC pfnTimer{nullptr};
        std::uint64_t nDueMs{0};
        std::uint64_t nSerial{0};
        bool bQueued{false};
    };
    // The platform's shortest period; a shorter one is raised to it.
    static constexpr UINT MINIMUM_ELAPSE_MS = 10;

    std::vector<TIMER> m_timers;
    std::uint64_t m_nNextSerial{1};
};
