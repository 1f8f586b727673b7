#include "platform/window/MessageLoop.h"

#include "platform/base/Clock.h"
#include "platform/window/AccessObserver.h"
#include "platform/window/BusySleep.h"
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
    CBusySleep& busy = GetBusySleep();
    // A close asked for while a handler ran comes before everything queued behind it.
    if (HWND hClose = busy.TakeClose()) {
        windows.Send(hClose, WM_CLOSE, 0, 0);
        return;
    }
    windows.Timers().QueueDue(GetClock().NowMs(), windows.Queue());
    if (std::optional<QUEUED_MESSAGE> message = windows.Queue().Pop()) {
        Dispatch(*message);
        return;
    }
    CWindowPainter::PaintPending();
    GetAccessObserver().OnIdle();
    // Input that came while a handler slept goes first, in the order it came.
    if (std::optional<INPUT_EVENT> kept = busy.TakeInput()) {
        GetInputRouter().Route(*kept);
        return;
    }
    const std::uint64_t nDeadline = windows.Timers().NextDeadline();
    // Under the virtual clock the driver's wait for the deadline is a jump to it.
    if (std::optional<INPUT_EVENT> event = GetDisplayDriver().WaitInput(nDeadline))
        GetInputRouter().Route(*event);
}
