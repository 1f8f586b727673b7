/*
 * Runs one iteration of a GLib main context around a poll that the caller makes. Prepare appends
 * the context's descriptors to the caller's list and returns the timeout to poll with; Finish
 * copies the poll's results back, lets GLib check them and dispatches. Finish relies on the array,
 * offset and priority Prepare left behind, so each Finish needs its own Prepare.
 */
#include "platform/drivers/atk_access/MainContextWait.h"

CMainContextWait::CMainContextWait() : m_pContext(g_main_context_default()) {
    // The program's one thread owns the context for the life of the process.
    g_main_context_acquire(m_pContext);
}

CMainContextWait::~CMainContextWait() { g_main_context_release(m_pContext); }

int CMainContextWait::Prepare(std::vector<pollfd>& fds, int nTimeoutMs) {
    const bool bReady = g_main_context_prepare(m_pContext, &m_nPriority);
    gint nContextTimeout = -1;
    for (;;) {
        // The query returns the count it needs even when the array is too small: with room for 2
        // and 5 needed, the array grows to 5 and the query is repeated.
        const gint nNeeded =
            g_main_context_query(m_pContext, m_nPriority, &nContextTimeout, m_fds.data(), gint(m_fds.size()));
        if (std::size_t(nNeeded) <= m_fds.size()) {
            m_fds.resize(std::size_t(nNeeded));
            break;
        }
        m_fds.resize(std::size_t(nNeeded));
    }
    m_nFirst = fds.size();
    for (const GPollFD& fd : m_fds)
        fds.push_back(pollfd{fd.fd, static_cast<short>(fd.events), 0});
    m_bPrepared = true;
    if (bReady) nContextTimeout = 0;
    // A negative timeout means no limit, so the other side's value decides: 500 and 200 give 200,
    // -1 and 200 give 200.
    if (nContextTimeout < 0) return nTimeoutMs;
    return nTimeoutMs < 0 ? nContextTimeout : std::min(nTimeoutMs, int(nContextTimeout));
}

bool CMainContextWait::Finish(std::span<const pollfd> fds) {
    if (!m_bPrepared) return false;
    m_bPrepared = false;
    for (std::size_t i = 0; i < m_fds.size(); ++i)
        m_fds[i].revents = m_nFirst + i < fds.size() ? static_cast<gushort>(fds[m_nFirst + i].revents) : 0;
    if (!g_main_context_check(m_pContext, m_nPriority, m_fds.data(), gint(m_fds.size()))) return false;
    g_main_context_dispatch(m_pContext);
    return true;
}
