// GLib's default main context served inside the program's own wait: its descriptors
// join the display driver's poll, and what became ready is dispatched after it. The
// bridge's D-Bus connection is served there, so the program never polls for it.
#pragma once

#include <glib.h>
#include <poll.h>

#include <span>
#include <vector>

class CMainContextWait {
public:
    CMainContextWait();
    ~CMainContextWait();
    CMainContextWait(const CMainContextWait&) = delete;
    CMainContextWait& operator=(const CMainContextWait&) = delete;

    int Prepare(std::vector<pollfd>& fds, int nTimeoutMs);
    // True when something was dispatched.
    bool Finish(std::span<const pollfd> fds);

private:
    GMainContext* m_pContext{nullptr};
    std::vector<GPollFD> m_fds;
    std::size_t m_nFirst{0}; // where the context's descriptors start in the caller's list
    gint m_nPriority{0};
    bool m_bPrepared{false};
};
