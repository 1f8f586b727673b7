// The accessibility bridge's descriptors watched beside SDL's own wait, where the driver
// cannot wait on the display's connection itself (Wayland: SDL_WaitEvent reads it and
// keeps the keyboard's repeat).
//
// For each wait the main thread hands the descriptors to a watching thread, which polls
// them and, when one is ready, wakes SDL's wait with an event of its own type; after the
// wait the main thread takes the descriptors back with what became ready, and serves the
// bridge itself. The thread starts with the first watch, so a program with no bridge has
// none, and it sleeps in poll() or on a condition: it never polls for time.
#pragma once

#include <poll.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CBridgeWatch {
public:
    CBridgeWatch() = default;
    ~CBridgeWatch();
    CBridgeWatch(const CBridgeWatch&) = delete;
    CBridgeWatch& operator=(const CBridgeWatch&) = delete;

    // Watches fds until Stop; wakes SDL's wait with an event of type nWakeEvent.
    void Start(const std::vector<pollfd>& fds, std::uint32_t nWakeEvent);
    // Ends the watch and gives back the descriptors with their revents.
    std::vector<pollfd> Stop();
    // Whether an event is the watch's own wake-up, to be dropped.
    bool IsWake(std::uint32_t nType) const { return m_nWakeEvent != 0 && nType == m_nWakeEvent; }

private:
    void Run();

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<pollfd> m_fds; // the bridge's, then the cancel descriptor last
    bool m_bWatching{false};
    bool m_bQuit{false};
    int m_nCancel{-1}; // an eventfd that ends a watch's poll
    std::uint32_t m_nWakeEvent{0};
};
