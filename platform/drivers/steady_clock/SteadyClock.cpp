/*
 * Reads monotonic milliseconds and sleeps the calling thread.
 */
#include "platform/drivers/steady_clock/SteadyClock.h"

#include <chrono>
#include <thread>

std::uint64_t CSteadyClock::NowMs() {
    using namespace std::chrono;
    // The epoch is arbitrary, so only differences between readings carry meaning.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CSteadyClock::SleepMs(DWORD nMs) { std::this_thread::sleep_for(std::chrono::milliseconds(nMs)); }
