#include "platform/entry/ProductionDrivers.h"

#include "platform/entry/DriverTables.h"

#include <cstdio>
#include <string_view>

namespace {
constexpr const char* TERMINAL_DRIVER = "terminal";
} // namespace

bool InstallProductionDrivers(bool bTerminalAsked) {
    // In this order, so that each is made before the ones that may use it and destroyed,
    // after main returns, once they are gone.
    InstallDriver(ClockDrivers());
    InstallDriver(AudioDrivers());
    const DRIVER_REQUEST request{bTerminalAsked ? TERMINAL_DRIVER : ""};
    const char* pszDisplay = nullptr;
    switch (InstallDriver(DisplayDrivers(), request, &pszDisplay)) {
    case DRIVER_RESULT::Installed:
        // A screen reader reads windows through the accessibility bus; in the terminal it
        // follows the terminal's cursor instead.
        if (std::string_view(pszDisplay) != TERMINAL_DRIVER) InstallDriver(AccessDrivers());
        return true;
    case DRIVER_RESULT::NotHere:
        std::fprintf(stderr, "tonquil: --terminal needs a terminal on standard input and output\n");
        return false;
    case DRIVER_RESULT::Failed:
        return false;
    }
    return false;
}
