// The program's drivers: the SDL window and SDL audio, the spawning process starter and
// the machine's steady clock.
#include "platform/entry/ProductionDrivers.h"

#include "platform/audio/WaveOut.h"
#include "platform/drivers/sdl_audio/SdlWaveOut.h"
#include "platform/drivers/sdl_display/SdlDisplay.h"
#include "platform/drivers/spawn_process/SpawnProcessDriver.h"
#include "platform/drivers/steady_clock/SteadyClock.h"
#include "platform/process/ProcessDriver.h"
#include "platform/window/DisplayDriver.h"

void InstallProductionDrivers() {
    // Function statics: made here, during main, and destroyed after it returns, the
    // order the drivers had when each seam made its own on first use.
    static CSteadyClock s_clock;
    static CSpawnProcessDriver s_process;
    static CSdlWaveOut s_audio;
    static CSdlDisplay s_display;
    SetClock(&s_clock);
    SetProcessDriver(&s_process);
    SetWaveOutDriver(&s_audio);
    SetDisplayDriver(&s_display);
}
