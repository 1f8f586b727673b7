/*
 * Lets a helper thread poll a set of descriptors while the main thread sits in SDL's event wait.
 * Start hands over the set and Stop takes it back with its results, so the two calls come in pairs
 * around each wait. The descriptors and the flags pass between the threads under m_mutex, with
 * m_changed announcing each change, and an eventfd at the end of the set breaks into a poll that
 * no condition variable could interrupt.
 */
#include "platform/drivers/sdl_display/BridgeWatch.h"

#include <SDL.h>
#include <sys/eventfd.h>
#include <unistd.h>

CBridgeWatch::~CBridgeWatch() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        m_bQuit = true;
    }
    // The thread may be asleep in poll or on the condition, so both are woken: the write ends the
    // first, the notify the second.
    const std::uint64_t nOne = 1;
    (void)!write(m_nCancel, &nOne, sizeof nOne);
    m_changed.notify_all();
    m_thread.join();
    close(m_nCancel);
}

void CBridgeWatch::Start(const std::vector<pollfd>& fds, std::uint32_t nWakeEvent) {
    if (!m_thread.joinable()) {
        m_nCancel = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        // Without the eventfd no thread starts and Stop returns an empty list; the next Start
        // tries again.
        if (m_nCancel < 0) return;
        m_thread = std::thread([this] { Run(); });
    }
    std::lock_guard lock(m_mutex);
    m_nWakeEvent = nWakeEvent;
    m_fds = fds;
    // It must stay last: Run finds it with fds.back(), and Stop cuts it off the list it returns.
    m_fds.push_back(pollfd{m_nCancel, POLLIN, 0});
    m_bWatching = true;
    m_changed.notify_all();
}

std::vector<pollfd> CBridgeWatch::Stop() {
    if (!m_thread.joinable()) return {};
    const std::uint64_t nOne = 1;
    (void)!write(m_nCancel, &nOne, sizeof nOne);
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_bWatching; });
    // Resets the eventfd's count to zero, or the next watch would end at once. It comes after the
    // wait because the thread may need the signal until then.
    std::uint64_t nCount = 0;
    (void)!read(m_nCancel, &nCount, sizeof nCount);
    std::vector<pollfd> fds(m_fds.begin(), m_fds.end() - 1);
    return fds;
}

void CBridgeWatch::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_bWatching || m_bQuit; });
        if (m_bQuit) return;
        // Polling a copy lets the lock go, so Stop can take it while the thread sleeps.
        std::vector<pollfd> fds = m_fds;
        lock.unlock();
        // A signal can interrupt poll with -1, so it is called again.
        while (poll(fds.data(), fds.size(), -1) < 0) {}
        const bool bCancelled = fds.back().revents != 0;
        bool bReady = false;
        for (std::size_t i = 0; i + 1 < fds.size(); ++i)
            bReady = bReady || fds[i].revents != 0;
        // Woken by the bridge: SDL's wait returns, and the main thread serves it.
        if (bReady && !bCancelled) {
            SDL_Event wake{};
            wake.type = m_nWakeEvent;
            SDL_PushEvent(&wake);
        }
        // The main thread ends every watch; the thread waits for that before it gives
        // back what it saw.
        if (!bCancelled) {
            // Only the cancel descriptor is polled here; a bridge descriptor that is still ready
            // would make poll return at once.
            pollfd cancel{fds.back().fd, POLLIN, 0};
            while (poll(&cancel, 1, -1) < 0) {}
        }
        lock.lock();
        // The results go in before m_bWatching is cleared, since Stop reads them as soon as it
        // sees the flag false.
        for (std::size_t i = 0; i + 1 < fds.size(); ++i)
            m_fds[i].revents = fds[i].revents;
        m_bWatching = false;
        m_changed.notify_all();
    }
}
