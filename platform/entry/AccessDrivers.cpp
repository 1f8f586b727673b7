#include "platform/drivers/atk_access/AtkBridgeInstall.h"
#include "platform/entry/DriverTables.h"

namespace {

bool InstallNoBridge() { return true; }

// clang-format off
constexpr DRIVER_ROW ACCESS_DRIVERS[] = {
    // name    windows  can it run here?        install
    {"atk",    true,    AtkBridgeWantedHere,    InstallAtkBridge},
    {"none",   true,    RunsAnywhere,           InstallNoBridge},
};
// clang-format on

} // namespace

std::span<const DRIVER_ROW> AccessDrivers() { return ACCESS_DRIVERS; }
