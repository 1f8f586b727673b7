#include "platform/window/MessageLoop.h"

#include "platform/base/Clock.h"
#include "platform/window/AccessObserver.h"
#include "platform/window/InputRouter.h"
#include "platform/window/WindowPainter.h"
#include "platform/window/WindowSystem.h"

namespace {

void Dispatch(const QUEUED_MESSAGE& message) {
    CWindowSystem& windows = GetWindowSystem();
    if (message.nTimerSerial == 0) {
        windows.Send(message.hWnd, message.nMessage, message.wParam, message.lParam);
        return;
    }
    TIMERPROC pfnTimer = nullptr;
    if (!windows.Timers().Claim(message.nTimerSerial, GetClock().NowMs(), &pfnTimer)) return;
    if (pfnTimer) {
        pfnTimer(message.hWnd, WM_TIMER, message.wParam, GetTickCount());
        return;
    }
    windows.Send(message.hWnd, WM_TIMER, message.wParam, 0);
}

} // namespace

void PumpMessage() {
    CWindowSystem& windows = GetWindowSystem();
    windows.Timers().QueueDue(GetClock().NowMs(), windows.Queue());
    if (std::optional<QUEUED_MESSAGE> message = windows.Queue().Pop()) {
        Dispatch(*message);
        return;
    }
    CWindowPainter::PaintPending();
    GetAccessObserver().OnIdle();
    const std::uint64_t nDeadline = windows.Timers().NextDeadline();
    // Under the virtual clock the driver's wait for the deadline is a jump to it.
    if (std::optional<INPUT_EVENT> event = GetDisplayDriver().WaitInput(nDeadline))
        GetInputRouter().Route(*event);
}
