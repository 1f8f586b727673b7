// The process-wide display driver: the installed one, or else the SDL window driver,
// made on first use so that a program that never opens a window never starts SDL.
#include "platform/window/DisplayDriver.h"

#include "platform/drivers/sdl_display/SdlDisplay.h"

#include <memory>

namespace {
CDisplayDriver* g_pInstalledDriver = nullptr;
} // namespace

CDisplayDriver& GetDisplayDriver() {
    if (g_pInstalledDriver) return *g_pInstalledDriver;
    static CSdlDisplay s_sdlDisplay;
    return s_sdlDisplay;
}

void SetDisplayDriver(CDisplayDriver* pDriver) { g_pInstalledDriver = pDriver; }
