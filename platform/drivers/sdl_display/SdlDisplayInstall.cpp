/*
 * Decides whether an SDL window can be shown here and installs the SDL display driver with its
 * process starter. Both entry points use the one driver object, so video opened by the probe is
 * already running when the driver is installed.
 */
#include "platform/drivers/sdl_display/SdlDisplayInstall.h"

#include "platform/drivers/sdl_display/SdlDisplay.h"
#include "platform/drivers/spawn_process/SpawnProcessDriver.h"
#include "platform/process/ProcessDriver.h"
#include "platform/window/DisplayDriver.h"

#include <cstdlib>

namespace {

constexpr const char* DISPLAY_VARIABLES[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

// Made on first use, during main, and destroyed after it returns.
CSdlDisplay& Display() {
    static CSdlDisplay s_display;
    return s_display;
}

bool IsDisplayNamed() {
    for (const char* pszName : DISPLAY_VARIABLES) {
        const char* pszValue = std::getenv(pszName);
        if (pszValue && *pszValue) return true;
    }
    return false;
}

} // namespace

// The order matters: with no display named, the driver is neither constructed nor asked, so
// nothing is printed.
bool SdlDisplayRunsHere() { return IsDisplayNamed() && Display().OpenVideo(); }

bool InstallSdlDisplay() {
    static CSpawnProcessDriver s_process;
    SetDisplayDriver(&Display());
    SetProcessDriver(&s_process);
    return true;
}
