/*
 * Hands SetClock one static clock, so the pointer outlives the call.
 */
#include "platform/drivers/steady_clock/SteadyClockInstall.h"

#include "platform/drivers/steady_clock/SteadyClock.h"

bool InstallSteadyClock() {
    static CSteadyClock s_clock;
    SetClock(&s_clock);
    return true;
}
