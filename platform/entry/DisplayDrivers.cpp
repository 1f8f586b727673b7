#include "platform/drivers/sdl_display/SdlDisplayInstall.h"
#include "platform/drivers/terminal/TerminalInstall.h"
#include "platform/entry/DriverTables.h"

namespace {

// clang-format off
constexpr DRIVER_ROW DISPLAY_DRIVERS[] = {
    // name       windows  can it run here?     install
    {"sdl",       true,    SdlDisplayRunsHere,  InstallSdlDisplay},
    {"terminal",  false,   TerminalRunsHere,    InstallTerminalDisplay},
};
// clang-format on

} // namespace

std::span<const DRIVER_ROW> DisplayDrivers() { return DISPLAY_DRIVERS; }
