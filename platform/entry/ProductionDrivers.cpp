#include "platform/entry/ProductionDrivers.h"

#include "platform/entry/DriverTables.h"

#include <cstdio>

namespace {
constexpr const char* TERMINAL_DRIVER = "terminal";
} // namespace

bool InstallProductionDrivers(bool bTerminalAsked) {
    // In this order, so that each is made before the ones that may use it and destroyed,
    // after main returns, once they are gone.
    InstallDriver(ClockDrivers());
    InstallDriver(AudioDrivers());
    const DRIVER_REQUEST request{bTerminalAsked ? TERMINAL_DRIVER : ""};
    switch (InstallDriver(DisplayDrivers(), request)) {
    case DRIVER_RESULT::Installed:
        return true;
    case DRIVER_RESULT::NotHere:
        std::fprintf(stderr, "tonquil: --terminal needs a terminal on standard input and output\n");
        return false;
    case DRIVER_RESULT::Failed:
        return false;
    }
    return false;
}
