// The posted-message queue: first in, first out, one per process (one thread runs every
// message). Messages for a window destroyed meanwhile are dropped when they come up.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <deque>
#include <optional>

struct QUEUED_MESSAGE {
    HWND hWnd{nullptr};
    UINT nMessage{0};
    WPARAM wParam{0};
    LPARAM lParam{0};
    std::uint64_t nTimerSerial{0}; // WM_TIMER only: which setting of the timer queued it
};

class CMessageQueue {
public:
    void Post(const QUEUED_MESSAGE& message) { m_messages.push_back(message); }
    std::optional<QUEUED_MESSAGE> Pop();
    bool IsEmpty() const { return m_messages.empty(); }

private:
    std::deque<QUEUED_MESSAGE> m_messages;
};
