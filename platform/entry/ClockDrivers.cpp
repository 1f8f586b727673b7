#include "platform/drivers/steady_clock/SteadyClockInstall.h"
#include "platform/entry/DriverTables.h"

namespace {

// clang-format off
constexpr DRIVER_ROW CLOCK_DRIVERS[] = {
    // name       windows  can it run here?  install
    {"steady",    false,   RunsAnywhere,     InstallSteadyClock},
};
// clang-format on

} // namespace

std::span<const DRIVER_ROW> ClockDrivers() { return CLOCK_DRIVERS; }
