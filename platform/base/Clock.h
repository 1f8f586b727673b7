// Time as the platform sees it. One process-wide clock, a driver like any other: the
// steady clock of the machine in production, a virtual clock in tests, where Sleep
// advances time at once and timers fire by virtual time, so no test waits on the wall
// clock (platform/drivers/steady_clock, virtual_clock).
#pragma once

#include "platform/base/DriverSeam.h"
#include "platform/base/Types.h"

#include <cstdint>

class CClock {
public:
    virtual ~CClock() = default;
    // Milliseconds since an arbitrary start.
    virtual std::uint64_t NowMs() = 0;
    // Blocks the calling thread for nMs milliseconds (the virtual clock only advances).
    virtual void SleepMs(DWORD nMs) = 0;
    // True for the virtual clock: waiting for a deadline means jumping to it.
    virtual bool IsVirtual() const = 0;
    // Moves a virtual clock to nMs if that is later; the steady clock ignores it.
    virtual void AdvanceTo(std::uint64_t nMs) { (void)nMs; }
};

// The installed process-wide clock.
CClock& GetClock();
// Installs pClock (not owned) as the process-wide clock and returns the one it replaces.
CClock* SetClock(CClock* pClock);
using CScopedClock = CScopedDriver<CClock, SetClock>;

// While a dialog's message loop runs, Sleep waits through the window system, which keeps
// answering the desktop meanwhile (platform/window/BusySleep.h); elsewhere, and on any
// other thread, it is the clock's alone. Installs pfnWaiter (nullptr: none) and returns
// the one it replaces.
using SLEEP_WAITER = void (*)(DWORD nMilliseconds);
SLEEP_WAITER SetSleepWaiter(SLEEP_WAITER pfnWaiter);

// The platform's calls.
void Sleep(DWORD nMilliseconds);
DWORD GetTickCount();
