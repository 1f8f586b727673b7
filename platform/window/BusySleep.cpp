#include "platform/window/BusySleep.h"

#include "platform/base/Clock.h"
#include "platform/base/ClosePending.h"
#include "platform/window/DialogKeyboard.h"
#include "platform/window/Shortcuts.h"
#include "platform/window/WindowSystem.h"

#include <utility>

namespace {

CBusySleep g_busySleep;
int g_nScopes = 0;

void WaitServingDisplay(DWORD nMs) { g_busySleep.Wait(nMs); }

BYTE ModifiersOf(const INPUT_EVENT& event) {
    return static_cast<BYTE>((event.bShift ? FSHIFT : 0) | (event.bControl ? FCONTROL : 0) |
                             (event.bAlt ? FALT : 0));
}

} // namespace

CBusySleep& GetBusySleep() { return g_busySleep; }

void CBusySleep::Wait(DWORD nMs) {
    if (m_hClose) return;
    CClock& clock = GetClock();
    const std::uint64_t nDeadline = clock.NowMs() + nMs;
    while (clock.NowMs() < nDeadline) {
        std::optional<INPUT_EVENT> event = GetDisplayDriver().WaitInputWhileBusy(nDeadline);
        if (!event) {
            // A driver that could not wait (no display open) leaves the rest to the clock.
            const std::uint64_t nNow = clock.NowMs();
            if (nNow < nDeadline) clock.SleepMs(static_cast<DWORD>(nDeadline - nNow));
            return;
        }
        if (IsCloseRequest(*event)) {
            m_hClose = GetWindowSystem().TopLevelBySurface(event->surface);
            m_kept.clear();
            SetClosePending(true);
            return;
        }
        Keep(*event);
    }
}

std::optional<INPUT_EVENT> CBusySleep::TakeInput() {
    if (m_kept.empty()) return std::nullopt;
    INPUT_EVENT event = std::move(m_kept.front());
    m_kept.pop_front();
    return event;
}

HWND CBusySleep::TakeClose() {
    if (!m_hClose) return nullptr;
    SetClosePending(false);
    return std::exchange(m_hClose, nullptr);
}

void CBusySleep::Clear() {
    m_kept.clear();
    TakeClose();
}

// A close of an enabled top-level window; the owner of a modal dialog takes none.
bool CBusySleep::IsCloseRequest(const INPUT_EVENT& event) const {
    CWindowSystem& windows = GetWindowSystem();
    HWND hTop = windows.TopLevelBySurface(event.surface);
    const WINDOW_RECORD* pTop = windows.Find(hTop);
    if (!pTop || !pTop->IsEnabled()) return false;
    if (event.kind == INPUT_KIND::Close) return true;
    return event.kind == INPUT_KIND::KeyDown && IsCancelKey(hTop, event.nVirtKey, ModifiersOf(event));
}

// Only where the pointer ended up matters of a run of moves, so a long replay under a
// moving pointer keeps one move, not thousands.
void CBusySleep::Keep(const INPUT_EVENT& event) {
    if (event.kind == INPUT_KIND::MouseMove && !m_kept.empty() &&
        m_kept.back().kind == INPUT_KIND::MouseMove && m_kept.back().surface == event.surface) {
        m_kept.back() = event;
        return;
    }
    m_kept.push_back(event);
}

CScopedBusySleep::CScopedBusySleep() : m_pfnPrevious(SetSleepWaiter(&WaitServingDisplay)) { ++g_nScopes; }

CScopedBusySleep::~CScopedBusySleep() {
    SetSleepWaiter(m_pfnPrevious);
    if (--g_nScopes == 0) g_busySleep.Clear();
}
